/*
 * Keeps an image's fill amount between 0 and 1, tells listeners when it changes, and describes the
 * image's fields for scenes. Loaded fill amounts go through the same setter as those set in code.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/scene/enum_field.h"

namespace engine {
namespace {

const EnumName<Image::Type> kTypes[] = {
    {"Simple", Image::Type::Simple},
    {"Filled", Image::Type::Filled},
};
const EnumName<Image::FillMethod> kFillMethods[] = {
    {"Horizontal", Image::FillMethod::Horizontal},
    {"Vertical", Image::FillMethod::Vertical},
    {"Radial360", Image::FillMethod::Radial360},
};

}  // namespace

void Image::setFillAmount(float amount) {
    // NaN would slip through the clamp below, and as it differs even from itself, every later call
    // would notify.
    if (std::isnan(amount)) amount = 0;
    const float before = fillAmount_;
    fillAmount_ = amount < 0 ? 0 : amount > 1 ? 1 : amount;
    // Compares after clamping, so going from 1 to 1.5 notifies nobody. The new value is already
    // stored when listeners run.
    if (fillAmount_ != before) fillChanges.notify(before);
}

void Image::declareFields(Fields<Image>& f) {
    declareGraphicFields(f);
    f.add("sprite", &Image::sprite);
    f.add<std::string>("type", [](Image& img, const std::string& s) {
         return parseEnum(s, kTypes, "image type", img.type);
     }).choices(kTypes);
    f.readFrom([](const Image& img) { return std::string(enumName(img.type, kTypes)); });
    f.add<std::string>("fillMethod", [](Image& img, const std::string& s) {
         return parseEnum(s, kFillMethods, "fill method", img.fillMethod);
     }).choices(kFillMethods);
    f.readFrom(
        [](const Image& img) { return std::string(enumName(img.fillMethod, kFillMethods)); });
    f.add<float>("fillAmount",
                 [](Image& img, const float& amount) {
                     // Stricter than the setter: a value out of range in a scene is reported, not
                     // clamped.
                     if (!(amount >= 0 && amount <= 1)) {
                         return Status::failure("must lie between 0 and 1");
                     }
                     img.setFillAmount(amount);
                     return Status::success();
                 })
        .atLeast(0)
        .atMost(1);
    f.readFrom([](const Image& img) { return img.fillAmount(); });
}

}  // namespace engine
