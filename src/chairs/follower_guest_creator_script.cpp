/*
 * Creates groups of follower guests and tracks the unseated ones in followerGuestList. That list
 * drives everything: its length picks the next waiting place, and its being empty is the condition
 * for another group. A guest that sits down must therefore be removed before a new group is asked
 * for.
 */
#include "chairs/follower_guest_creator_script.h"

#include <algorithm>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/entity_template.h"
#include "engine/core/scene.h"

namespace venue {

void FollowerGuestCreatorScript::declareFields(engine::Fields<FollowerGuestCreatorScript>& f) {
    f.add("followerGuestPrefabs", &FollowerGuestCreatorScript::followerGuestPrefabs)
        .add("guestWaitingPosRefs", &FollowerGuestCreatorScript::guestWaitingPosRefs);
}

void FollowerGuestCreatorScript::onStart() {
    startRoutine(CreateFollowerGuestGroup(kGroupSize));
}

void FollowerGuestCreatorScript::CreateNewGuestFollowerGroup() {
    if (followerGuestList.empty()) startRoutine(CreateFollowerGuestGroup(kGroupSize));
}

engine::Routine FollowerGuestCreatorScript::CreateFollowerGuestGroup(int count) {
    // Counted when the routine begins, whether or not all its guests get created.
    ++groupsStarted;
    for (int i = 0; i < count; ++i) {
        engine::Random& random = scene().platform().random;
        const int pick = random.range(0, static_cast<int>(followerGuestPrefabs.size()));
        // The place follows the list's present length, not i: if one of three guests has already
        // sat down, the fourth gets place 2.
        const size_t place = followerGuestList.size();
        // A failed test uses up this turn of the loop, so the group ends up smaller.
        if (place < guestWaitingPosRefs.size() && guestWaitingPosRefs[place] &&
            pick < static_cast<int>(followerGuestPrefabs.size()) && followerGuestPrefabs[pick]) {
            const engine::Entity& at = *guestWaitingPosRefs[place];
            followerGuestList.emplace_back(
                scene().instantiate(*followerGuestPrefabs[pick], at.position(), at.rotation()));
        }
        co_await engine::wait(creationDelay);
    }
}

void FollowerGuestCreatorScript::removeSeatedGuest(const engine::Entity& guest) {
    // Destroyed guests are dropped too; left in, they would keep the list from ever being empty
    // and block the next group.
    followerGuestList.erase(std::remove_if(followerGuestList.begin(), followerGuestList.end(),
                                           [&guest](const engine::Ref<engine::Entity>& g) {
                                               return !g || g.get() == &guest;
                                           }),
                            followerGuestList.end());
}

engine::Status FollowerGuestCreatorScript::checkReferences() const {
    if (followerGuestPrefabs.empty())
        return fieldFault("followerGuestPrefabs", "is empty (guests are copies of these)");
    // More places than the group size are accepted.
    if (guestWaitingPosRefs.size() < static_cast<size_t>(kGroupSize))
        return fieldFault("guestWaitingPosRefs", "holds " +
                                                     std::to_string(guestWaitingPosRefs.size()) +
                                                     " places; a group of " +
                                                     std::to_string(kGroupSize) + " needs as many");
    if (engine::Status set = allSet(followerGuestPrefabs, "followerGuestPrefabs"); !set) return set;
    return allSet(guestWaitingPosRefs, "guestWaitingPosRefs");
}

}  // namespace venue
