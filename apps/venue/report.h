#pragma once

#include "engine/scene/data_value.h"

namespace venue {

class GameSession;

// The state at the end of a headless run:
// {"frames", "seconds", "money": {"total", "carried"}, "player": {"position", "yaw", "capacity"},
//  "unlockables": [{"id", "price", "priceTemp", "unlocked"}], "prefs": {key: value},
//  "progress": ProgressTracker::report()}
engine::DataValue buildReport(GameSession& session, long frames, double seconds);

}  // namespace venue
