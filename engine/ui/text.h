#pragma once

#include <string>

#include "engine/scene/fields.h"
#include "engine/ui/change_listeners.h"
#include "engine/ui/graphic.h"

namespace engine {

// A text label: lines centred in its rectangle. A shadow of shadowColor (none while it is fully
// transparent) is drawn under the glyphs, offset down and right by a tenth of the font size.
// setText() tells the listeners when the text really changes; writing `text` directly does not.
class Text : public Graphic {
public:
    std::string text;
    ChangeListeners<std::string> changes;

    void setText(std::string value);
    float fontSize = 36;  // canvas units
    Color shadowColor{0, 0, 0, 0};

    static void declareFields(Fields<Text>& f);
};

}  // namespace engine
