#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/text.h"

namespace venue {

// Writes the overall level number (the SaveSystem's, else 1) and the next one into labels at
// creation: full texts with textPrefix ("Level 5", "Level 6"), number-only texts ("5", "6").
class LevelTextUI : public engine::Component {
public:
    std::string textPrefix = "Level ";
    std::vector<engine::Ref<engine::Text>> currentLevelNumberOnlyTexts;
    std::vector<engine::Ref<engine::Text>> nextLevelNumberOnlyTexts;
    std::vector<engine::Ref<engine::Text>> currentLevelTexts;
    std::vector<engine::Ref<engine::Text>> nextLevelTexts;

    void onCreate() override;

    static void declareFields(engine::Fields<LevelTextUI>& f) {
        f.add("textPrefix", &LevelTextUI::textPrefix)
            .add("currentLevelNumberOnlyTexts", &LevelTextUI::currentLevelNumberOnlyTexts)
            .add("nextLevelNumberOnlyTexts", &LevelTextUI::nextLevelNumberOnlyTexts)
            .add("currentLevelTexts", &LevelTextUI::currentLevelTexts)
            .add("nextLevelTexts", &LevelTextUI::nextLevelTexts);
    }

private:
    static void write(const std::vector<engine::Ref<engine::Text>>& labels,
                      const std::string& text);

    std::string buffer_;
    int currentLevel = 1;
};

}  // namespace venue
