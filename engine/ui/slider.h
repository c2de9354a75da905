#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/fields.h"

namespace engine {

class RectTransform;

// A bar with a value inside a range. value() always lies in the range (either order of the
// ends is taken as the span between them), so the ends and the value may be set in any order.
// The fill rectangle, when set, is stretched from the left edge to the value.
class Slider : public Component {
public:
    bool interactable = true;
    Ref<RectTransform> fillRect;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    // Clamped to the range (rounded when wholeNumbers); not a number is ignored. Value-changed
    // handlers run when the value read back changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float value() const;
    // 0 at the minimum, 1 at the maximum; 0 for an empty range.
    float normalizedValue() const;
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);

    void addValueChangedHandler(std::function<void(float)> handler);

    void onEnable() override { updateFill(); }

    static void declareFields(Fields<Slider>& f);

private:
    void change(float v, bool notify);
    void changed(float before, bool notify);
    void store(float v);
    void updateFill();

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    std::vector<std::function<void(float)>> handlers_;
};

}  // namespace engine
