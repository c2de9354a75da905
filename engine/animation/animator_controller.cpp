#include "engine/animation/animator_controller.h"

#include "engine/render/model.h"
#include "engine/scene/data_value.h"

namespace engine {
namespace {

std::set<std::string>& parameters() {
    static std::set<std::string> names;
    return names;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

bool onlyKeys(const DataValue& v, std::initializer_list<const char*> keys, std::string& error) {
    for (const auto& member : v.members()) {
        bool known = false;
        for (const char* k : keys) known = known || member.first == k;
        if (!known) {
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            error = "unknown key " + quoted(member.first) + " (expected " + list + ")";
            return false;
        }
    }
    return true;
}

template <class T>
bool member(const DataValue& v, const char* key, T& out, const LoadContext& ctx,
            std::string& error) {
    const DataValue* m = v.find(key);
    if (!m) return true;
    if (readValue(*m, out, ctx, error)) return true;
    error = quoted(key) + ": " + error;
    return false;
}

}  // namespace

bool readValue(const DataValue& v, AnimatorController::State& out, const LoadContext& ctx,
               std::string& error) {
    if (!v.isObject()) {
        error = std::string("expected a state {\"name\", \"clip\", \"loop\"}, got ") +
                DataValue::describe(v.kind());
        return false;
    }
    if (!onlyKeys(v, {"name", "clip", "loop"}, error)) return false;
    if (!member(v, "name", out.name, ctx, error) || !member(v, "clip", out.clip, ctx, error) ||
        !member(v, "loop", out.loop, ctx, error))
        return false;
    if (out.name.empty() || out.clip.empty()) {
        error = "a state needs a \"name\" and a \"clip\"";
        return false;
    }
    return true;
}

bool readValue(const DataValue& v, AnimatorController::Condition& out, const LoadContext& ctx,
               std::string& error) {
    std::string text;
    if (!readValue(v, text, ctx, error)) return false;
    out.value = text.empty() || text[0] != '!';
    out.parameter = out.value ? text : text.substr(1);
    if (out.parameter.empty()) {
        error = "a condition names a bool (\"walk\", or \"!walk\" for false)";
        return false;
    }
    return true;
}

bool readValue(const DataValue& v, AnimatorController::Transition& out, const LoadContext& ctx,
               std::string& error) {
    if (!v.isObject()) {
        error = std::string("expected a transition {\"from\", \"to\", ...}, got ") +
                DataValue::describe(v.kind());
        return false;
    }
    if (!onlyKeys(v, {"from", "to", "when", "trigger", "atEnd", "fade"}, error)) return false;
    if (!member(v, "from", out.from, ctx, error) || !member(v, "to", out.to, ctx, error) ||
        !member(v, "when", out.when, ctx, error) ||
        !member(v, "trigger", out.trigger, ctx, error) ||
        !member(v, "atEnd", out.atEnd, ctx, error) || !member(v, "fade", out.fade, ctx, error))
        return false;
    if (out.from.empty() || out.to.empty()) {
        error = "a transition needs \"from\" and \"to\"";
        return false;
    }
    if (out.when.empty() && out.trigger.empty() && !out.atEnd) {
        error = "transition " + out.from + " -> " + out.to +
                " has no \"when\", \"trigger\" or \"atEnd\": it would always fire";
        return false;
    }
    return true;
}

ValueShape shapeOf(ShapeTag<AnimatorController::State>) {
    ValueShape name = valueShape<std::string>();
    name.nonEmpty = true;
    return ValueShape::object()
        .member("name", name, true)
        .member("clip", name, true)
        .member("loop", valueShape<bool>());
}

ValueShape shapeOf(ShapeTag<AnimatorController::Condition>) {
    ValueShape s = valueShape<std::string>();
    s.nonEmpty = true;
    return s;
}

ValueShape shapeOf(ShapeTag<AnimatorController::Transition>) {
    ValueShape state = valueShape<std::string>();
    state.nonEmpty = true;
    return ValueShape::object()
        .member("from", state, true)
        .member("to", state, true)
        .member("when", valueShape<std::vector<AnimatorController::Condition>>())
        .member("trigger", valueShape<std::string>())
        .member("atEnd", valueShape<bool>())
        .member("fade", valueShape<float>());
}

int AnimatorController::findState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::declareParameters(const std::vector<std::string>& names) {
    parameters().insert(names.begin(), names.end());
}

const std::set<std::string>& AnimatorController::declaredParameters() {
    return parameters();
}

bool AnimatorController::validate(std::string& error) const {
    if (states.empty()) {
        error = "field \"states\": a controller needs at least one state";
        return false;
    }
    const Model* m = model.get();
    if (!m) {
        error = "field \"model\": a controller names the model whose clips it plays";
        return false;
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        if (findState(s.name) != static_cast<int>(i)) {
            error = "field \"states\": " + quoted(s.name) + " is named twice";
            return false;
        }
        if (!m->findClip(s.clip)) {
            error = "field \"states\": state " + quoted(s.name) + " plays clip " + quoted(s.clip) +
                    ", which model " + quoted(m->fileName()) + " lacks";
            return false;
        }
    }
    const std::set<std::string>& known = parameters();
    auto unknown = [&](const std::string& name) { return !known.empty() && !known.count(name); };
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Transition& t = transitions[i];
        const std::string where = "field \"transitions\": transition " + std::to_string(i) + " (" +
                                  t.from + " -> " + t.to + "): ";
        if (t.from != kAnyState && findState(t.from) < 0) {
            error = where + "no state " + quoted(t.from);
            return false;
        }
        if (findState(t.to) < 0) {
            error = where + "no state " + quoted(t.to);
            return false;
        }
        for (const Condition& c : t.when)
            if (unknown(c.parameter)) {
                error = where + "bool " + quoted(c.parameter) + " is not a parameter the game sets";
                return false;
            }
        if (!t.trigger.empty() && unknown(t.trigger)) {
            error = where + "trigger " + quoted(t.trigger) + " is not a parameter the game sets";
            return false;
        }
        if (t.atEnd && t.from == kAnyState) {
            error = where + "\"atEnd\" needs a state to end, not \"any\"";
            return false;
        }
    }
    return true;
}

void AnimatorController::declareFields(Fields<AnimatorController>& f) {
    f.add("model", &AnimatorController::model).required();
    f.add<float>("crossFade", [](AnimatorController& c, const float& v, std::string& err) {
         if (!(v >= 0)) {
             err = "must be 0 or more seconds";
             return false;
         }
         c.crossFade = v;
         return true;
     }).atLeast(0);
    f.add("states", &AnimatorController::states);
    f.add("transitions", &AnimatorController::transitions);
    f.check([](const AnimatorController& c, std::string& err) { return c.validate(err); });
}

}  // namespace engine
