/*
 * Switches the start, in-game, win and failure canvases as the scene's level notifications arrive.
 * onCreate sets the first canvases and subscribes to the hub, and onDestroy undoes the
 * subscriptions. Completion and failure start routines that wait before showing an end screen,
 * whose buttons can then call RestartLevel or LoadNextLevel. A stored preference carries across
 * scene loads whether the start canvas was already shown, and onQuit clears it.
 */
#include "framework/level_canvas_manager.h"

#include "engine/core/scene.h"
#include "engine/storage/preference_store.h"
#include "framework/game_flow_actions.h"
#include "framework/haptic.h"
#include "framework/level_loader.h"
#include "framework/preference_key_constants.h"

namespace venue {

void LevelCanvasManager::declareFields(engine::Fields<LevelCanvasManager>& f) {
    f.add("particleElleKonuldu", &LevelCanvasManager::particleElleKonuldu)
        .add("inGameCanvas", &LevelCanvasManager::inGameCanvas)
        .add("levelStartCanvas", &LevelCanvasManager::levelStartCanvas)
        .add("levelWinCanvasList", &LevelCanvasManager::levelWinCanvasList)
        .add("levelFailedCanvas", &LevelCanvasManager::levelFailedCanvas)
        .add("particleInstantiateTransforms", &LevelCanvasManager::particleInstantiateTransforms)
        .add("particleDelay", &LevelCanvasManager::particleDelay)
        .add("endScreenDelay", &LevelCanvasManager::endScreenDelay)
        .method("RestartLevel", &LevelCanvasManager::RestartLevel)
        .method("LoadNextLevel", &LevelCanvasManager::LoadNextLevel);
}

// Unset references are skipped, so a scene may leave out canvases or particles.
void LevelCanvasManager::setActive(const engine::Ref<engine::Entity>& e, bool active) {
    if (e) e->setActive(active);
}

void LevelCanvasManager::onCreate() {
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    // Zero means the start canvas has not been shown in this run. Showing it stores -1, so the
    // next load, such as a restart, goes straight to the in-game canvas.
    if (prefs.getInt(PreferenceKeyConstants::DISPLAY_START_CANVAS_KEY) != 0) {
        setActive(levelStartCanvas, false);
        setActive(inGameCanvas, true);
    } else {
        setActive(levelStartCanvas, true);
        prefs.setInt(PreferenceKeyConstants::DISPLAY_START_CANVAS_KEY, -1);
        (void)prefs.flush();  // a failed write warns by itself
    }
    // The routines wait on these copies, so changing the delay fields after creation has no effect
    // on them.
    particleWait = particleDelay;
    endScreenWait = endScreenDelay;
    if (GameFlowActions* hub = GameFlowActions::Instance(scene())) {
        hub->onLevelCreated.add(*this, &LevelCanvasManager::HideAllCanvas);
        hub->onLevelStarted.add(*this, &LevelCanvasManager::HideAllCanvas);
        hub->onLevelCompleted.add(*this, &LevelCanvasManager::DisplayVictoryCanvas);
        hub->onLevelFailed.add(*this, &LevelCanvasManager::DisplayDefeatCanvas);
    } else {
        scene().platform().log.warning("LevelCanvasManager: no GameFlowActions in the scene");
    }
    // Despite the name, this only takes the end screens down; the start canvas was settled by the
    // preference above.
    DisplayStartCanvas();
}

void LevelCanvasManager::onDestroy() {
    GameFlowActions* hub = GameFlowActions::Instance(scene());
    // The hub may already be destroyed, in which case there is nothing to unsubscribe from.
    if (!hub) return;
    hub->onLevelCreated.remove(*this, &LevelCanvasManager::HideAllCanvas);
    hub->onLevelCompleted.remove(*this, &LevelCanvasManager::DisplayVictoryCanvas);
    hub->onLevelFailed.remove(*this, &LevelCanvasManager::DisplayDefeatCanvas);
    hub->onLevelStarted.remove(*this, &LevelCanvasManager::HideAllCanvas);
}

void LevelCanvasManager::onQuit() {
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    // Back to zero, so the next run begins with the start canvas again.
    prefs.setInt(PreferenceKeyConstants::DISPLAY_START_CANVAS_KEY, 0);
    (void)prefs.flush();  // a failed write warns by itself
}

void LevelCanvasManager::DisplayStartCanvas() {
    setActive(levelFailedCanvas, false);
    setWinCanvasesActive(false);
}

engine::Entity* LevelCanvasManager::GetRandomWinCanvas() {
    if (levelWinCanvasList.empty()) return nullptr;
    // The index relies on range() excluding its upper bound: with 3 canvases, r must be 0, 1 or 2.
    const int r = scene().platform().random.range(0, static_cast<int>(levelWinCanvasList.size()));
    return levelWinCanvasList[static_cast<size_t>(r)].get();
}

// Hiding takes every win canvas down; showing picks one.
void LevelCanvasManager::setWinCanvasesActive(bool active) {
    if (!active) {
        for (const auto& canvas : levelWinCanvasList) setActive(canvas, false);
        return;
    }
    // Null covers both an empty list and a picked entry that is unset; no win canvas appears then.
    if (engine::Entity* canvas = GetRandomWinCanvas()) canvas->setActive(true);
}

void LevelCanvasManager::HideAllCanvas() {
    setActive(levelStartCanvas, false);
    setActive(levelFailedCanvas, false);
    setWinCanvasesActive(false);
    // The in-game canvas is the exception: it is turned on here, since this handler runs when a
    // level is created or started.
    setActive(inGameCanvas, true);
}

void LevelCanvasManager::DisplayVictoryCanvas(LevelType) {
    // Returns at once; the routine does the timed work, and the level type makes no difference.
    startRoutine(victorySequence());
}

void LevelCanvasManager::DisplayDefeatCanvas() {
    startRoutine(defeatSequence());
}

engine::Routine LevelCanvasManager::victorySequence() {
    co_await engine::wait(particleWait);
    // When particleElleKonuldu is set, the particles are not activated here, but the wait before
    // them still applies.
    if (!particleElleKonuldu)
        for (const auto& particle : particleInstantiateTransforms) setActive(particle, true);
    // The two waits add up: delays of 1 and 2 bring the end screen 3 after the completion.
    co_await engine::wait(endScreenWait);
    setActive(levelStartCanvas, false);
    setActive(levelFailedCanvas, false);
    setWinCanvasesActive(true);
    setActive(inGameCanvas, false);
    if (Haptic* haptic = Haptic::Instance(scene())) haptic->Success();
}

engine::Routine LevelCanvasManager::defeatSequence() {
    // Defeat has no particle step, so the failure canvas comes after this single wait.
    co_await engine::wait(endScreenWait);
    setActive(levelStartCanvas, false);
    setActive(levelFailedCanvas, true);
    setWinCanvasesActive(false);
    setActive(inGameCanvas, false);
    if (Haptic* haptic = Haptic::Instance(scene())) haptic->Failure();
}

void LevelCanvasManager::RestartLevel() {
    engine::SceneLoading& scenes = scene().platform().scenes;
    // Reloads the active scene by its build index; a refused load is only logged.
    if (const engine::Status loading = scenes.loadScene(scenes.activeSceneBuildIndex()); !loading)
        scene().platform().log.warning(loading.message());
}

void LevelCanvasManager::LoadNextLevel() {
    // The choice of the next scene is left to the LevelLoader; without one, the current scene
    // stays.
    if (LevelLoader* loader = LevelLoader::Instance(scene()))
        loader->LoadSaveFile();
    else
        scene().platform().log.warning("LevelCanvasManager: no LevelLoader in the scene");
}

}  // namespace venue
