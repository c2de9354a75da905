/*
 * Replaces a label's text with a notice to its listeners, and declares its scene fields.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::setText(std::string value) {
    if (value == text) return;
    std::string before = std::move(text);
    text = std::move(value);
    // Listeners receive the old text; `text` already holds the new one.
    changes.notify(before);
}

void Text::declareFields(Fields<Text>& f) {
    declareGraphicFields(f);
    f.add("text", &Text::text).add("shadowColor", &Text::shadowColor);
    f.add<float>("fontSize", [](Text& t, const float& size) {
         // Refuses not a number as well.
         if (!(size > 0)) {
             return Status::failure("must be positive");
         }
         t.fontSize = size;
         return Status::success();
     }).above(0);
    f.readFrom(&Text::fontSize);
}

}  // namespace engine
