#pragma once

#include "engine/scene/data_value.h"

namespace engine {
class FrameTimings;
}

namespace venue {

class GameSession;

// The version of the report's layout, its first key ("schemaVersion"); report_schema.h says
// what it covers. Raise it with any change to the report's keys or their meaning.
constexpr int kReportSchemaVersion = 1;

// The state at the end of a headless run:
// {"schemaVersion", "frames", "seconds", "money": {"total", "carried"}, "player": {"position",
// "yaw", "capacity"},
//  "unlockables": [{"id", "price", "priceTemp", "unlocked"}], "prefs": {key: value},
//  "progress": ProgressTracker::report(), "assistants": {"hired"}, "tutorial": {"active", "arrow"},
//  "trace": ChangeTrace::report(), "sounds": {name: times played}}
// Each unlockable also tells its "kind" (plain, capacity, hiring, groundTexture, tableUpgrade),
// "decorative" (revealed as a decorative spot) and "shown" (its sign active and not scaled to 0).
// In scenes that have them, also "mouse": {"position", "target"} and
// "navTest": {"position", "target", "remaining"}.
engine::DataValue buildReport(GameSession& session, long frames, double seconds);

// Where the frames went (--timings): {"frames", "phases": {phase: {"ms": total, "usPerFrame"}}},
// phases in frame order. Wall-clock figures, so a report with them differs from run to run.
engine::DataValue timingsReport(const engine::FrameTimings& timings);

}  // namespace venue
