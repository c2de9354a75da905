/*
 * Reads controller data into states, conditions and transitions, and refuses what the rules below
 * rule out. The readValue overloads check one value on its own, the shapeOf overloads describe the
 * same form as a schema, and validate() checks what ties values together, such as state names and
 * clips. validate() compares parameter names with one process-wide set, so declareParameters has
 * to run before a controller loads for unknown names to be caught.
 */
#include "engine/animation/animator_controller.h"

#include "engine/render/model.h"
#include "engine/scene/data_value.h"
#include "engine/scene/load_words.h"

namespace engine {
namespace {

// Built on first use, so a caller that runs during static initialisation still finds a live set.
// It is shared by all controllers.
std::set<std::string>& parameters() {
    static std::set<std::string> names;
    return names;
}

// Refuses a misspelt key instead of ignoring it, and lists the accepted ones: "clp" in a state
// gives a message ending in (expected name, clip, loop). Callers check that v is an object first.
Status onlyKeys(const DataValue& v, std::initializer_list<const char*> keys) {
    for (const auto& member : v.members()) {
        bool known = false;
        for (const char* k : keys) known = known || member.first == k;
        if (!known) {
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            return Status::failure("unknown key " + inQuotes(member.first) + " (expected " + list +
                                   ")");
        }
    }
    return Status::success();
}

// An absent key succeeds and leaves out as it was, so in a fresh value loop stays true and fade
// stays -1. Required keys are therefore tested by the caller afterwards. A failed read gets the
// key put in front of its message.
template <class T>
Status member(const DataValue& v, const char* key, T& out, const LoadContext& ctx) {
    const DataValue* m = v.find(key);
    if (!m) return Status::success();
    const Status read = readValue(*m, out, ctx);
    if (read) return read;
    return Status::failure(inQuotes(key) + ": " + read.message());
}

}  // namespace

Status readValue(const DataValue& v, AnimatorController::State& out, const LoadContext& ctx) {
    if (!v.isObject()) {
        return Status::failure(
            std::string("expected a state {\"name\", \"clip\", \"loop\"}, got ") +
            DataValue::describe(v.kind()));
    }
    if (Status s = onlyKeys(v, {"name", "clip", "loop"}); !s) return s;
    // The braces run all three reads before the loop tests the first, so a bad name does not stop
    // clip from being read. The first failure in this order is the one returned.
    for (Status s : {member(v, "name", out.name, ctx), member(v, "clip", out.clip, ctx),
                     member(v, "loop", out.loop, ctx)})
        if (!s) return s;
    // In a fresh State an absent key and an empty string look alike, so one test refuses both.
    if (out.name.empty() || out.clip.empty()) {
        return Status::failure("a state needs a \"name\" and a \"clip\"");
    }
    return Status::success();
}

Status readValue(const DataValue& v, AnimatorController::Condition& out, const LoadContext& ctx) {
    std::string text;
    if (Status s = readValue(v, text, ctx); !s) return s;
    // Strips one leading '!': "walk" gives walk and true, "!walk" gives walk and false. Empty text
    // and a lone "!" both leave an empty parameter, which the next check refuses.
    out.value = text.empty() || text[0] != '!';
    out.parameter = out.value ? text : text.substr(1);
    if (out.parameter.empty()) {
        return Status::failure("a condition names a bool (\"walk\", or \"!walk\" for false)");
    }
    return Status::success();
}

Status readValue(const DataValue& v, AnimatorController::Transition& out, const LoadContext& ctx) {
    if (!v.isObject()) {
        return Status::failure(std::string("expected a transition {\"from\", \"to\", ...}, got ") +
                               DataValue::describe(v.kind()));
    }
    if (Status s = onlyKeys(v, {"from", "to", "when", "trigger", "atEnd", "fade"}); !s) return s;
    for (Status s : {member(v, "from", out.from, ctx), member(v, "to", out.to, ctx),
                     member(v, "when", out.when, ctx), member(v, "trigger", out.trigger, ctx),
                     member(v, "atEnd", out.atEnd, ctx), member(v, "fade", out.fade, ctx)})
        if (!s) return s;
    if (out.from.empty() || out.to.empty()) {
        return Status::failure("a transition needs \"from\" and \"to\"");
    }
    // An empty list or empty string counts as absent, so a transition with only "when": [] is
    // refused too.
    if (out.when.empty() && out.trigger.empty() && !out.atEnd) {
        return Status::failure("transition " + out.from + " -> " + out.to +
                               " has no \"when\", \"trigger\" or \"atEnd\": it would always fire");
    }
    return Status::success();
}

// Keep this in step with the reader for State: the same keys, with name and clip required and not
// empty.
ValueShape shapeOf(ShapeTag<AnimatorController::State>) {
    ValueShape name = valueShape<std::string>();
    name.nonEmpty = true;
    return ValueShape::object()
        .member("name", name, true)
        .member("clip", name, true)
        .member("loop", valueShape<bool>());
}

// Looser than the reader: a lone "!" fits this shape, but readValue refuses it.
ValueShape shapeOf(ShapeTag<AnimatorController::Condition>) {
    ValueShape s = valueShape<std::string>();
    s.nonEmpty = true;
    return s;
}

// The need for at least one of when, trigger or atEnd is not expressed here; readValue enforces
// it.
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

// Returns the first match, which validate() relies on to find duplicates.
int AnimatorController::findState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Adds to the set, so several calls build up one list and repeated names do no harm.
void AnimatorController::declareParameters(const std::vector<std::string>& names) {
    parameters().insert(names.begin(), names.end());
}

const std::set<std::string>& AnimatorController::declaredParameters() {
    return parameters();
}

// Stops at the first problem found. States are checked before transitions, so by the time a
// transition is looked at, each state name stands for exactly one state.
Status AnimatorController::validate() const {
    if (states.empty()) {
        return Status::failure("field \"states\": a controller needs at least one state");
    }
    const Model* m = model.get();
    if (!m) {
        return Status::failure(
            "field \"model\": a controller names the model whose clips it plays");
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        // findState gives the first index with this name, so a repeat finds an index below its
        // own: for idle, walk, idle the test at i = 2 gets 0.
        if (findState(s.name) != static_cast<int>(i)) {
            return Status::failure("field \"states\": " + inQuotes(s.name) + " is named twice");
        }
        if (!m->findClip(s.clip)) {
            return Status::failure("field \"states\": state " + inQuotes(s.name) + " plays clip " +
                                   inQuotes(s.clip) + ", which model " + inQuotes(m->fileName()) +
                                   " lacks");
        }
    }
    const std::set<std::string>& known = parameters();
    // Bools and triggers share the one set, so this tells whether a name is declared, not which
    // kind it is.
    auto unknown = [&](const std::string& name) { return !known.empty() && !known.count(name); };
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Transition& t = transitions[i];
        const std::string where = "field \"transitions\": transition " + std::to_string(i) + " (" +
                                  t.from + " -> " + t.to + "): ";
        if (t.from != kAnyState && findState(t.from) < 0) {
            return Status::failure(where + "no state " + inQuotes(t.from));
        }
        if (findState(t.to) < 0) {
            return Status::failure(where + "no state " + inQuotes(t.to));
        }
        for (const Condition& c : t.when)
            if (unknown(c.parameter)) {
                return Status::failure(where + "bool " + inQuotes(c.parameter) +
                                       " is not a parameter the game sets");
            }
        if (!t.trigger.empty() && unknown(t.trigger)) {
            return Status::failure(where + "trigger " + inQuotes(t.trigger) +
                                   " is not a parameter the game sets");
        }
        // The playback looks up the from state of an atEnd transition to compare it with the
        // current one, and "any" stands for no single state with a clip to finish.
        if (t.atEnd && t.from == kAnyState) {
            return Status::failure(where + "\"atEnd\" needs a state to end, not \"any\"");
        }
    }
    return Status::success();
}

void AnimatorController::declareFields(Fields<AnimatorController>& f) {
    f.add("model", &AnimatorController::model).required();
    f.add<float>("crossFade", [](AnimatorController& c, const float& v) {
         // Written as a negated test so that NaN is refused as well; v < 0 would let it through.
         if (!(v >= 0)) {
             return Status::failure("must be 0 or more seconds");
         }
         c.crossFade = v;
         return Status::success();
     }).atLeast(0);
    f.add("states", &AnimatorController::states);
    f.add("transitions", &AnimatorController::transitions);
    f.check([](const AnimatorController& c) { return c.validate(); });
}

}  // namespace engine
