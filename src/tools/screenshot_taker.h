#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/vec2.h"
#include "engine/scene/fields.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace venue {

// A developer's screenshot key: one press of ssKey renders the main camera once for each of
// Resolutions (whole pixels, fractions cut off), 0.2 s apart, into
// <data>/Screenshots/<w>x<h>/<ssCount>.png, then advances ssCount and stores it under the
// preference key "ssCount", so later runs go on numbering.
// A resolution at or below 0 on a side, or beyond the renderer's limit, is skipped with a
// warning; without a renderer (a headless run that draws nothing) nothing is captured and the
// number still advances. A file that cannot be written is warned about; play goes on.
class ScreenshotTaker : public engine::Component {
public:
    static constexpr const char* kCountKey = "ssCount";

    std::string ssKey = "Escape";
    std::vector<engine::Vec2> Resolutions;

    int runningNumber() const { return ssCount; }

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    static void declareFields(engine::Fields<ScreenshotTaker>& f);

private:
    void OpenFolders();
    engine::Routine TakeScreenshotCoroutine();
    void TakeScreenShot(int width, int height);
    void captureStep(engine::Camera& finished);

    std::string folderFor(int width, int height) const;
    bool usable(int width, int height) const;
    void releaseTarget();

    engine::Ref<engine::Camera> myCamera;
    bool takeScreenshotOnNextFrame = false;
    bool coroutineControl = false;
    int ssCount = 1;

    int handlerId_ = 0;  // 0: not subscribed
    engine::Ref<engine::RenderTexture> target_;
};

}  // namespace venue
