/*
 * Turns events of one entity into calls of react(), the hook each effect fills in. onCreate()
 * subscribes to the entity's Text or Image when the trigger asks for it, and those callbacks pass
 * through counts() on their way to fire(). The other triggers call fire() straight from the
 * lifecycle methods. fire() is the single gate that leaves out the starting state and keeps the
 * count.
 */
#include "engine/effects/effect.h"

#include <cstdlib>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/scene/enum_field.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

const EnumName<EffectTrigger> kTriggers[] = {
    {"Enable", EffectTrigger::Enable},         {"Create", EffectTrigger::Create},
    {"Destroy", EffectTrigger::Destroy},       {"TextChange", EffectTrigger::TextChange},
    {"FillChange", EffectTrigger::FillChange},
};
const EnumName<EffectChange> kChanges[] = {
    {"Any", EffectChange::Any},       {"Rises", EffectChange::Rises},
    {"Falls", EffectChange::Falls},   {"ToZero", EffectChange::ToZero},
    {"ToFull", EffectChange::ToFull},
};

// The whole number a label starts with ("-20", "90$"); none for "" or "1/1"'s like "x".
std::optional<double> leadingNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtol skips leading spaces and stops at the first character that is no digit, so "12.7"
    // reads 12 and "1/1" reads 1.
    const long value = std::strtol(begin, &end, 10);
    if (end == begin) return std::nullopt;
    return static_cast<double>(value);
}

}  // namespace

Status parseEffectTrigger(const std::string& s, EffectTrigger& out) {
    return parseEnum(s, kTriggers, "effect trigger", out);
}

Status parseEffectChange(const std::string& s, EffectChange& out) {
    return parseEnum(s, kChanges, "effect change", out);
}

std::vector<std::string> effectTriggerNames() {
    return enumNames(kTriggers);
}

std::vector<std::string> effectChangeNames() {
    return enumNames(kChanges);
}

bool Effect::atStart() const {
    return !fireAtStart && scene().frameCount() <= 1;
}

void Effect::fire(const EffectEvent& event) {
    // Events held back here return before the count, so firedCount() tells only of calls to
    // react().
    if (atStart()) return;
    ++fired_;
    react(event);
}

void Effect::onCreate() {
    // The trigger decides the subscription once, here; changing it later adds no listener.
    if (trigger == EffectTrigger::TextChange) {
        text_ = Ref<Text>(entity().getComponent<Text>());
        if (text_)
            listener_ = text_->changes.add([this](const std::string& b) { onTextChanged(b); });
    } else if (trigger == EffectTrigger::FillChange) {
        image_ = Ref<Image>(entity().getComponent<Image>());
        if (image_) listener_ = image_->fillChanges.add([this](float b) { onFillChanged(b); });
    } else if (trigger == EffectTrigger::Create) {
        fire({});
    }
}

void Effect::onEnable() {
    if (trigger == EffectTrigger::Enable) fire({});
}

void Effect::onDestroy() {
    // The callbacks capture `this`, so they must go before the effect does. One id serves both, as
    // onCreate() watches either the text or the image.
    if (text_) text_->changes.remove(listener_);
    if (image_) image_->fillChanges.remove(listener_);
    // Only the entity's own end: a scene going away destroys everything, which is no event.
    if (trigger == EffectTrigger::Destroy && entity().destroyed()) fire({});
}

bool Effect::counts(std::optional<double> before, std::optional<double> after) const {
    if (when == EffectChange::Any) return true;
    if (!before || !after) return false;
    switch (when) {
        case EffectChange::Rises:
            return *after > *before;
        case EffectChange::Falls:
            return *after < *before;
        case EffectChange::ToZero:
            // The old value must differ: "5" to "0" counts, "0$" to "0" does not.
            return *after == 0 && *before != 0;
        case EffectChange::ToFull:
            return *after == 1 && *before != 1;
        case EffectChange::Any:
            break;
    }
    return true;
}

void Effect::onTextChanged(const std::string& before) {
    // The listener stays subscribed while the effect is disabled, so the check is made here.
    if (!enabled()) return;
    const std::optional<double> b = leadingNumber(before), a = leadingNumber(text_->text);
    if (!counts(b, a)) return;
    EffectEvent event;
    // "90$" to "70$" gives -20. Under Any, a side without a number leaves `change` empty.
    if (a && b) event.change = *a - *b;
    fire(event);
}

void Effect::onFillChanged(float before) {
    if (!enabled()) return;
    const double a = image_->fillAmount(), b = before;
    if (!counts(b, a)) return;
    fire({a - b});
}

}  // namespace engine
