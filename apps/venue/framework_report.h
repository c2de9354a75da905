#pragma once

#include <vector>

#include "engine/scene/data_value.h"

namespace engine {
struct Platform;
class Scene;
}  // namespace engine

namespace venue {

// The level framework's part of the report:
//   {"scene", "canvases" (active canvases, scene order), "texts" {entity name: text} (active
//    labels, the first of a name), "slider" (the progress bar's, null without one),
//    "haptics" (kinds played in the run, in order), "targetFrameRate"}
engine::DataValue frameworkReport(engine::Scene& scene, const engine::Platform& platform);

// The framework's preference keys, as the report lists them.
const std::vector<const char*>& frameworkPreferenceKeys();

}  // namespace venue
