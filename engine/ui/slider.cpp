/*
 * Keeps a value within a range, stretches the fill to match and tells handlers about changes. The
 * setters share one path: read value(), store the new state, then call changed(), which compares
 * the two readings. Scene loading writes the members directly and skips that path; value() clamps
 * on every read, and onEnable() sets the fill from what was loaded.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::value() const {
    // std::clamp needs its ends in order, and the range may be reversed. Clamping comes after
    // rounding, so a fractional end can be read: 2.7 in 0.5 to 2.5 rounds to 3 and reads 2.5.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    return std::clamp(wholeNumbers_ ? std::round(value_) : value_, lo, hi);
}

float Slider::normalizedValue() const {
    const float span = max_ - min_;
    // The signed span makes a reversed range work: from 10 to 0, the value 2 gives -8 / -10 = 0.8.
    return span == 0 ? 0.0f : (value() - min_) / span;
}

void Slider::store(float v) {
    value_ = v;
    value_ = value();  // keep the stored value in range, so a later wider range doesn't move it
}

void Slider::change(float v, bool notify) {
    const float before = value();
    store(v);
    changed(before, notify);
}

void Slider::changed(float before, bool notify) {
    // Must come before the early return: raising the maximum from 10 to 20 leaves a value of 5
    // alone but halves the fill. `now` is read once, so each handler of this call gets the same
    // number even if one of them sets the slider.
    updateFill();
    const float now = value();
    if (!notify || now == before) return;
    const auto handlers = handlers_;  // a handler may add handlers
    for (const auto& h : handlers) h(now);
}

void Slider::setValue(float v) {
    // Clamping would let not a number through, and it would differ from every later reading.
    if (!std::isnan(v)) change(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    if (!std::isnan(v)) change(v, false);
}

// A new range or rounding may move the value: compare with the value read before the change.
void Slider::setMinValue(float v) {
    if (std::isnan(v)) return;
    const float before = value();
    min_ = v;
    // Brings the stored value into the new range for good: raising the minimum to 5 turns 3 into
    // 5, and lowering it again leaves 5.
    store(value_);
    changed(before, true);
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v)) return;
    const float before = value();
    max_ = v;
    store(value_);
    changed(before, true);
}

void Slider::setWholeNumbers(bool whole) {
    const float before = value();
    wholeNumbers_ = whole;
    store(value_);
    changed(before, true);
}

void Slider::addValueChangedHandler(std::function<void(float)> handler) {
    // Calling an empty std::function throws, so none is stored.
    if (handler) handlers_.push_back(std::move(handler));
}

void Slider::updateFill() {
    RectTransform* fill = fillRect.get();
    if (!fill) return;
    // Only the horizontal anchors move. In a parent 200 wide, 0.25 spans 50 units, to which the
    // fill's sizeDelta.x is added.
    fill->anchorMin = {0, fill->anchorMin.y};
    fill->anchorMax = {normalizedValue(), fill->anchorMax.y};
}

void Slider::declareFields(Fields<Slider>& f) {
    // Scene values are taken as they are: value() reads them clamped whatever their order.
    f.add<float>("minValue", [](Slider& s, const float& v) {
        s.min_ = v;
        return Status::success();
    });
    f.readFrom([](const Slider& s) { return s.min_; });
    f.add<float>("maxValue", [](Slider& s, const float& v) {
        s.max_ = v;
        return Status::success();
    });
    f.readFrom([](const Slider& s) { return s.max_; });
    // Clamping here would depend on field order: 50 read before a maxValue of 100 would be cut to
    // the default maximum of 1.
    f.add<float>("value", [](Slider& s, const float& v) {
        s.value_ = v;
        return Status::success();
    });
    f.readFrom([](const Slider& s) { return s.value_; });
    f.add<bool>("wholeNumbers", [](Slider& s, const bool& v) {
        s.wholeNumbers_ = v;
        return Status::success();
    });
    f.readFrom([](const Slider& s) { return s.wholeNumbers_; });
    f.add("interactable", &Slider::interactable).add("fillRect", &Slider::fillRect);
}

}  // namespace engine
