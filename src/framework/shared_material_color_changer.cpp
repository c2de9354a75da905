/*
 * Colours a shared material once, at start, by cycling through a colour list with the overall
 * level number. The list is checked when the field is loaded, and onStart checks it again along
 * with the material, leaving the material untouched if either is missing.
 */
#include "framework/shared_material_color_changer.h"

#include "engine/render/material.h"
#include "framework/save_system.h"
#include "framework/wrap_index.h"

namespace venue {

// Looked up once during static initialization, so onStart passes an id instead of a name.
const int SharedMaterialColorChanger::BaseColor =
    engine::Material::propertyToId(engine::Material::kBaseColor);

void SharedMaterialColorChanger::declareFields(engine::Fields<SharedMaterialColorChanger>& f) {
    f.add("updateColor", &SharedMaterialColorChanger::updateColor)
        .add("sharedMaterialHolder", &SharedMaterialColorChanger::sharedMaterialHolder)
        .add<engine::Ref<ColorList>>(
            "colors", std::function<engine::Status(SharedMaterialColorChanger&,
                                                   const engine::Ref<ColorList>&)>(
                          [](SharedMaterialColorChanger& c, const engine::Ref<ColorList>& list) {
                              // An unset reference is accepted and leaves colors null; only a list
                              // that exists but has no entries is refused.
                              if (list && list->items.empty()) {
                                  return engine::Status::failure(
                                      "the colour list is empty (it needs at least one colour)");
                              }
                              c.colors = list;
                              return engine::Status::success();
                          }));
}

void SharedMaterialColorChanger::onStart() {
    const SaveSystem* save = SaveSystem::Instance(scene());
    colorCounter = save ? save->currentLevel : 1;
    engine::Material* material = sharedMaterialHolder ? sharedMaterialHolder->material() : nullptr;
    if (!material || !colors || colors->items.empty()) return;
    // With three colours, level 1 picks index 1, level 2 index 2 and level 3 index 0, so the
    // list's first colour appears at level 3.
    material->setColor(BaseColor, colors->items[wrapIndex(colorCounter, colors->items.size())]);
}

}  // namespace venue
