/*
 * Moves a slider towards a target that other code raises through SetProgress or IncrementProgress.
 * Those calls change only the target; onUpdate does the visible movement frame by frame. The
 * completion listener is added in onStart and taken out in onDestroy.
 */
#include "framework/progress_bar.h"

#include "framework/game_flow_actions.h"

namespace venue {

void ProgressBar::declareFields(engine::Fields<ProgressBar>& f) {
    f.add<int>("goalCount",
               std::function<engine::Status(ProgressBar&, const int&)>(
                   [](ProgressBar& bar, const int& count) {
                       // Zero must not get through, as onStart divides by this count.
                       if (count < 1) {
                           return engine::Status::failure(
                               "must be at least 1 (the items that fill the bar), got " +
                               std::to_string(count));
                       }
                       bar.goalCount = count;
                       return engine::Status::success();
                   }))
        .atLeast(1)
        .readFrom(&ProgressBar::goalCount)
        .add("fillSpeed", &ProgressBar::fillSpeed)
        .add("barForegroundColor", &ProgressBar::barForegroundColor)
        .add("nextLevelBgImage", &ProgressBar::nextLevelBgImage)
        .add("slider", &ProgressBar::slider);
}

void ProgressBar::IncrementProgress(int incrementAmount) {
    // With goalCount 4, each item adds 0.25. The share is computed in onStart; before that its
    // default of 1 applies.
    targetProgress += percentIncreasePerItem * static_cast<float>(incrementAmount);
}

// The level type is ignored: every type colours the marker alike.
void ProgressBar::FillNextLevelBar(LevelType) {
    FillNextLevelBar();
}

void ProgressBar::FillNextLevelBar() {
    if (nextLevelBgImage) nextLevelBgImage->color = barForegroundColor;
}

void ProgressBar::onStart() {
    percentIncreasePerItem = 1.0f / static_cast<float>(goalCount);
    if (slider) slider->setValue(0);
    if (GameFlowActions* hub = GameFlowActions::Instance(scene())) {
        hub->onLevelCompleted.add(*this, &ProgressBar::FillNextLevelBar);
        subscribed_ = true;
    }
}

void ProgressBar::onUpdate() {
    // At fillSpeed 0.625, a 0.02 s frame adds 0.0125, so a rise of 0.25 takes about 0.4 s.
    if (slider && slider->value() < targetProgress)
        slider->setValue(slider->value() + fillSpeed * deltaTime());
}

void ProgressBar::onDestroy() {
    // The hub is looked up again and may be absent by now; subscribed_ limits removal to a bar
    // whose onStart really subscribed.
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()); hub && subscribed_)
        hub->onLevelCompleted.remove(*this, &ProgressBar::FillNextLevelBar);
}

}  // namespace venue
