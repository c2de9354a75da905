/*
 * Fills four groups of labels once, at creation, from one reading of the saved level, so a later
 * change of that level does not reach them. A single buffer is refilled for each group in turn.
 */
#include "framework/level_text_ui.h"

#include "framework/save_system.h"

namespace venue {

void LevelTextUI::write(const std::vector<engine::Ref<engine::Text>>& labels,
                        const std::string& text) {
    // Empty entries in a label list are skipped.
    for (const auto& label : labels)
        if (label) label->setText(text);
}

void LevelTextUI::onCreate() {
    const SaveSystem* save = SaveSystem::Instance(scene());
    currentLevel = save ? save->currentLevel : 1;
    const long next = static_cast<long>(currentLevel) + 1;
    buffer_ = textPrefix + std::to_string(currentLevel);
    write(currentLevelTexts, buffer_);
    buffer_.clear();
    buffer_ = textPrefix + std::to_string(next);
    write(nextLevelTexts, buffer_);
    buffer_.clear();
    buffer_ = std::to_string(currentLevel);
    write(currentLevelNumberOnlyTexts, buffer_);
    buffer_.clear();
    buffer_ = std::to_string(next);
    write(nextLevelNumberOnlyTexts, buffer_);
}

}  // namespace venue
