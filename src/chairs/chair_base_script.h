#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace venue {

// Produces chairs without end into two piles side by side, until `maxChair` are ready to be
// taken. Chair n (counting every chair ever made) goes to the right pile when n is even and to
// the left when odd. A new chair grows in for 0.2 s before it can be taken. Takers (the player,
// assistants) remove the last ready chair and then that chair from whichever pile holds it.
//
// Chairs are made from `chairPrefab` (the model chair) under the parent of `rightChairStackRef`,
// with its world rotation; a pile's next chair stands one step above that pile's top chair (at
// the mark when the pile is empty), so a chair taken from the middle never leaves a place where
// two chairs would stand. Refused at load: a missing model or pile mark, a non-positive
// interval or `maxChair`.
class ChairBaseScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> chairStackList;       // ready; the last is the top
    std::vector<engine::Ref<engine::Entity>> leftChairStackList;   // bottom first
    std::vector<engine::Ref<engine::Entity>> rightChairStackList;  // bottom first
    engine::Ref<engine::Entity> leftChairStackRef;                 // bottom place of the left pile
    engine::Ref<engine::Entity> rightChairStackRef;                // bottom place of the right pile
    engine::TemplateRef chairPrefab;                               // the model chair
    float chairProducingInterval = 0.05f;
    int maxChair = 10;

    static void declareFields(engine::Fields<ChairBaseScript>& f);

    // Places the two first chairs, ready at once.
    void onStart() override;
    // Starts a production step whenever the gate is open and fewer than maxChair are ready.
    void onUpdate() override;

    // `count` chairs at once, ready, without animation; nothing for 0 or less.
    void CreateChair(int count);
    engine::Routine ChairCreatorCoroutine();

    // Removes a ready chair from the base's lists (the taker's side of a pick-up).
    void takeChair(const engine::Ref<engine::Entity>& chair);
    int totalChairCount() const { return totalChair; }

private:
    engine::Entity* copyChairModel();
    // Puts the chair on the pile its number chooses; counts it.
    void placeOnPile(engine::Entity& chair);

    int totalChair = 0;
    const float yDiff = 0.15f;
    bool chairCreatorControl = true;
};

}  // namespace venue
