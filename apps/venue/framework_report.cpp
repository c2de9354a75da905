/*
 * Gathers the level framework's state into one report value in a single walk over the scene's
 * entities. Canvases and labels count only while active, but the slider is taken from hidden
 * entities too. The haptics and the target frame rate come from the platform rather than the
 * scene. The preference keys are handed out separately and are not part of that value.
 */
#include "apps/venue/framework_report.h"

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "framework/preference_key_constants.h"
#include "framework/progress_bar.h"

namespace venue {
namespace {

using engine::DataValue;

// Without a default label, a compiler that warns about enum switches can point out a kind that has
// no case here.
const char* hapticName(engine::HapticKind kind) {
    switch (kind) {
        case engine::HapticKind::Warning:
            return "warning";
        case engine::HapticKind::Failure:
            return "failure";
        case engine::HapticKind::Success:
            return "success";
        case engine::HapticKind::Light:
            return "light";
        case engine::HapticKind::Medium:
            return "medium";
        case engine::HapticKind::Heavy:
            return "heavy";
    }
    return "";
}

}  // namespace

const std::vector<const char*>& frameworkPreferenceKeys() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<const char*> keys = {PreferenceKeyConstants::CURRENT_LEVEL_KEY,
                                                  "GAME_TYPE_0", "GAME_TYPE_1", "GAME_TYPE_2",
                                                  PreferenceKeyConstants::DISPLAY_START_CANVAS_KEY};
    return keys;
}

DataValue frameworkReport(engine::Scene& scene, const engine::Platform& platform) {
    std::vector<DataValue> canvases, haptics;
    DataValue::Members texts;
    DataValue slider;
    for (const auto& e : scene.entities()) {
        if (e->destroyed()) continue;
        // The bar keeps its value while its canvas is hidden.
        if (const ProgressBar* bar = e->getComponent<ProgressBar>();
            bar && bar->slider && slider.isNull())
            slider = DataValue::number(bar->slider->value());
        if (!e->activeInHierarchy()) continue;
        if (e->getComponent<engine::Canvas>()) canvases.push_back(DataValue::string(e->name()));
        if (const engine::Text* text = e->getComponent<engine::Text>()) {
            bool seen = false;
            // Names are compared one by one: with two active labels both named Level, only the
            // first one's text is reported.
            for (const auto& member : texts) seen = seen || member.first == e->name();
            if (!seen) texts.emplace_back(e->name(), DataValue::string(text->text));
        }
    }
    for (engine::HapticKind kind : platform.haptics.played())
        haptics.push_back(DataValue::string(hapticName(kind)));
    return DataValue::object(
        {{"scene", DataValue::string(scene.name())},
         {"canvases", DataValue::array(std::move(canvases))},
         {"texts", DataValue::object(std::move(texts))},
         {"slider", std::move(slider)},
         {"haptics", DataValue::array(std::move(haptics))},
         {"targetFrameRate", DataValue::number(platform.app.targetFrameRate)}});
}

}  // namespace venue
