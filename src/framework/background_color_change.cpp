/*
 * Picks the background material once, at start, from the saved level; later changes to the level
 * do not recolour it.
 */
#include "framework/background_color_change.h"

#include "framework/save_system.h"
#include "framework/wrap_index.h"

namespace venue {

void BackgroundColorChange::declareFields(engine::Fields<BackgroundColorChange>& f) {
    f.add<int>(
         "levelCountToChangeColor",
         std::function<engine::Status(BackgroundColorChange&, const int&)>(
             [](BackgroundColorChange& c, const int& count) {
                 // The count is the divisor in onStart, so zero must never reach the field.
                 if (count < 1) {
                     return engine::Status::failure("must be at least 1 (levels per colour), got " +
                                                    std::to_string(count));
                 }
                 c.levelCountToChangeColor = count;
                 return engine::Status::success();
             }))
        .atLeast(1)
        .readFrom(&BackgroundColorChange::levelCountToChangeColor)
        .add("mr", &BackgroundColorChange::mr)
        .add("bgMaterials", &BackgroundColorChange::bgMaterials);
}

void BackgroundColorChange::onStart() {
    if (bgMaterials.empty() || !mr) return;
    const SaveSystem* save = SaveSystem::Instance(scene());
    const int level = save ? save->currentLevel : 1;
    // With 3 levels per colour and 2 materials, levels 1 and 2 give index 0, levels 3 to 5 give 1,
    // and level 6 wraps back to 0.
    mr->setMaterial(bgMaterials[wrapIndex(level / levelCountToChangeColor, bgMaterials.size())]);
}

}  // namespace venue
