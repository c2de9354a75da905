/*
 * Binds the framework's component classes to the text names under which the registry knows them.
 * It is one flat run of addComponent calls on the registry the caller passes in, with no state
 * kept here and no branch that could skip an entry. In each call the string equals the class name,
 * so renaming a class leaves the registered name as it was unless the string is edited too. Fields
 * are not listed here: a component describes them in its own declareFields, as TouchControl does
 * with cam and its two touch methods.
 */
#include "framework/register_framework.h"

#include "framework/analytics_manager.h"
#include "framework/background_color_change.h"
#include "framework/camera_follow.h"
#include "framework/disable_on_fail.h"
#include "framework/disable_on_level_complete.h"
#include "framework/disable_on_level_start.h"
#include "framework/game_flow_actions.h"
#include "framework/haptic.h"
#include "framework/level2_creator.h"
#include "framework/level2_manager.h"
#include "framework/level3_creator.h"
#include "framework/level3_manager.h"
#include "framework/level_canvas_manager.h"
#include "framework/level_creator.h"
#include "framework/level_loader.h"
#include "framework/level_manager.h"
#include "framework/level_text_ui.h"
#include "framework/panel_behaviour.h"
#include "framework/progress_bar.h"
#include "framework/save_system.h"
#include "framework/settings_manager.h"
#include "framework/shared_material_color_changer.h"
#include "framework/target_follow.h"
#include "framework/test_actions.h"
#include "framework/test_control_behaviour.h"
#include "framework/touch_control.h"
#include "framework/touch_control_runner_drag.h"
#include "framework/tutorial_hand_swipe_ab.h"

namespace venue {

void registerFrameworkTypes(engine::ComponentRegistry& registry) {
    registry.addComponent<GameFlowActions>("GameFlowActions");
    // SaveSystem states its place in the creation order through its own executionOrder(), which
    // returns -990.
    registry.addComponent<SaveSystem>("SaveSystem");
    registry.addComponent<LevelManager>("LevelManager");
    registry.addComponent<Level2Manager>("Level2Manager");
    registry.addComponent<Level3Manager>("Level3Manager");
    // The creators' shared base, ReminderLevelCreator, has no entry of its own here.
    registry.addComponent<LevelCreator>("LevelCreator");
    registry.addComponent<Level2Creator>("Level2Creator");
    registry.addComponent<Level3Creator>("Level3Creator");
    registry.addComponent<TestActions>("TestActions");
    registry.addComponent<TestControlBehaviour>("TestControlBehaviour");
    registry.addComponent<LevelLoader>("LevelLoader");
    registry.addComponent<LevelCanvasManager>("LevelCanvasManager");
    registry.addComponent<LevelTextUI>("LevelTextUI");
    registry.addComponent<ProgressBar>("ProgressBar");
    registry.addComponent<PanelBehaviour>("PanelBehaviour");
    registry.addComponent<TouchControl>("TouchControl");
    // This type derives directly from engine::Component and not from TouchControl, so
    // TouchControl's singleton lookup does not stand for it.
    registry.addComponent<TouchControlRunnerDrag>("TouchControlRunnerDrag");
    registry.addComponent<TutorialHandSwipeAB>("TutorialHandSwipeAB");
    registry.addComponent<DisableOnFail>("DisableOnFail");
    registry.addComponent<DisableOnLevelComplete>("DisableOnLevelComplete");
    registry.addComponent<DisableOnLevelStart>("DisableOnLevelStart");
    registry.addComponent<TargetFollow>("TargetFollow");
    registry.addComponent<CameraFollow>("CameraFollow");
    registry.addComponent<BackgroundColorChange>("BackgroundColorChange");
    registry.addComponent<SharedMaterialColorChanger>("SharedMaterialColorChanger");
    registry.addComponent<Haptic>("Haptic");
    registry.addComponent<SettingsManager>("SettingsManager");
    registry.addComponent<AnalyticsManager>("AnalyticsManager");
}

}  // namespace venue
