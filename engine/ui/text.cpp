#include "engine/ui/text.h"

namespace engine {

void Text::setText(std::string value) {
    if (value == text) return;
    std::string before = std::move(text);
    text = std::move(value);
    changes.notify(before);
}

void Text::declareFields(Fields<Text>& f) {
    declareGraphicFields(f);
    f.add("text", &Text::text).add("shadowColor", &Text::shadowColor);
    f.add<float>("fontSize", [](Text& t, const float& size, std::string& err) {
         if (!(size > 0)) {
             err = "must be positive";
             return false;
         }
         t.fontSize = size;
         return true;
     }).above(0);
}

}  // namespace engine
