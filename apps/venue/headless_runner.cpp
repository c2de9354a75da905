#include "apps/venue/headless_runner.h"

#include <string>
#include <vector>

#include "apps/venue/autoplay_bot.h"
#include "apps/venue/game_session.h"
#include "apps/venue/narrator.h"
#include "apps/venue/progress_tracker.h"
#include "core/game_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"

namespace venue {
namespace {

constexpr double kAutoplayGrace = 1.0;  // seconds played on after completion: the reveals end

engine::Joystick* sceneJoystick(engine::Scene& scene) {
    engine::Entity* hub = scene.find("GameManager");
    GameManager* gm = hub ? hub->getComponent<GameManager>() : nullptr;
    return gm && gm->joystick ? gm->joystick.get() : nullptr;
}

// The pointer of a timeline event, from reference pixels to the screen's.
void feedPointer(engine::Input& input, const TimelineEvent& e) {
    const engine::Vec2 screen = input.screenSize();
    const engine::Vec2 at = e.pointer == TimelineEvent::Pointer::Up
                                ? input.pointerPosition()
                                : engine::Vec2{e.x * screen.x / TimelineEvent::kReferenceWidth,
                                               e.y * screen.y / TimelineEvent::kReferenceHeight};
    input.setPointer(at, e.pointer != TimelineEvent::Pointer::Up);
}

// The button's own checks decide (interactable, active); a name that names no button is told in
// the log, and play goes on.
void pressButton(engine::Scene& scene, const TimelineEvent& e) {
    engine::Entity* target = scene.find(e.key);
    engine::Button* button = target ? target->getComponent<engine::Button>() : nullptr;
    if (!button) {
        scene.platform().log.warning("timeline line " + std::to_string(e.line) + ": press " +
                                     e.key + ": no entity of that name with a button");
        return;
    }
    button->press();
}

}  // namespace

long HeadlessRunner::run(GameSession& session, Options options) {
    engine::Input& input = session.platform().input;
    const float frameLength = static_cast<float>(1.0 / options.fps);
    Narrator narrator(options.narrateTo);
    AutoplayBot bot;
    double completeAt = -1;  // scene time when the progression was found complete

    session.scene().start();
    session.trace().observe(session.scene());
    if (options.narrateTo) narrator.observe(session.scene());
    long frame = 0;
    for (; frame < options.frames; ++frame) {
        session.applyRequestedLoad();
        engine::Scene& scene = session.scene();
        std::vector<std::string> pressed;
        if (options.timeline) {
            for (const TimelineEvent& e :
                 options.timeline->takeDue(static_cast<double>(frame) / options.fps)) {
                if (e.kind == TimelineEvent::Kind::Key) {
                    input.pressKey(e.key);
                    pressed.push_back(e.key);
                } else if (e.kind == TimelineEvent::Kind::Pointer) {
                    feedPointer(input, e);
                } else if (e.kind == TimelineEvent::Kind::Press) {
                    pressButton(scene, e);
                } else if (engine::Joystick* stick = sceneJoystick(scene)) {
                    stick->setInput({e.h, e.v});  // held until the next joystick event
                }
            }
        }
        if (options.autoplay) bot.step(scene);
        scene.update(frameLength);
        if (options.afterFrame) options.afterFrame();
        input.endFrame();
        for (const std::string& key : pressed) input.releaseKey(key);
        session.trace().observe(scene);
        if (options.narrateTo) narrator.observe(scene);
        if (session.platform().app.quitRequested) {
            ++frame;
            break;
        }
        if (options.autoplay && session.progress().complete()) {
            if (completeAt < 0) completeAt = scene.time();
            if (scene.time() - completeAt >= kAutoplayGrace) {
                ++frame;
                break;
            }
        }
    }
    session.quit();
    return frame;
}

}  // namespace venue
