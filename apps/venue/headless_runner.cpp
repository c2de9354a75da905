#include "apps/venue/headless_runner.h"

#include <string>
#include <vector>

#include "apps/venue/game_session.h"
#include "apps/venue/narrator.h"
#include "core/game_manager.h"
#include "engine/ui/joystick.h"

namespace venue {
namespace {

engine::Joystick* sceneJoystick(engine::Scene& scene) {
    engine::Entity* hub = scene.find("GameManager");
    GameManager* gm = hub ? hub->getComponent<GameManager>() : nullptr;
    return gm && gm->joystick ? gm->joystick.get() : nullptr;
}

}  // namespace

void HeadlessRunner::run(GameSession& session, Options options) {
    engine::Scene& scene = session.scene();
    engine::Input& input = session.platform().input;
    const float frameLength = static_cast<float>(1.0 / options.fps);
    Narrator narrator(options.narrateTo);

    scene.start();
    if (options.narrateTo) narrator.observe(scene);
    for (long frame = 0; frame < options.frames; ++frame) {
        std::vector<std::string> pressed;
        if (options.timeline) {
            for (const TimelineEvent& e :
                 options.timeline->takeDue(static_cast<double>(frame) / options.fps)) {
                if (e.kind == TimelineEvent::Kind::Key) {
                    input.pressKey(e.key);
                    pressed.push_back(e.key);
                } else if (engine::Joystick* stick = sceneJoystick(scene)) {
                    stick->setInput({e.h, e.v});  // held until the next joystick event
                }
            }
        }
        scene.update(frameLength);
        if (options.afterFrame) options.afterFrame();
        input.endFrame();
        for (const std::string& key : pressed) input.releaseKey(key);
        if (options.narrateTo) narrator.observe(scene);
        if (session.platform().app.quitRequested) break;
    }
}

}  // namespace venue
