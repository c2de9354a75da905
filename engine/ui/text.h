#pragma once

#include <string>

#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"

namespace engine {

// A text label.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;  // canvas units

    static void declareFields(Fields<Text>& f);
};

}  // namespace engine
