#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"
#include "framework/level_type.h"

namespace venue {

// Switches the level's canvases with its flow: the start canvas in the first scene of each run
// of the app ("displayStartCanvas", reset to 0 at quit), the in-game canvas once the level is
// created or started, and after a completion the win particles (particleDelay), then a win
// canvas and the success haptic (endScreenDelay later); after a failure the fail canvas and the
// failure haptic. The delays are taken at creation.
// Hiding the win canvases hides every one of them, so that a shown one never stays visible; a
// shown one is picked at random. RestartLevel and LoadNextLevel are for the end canvases'
// buttons; a restart of a scene outside the build list warns and stays.
class LevelCanvasManager : public engine::Component {
public:
    bool particleElleKonuldu = false;
    engine::Ref<engine::Entity> inGameCanvas;
    engine::Ref<engine::Entity> levelStartCanvas;
    std::vector<engine::Ref<engine::Entity>> levelWinCanvasList;
    engine::Ref<engine::Entity> levelFailedCanvas;
    std::vector<engine::Ref<engine::Entity>> particleInstantiateTransforms;
    float particleDelay = 1;
    float endScreenDelay = 1;

    void onCreate() override;
    void onDestroy() override;
    void onQuit() override;

    void RestartLevel();
    void LoadNextLevel();

    static void declareFields(engine::Fields<LevelCanvasManager>& f);

private:
    void HideAllCanvas();
    void DisplayVictoryCanvas(LevelType levelType);
    void DisplayDefeatCanvas();
    void DisplayStartCanvas();
    engine::Entity* GetRandomWinCanvas();
    void setWinCanvasesActive(bool active);
    engine::Routine victorySequence();
    engine::Routine defeatSequence();
    static void setActive(const engine::Ref<engine::Entity>& e, bool active);

    float particleWait = 1;
    float endScreenWait = 1;
};

}  // namespace venue
