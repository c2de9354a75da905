#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/scene/fields.h"

namespace engine {

class Image;
class Text;

// What one effect reacts to, on its own entity only.
enum class EffectTrigger {
    Enable,      // the entity becomes active (and the effect enabled)
    Create,      // the effect's first creation step: a template's instance appearing
    Destroy,     // the entity is destroyed (not the scene going away)
    TextChange,  // the Text on the entity changes (Text::setText)
    FillChange,  // the fill amount of the Image on the entity changes
};

// Which changes of a text or a fill count. A text is read as the whole number it starts with
// ("90$" reads 90); a change where either side is no number counts only for Any. ToFull is a
// fill reaching 1 (or a number reaching 1).
enum class EffectChange { Any, Rises, Falls, ToZero, ToFull };

// What happened, for the effects that show it (a "+10" shows `change`).
struct EffectEvent {
    std::optional<double> change;  // new minus old, for a change of a number
};

// The base of the effects designers place in templates and scenes: a sound, a burst, a scale
// punch, a floating number. It watches nothing but its own entity and fires once per event of
// it (react); nothing scans the scene. Events in the scene's first frame (building and restoring
// the scene: texts set to saved totals, restored content shown) are the starting state, not
// events, unless `fireAtStart` is set. A text or fill that changes while the entity is hidden
// still counts (a price label hidden in the frame it reaches 0), as long as the effect is enabled.
class Effect : public Component {
public:
    EffectTrigger trigger = EffectTrigger::Enable;
    EffectChange when = EffectChange::Any;
    bool fireAtStart = false;

    int firedCount() const { return fired_; }

    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;

protected:
    virtual void react(const EffectEvent& event) = 0;
    // The fields every effect has, for the declareFields of a subclass.
    template <class T>
    static void declareEffectFields(Fields<T>& f);

private:
    bool atStart() const;
    void fire(const EffectEvent& event);
    void onTextChanged(const std::string& before);
    void onFillChanged(float before);
    bool counts(std::optional<double> before, std::optional<double> after) const;

    Ref<Text> text_;
    Ref<Image> image_;
    int listener_ = 0;
    int fired_ = 0;
};

Status parseEffectTrigger(const std::string& s, EffectTrigger& out);
Status parseEffectChange(const std::string& s, EffectChange& out);
// The names files give them, for the fields' declared choices.
std::vector<std::string> effectTriggerNames();
std::vector<std::string> effectChangeNames();

template <class T>
void Effect::declareEffectFields(Fields<T>& f) {
    f.template add<std::string>(
         "trigger", [](T& e, const std::string& s) { return parseEffectTrigger(s, e.trigger); })
        .choices(effectTriggerNames())
        .template add<std::string>(
            "when", [](T& e, const std::string& s) { return parseEffectChange(s, e.when); })
        .choices(effectChangeNames())
        .add("fireAtStart", &T::fireAtStart);
}

}  // namespace engine
