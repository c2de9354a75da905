#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace engine {

class DataValue;
class LoadContext;
class Model;

// How one type of figure moves: its states (each plays a clip of the model), the transitions
// between them on the Animator's named bools and triggers, and the cross-fade times. Data:
//
//   {"id": "guestController", "type": "AnimatorController", "fields": {
//     "model": {"asset": "guestModel"}, "crossFade": 0.15,
//     "states": [{"name": "idle", "clip": "idle"}, {"name": "fall1", "clip": "fall1"}, ...],
//     "transitions": [
//       {"from": "idle", "to": "walk", "when": ["walking"]},     bools, "!name" for false
//       {"from": "walk", "to": "idle", "when": ["!walking"]},
//       {"from": "any", "to": "sit", "trigger": "sit", "fade": 0.3},
//       {"from": "kiss", "to": "idle", "atEnd": true}]}}       when the clip has played once
//
// The first state is where a figure starts. A clip loops unless its state says "loop": false
// (then it holds its last pose). Transitions are tried after the parameters of a frame are
// set: those from "any" first, then the current state's, in file order; the first whose bools
// all hold and whose trigger fired fires (a few may chain in one frame). A trigger that no
// transition takes in the frame it fires is dropped then, so an old one never fires a state
// much later. The Animator's own triggers are left as the game set them.
//
// Refused at load: a state without a clip of the model, a transition naming a state that does
// not exist, and a bool or trigger the game never sets (the names it declares through
// declareParameters; until it declares any, every name is accepted).
class AnimatorController : public Asset {
public:
    struct State {
        std::string name;
        std::string clip;
        bool loop = true;
    };
    struct Condition {
        std::string parameter;
        bool value = true;
    };
    struct Transition {
        std::string from;  // "any": from every state
        std::string to;
        std::vector<Condition> when;
        std::string trigger;  // empty: none needed
        bool atEnd = false;
        float fade = -1;  // below 0: the controller's crossFade
    };
    static constexpr const char* kAnyState = "any";

    Ref<Model> model;
    float crossFade = 0.15f;
    std::vector<State> states;
    std::vector<Transition> transitions;

    // -1 when there is no such state.
    int findState(const std::string& name) const;
    float fadeOf(const Transition& t) const { return t.fade < 0 ? crossFade : t.fade; }

    // The parameter names the game's code sets on animators, declared once at registration.
    static void declareParameters(const std::vector<std::string>& names);
    static const std::set<std::string>& declaredParameters();

    // What a load checks once every field is set: states with clips of the model, transitions
    // between states that exist, parameters the game declared. False with a message naming the
    // field, the state or transition and what is wrong.
    Status validate() const;

    static void declareFields(Fields<AnimatorController>& f);
};

Status readValue(const DataValue& v, AnimatorController::State& out, const LoadContext& ctx);
Status readValue(const DataValue& v, AnimatorController::Condition& out, const LoadContext& ctx);
Status readValue(const DataValue& v, AnimatorController::Transition& out, const LoadContext& ctx);
ValueShape shapeOf(ShapeTag<AnimatorController::State>);
ValueShape shapeOf(ShapeTag<AnimatorController::Condition>);
ValueShape shapeOf(ShapeTag<AnimatorController::Transition>);

}  // namespace engine
