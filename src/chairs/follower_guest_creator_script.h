#pragma once

#include <vector>

#include "core/references_set.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace venue {

// Creates follower guests in groups of five at waiting places: one group at the start, the next
// as soon as every guest of the last one has sat down. Guests are copies of a template drawn at
// random; a new guest takes the waiting place whose index is the number of unseated guests.
//
// Two groups can be under way at once (a guest of a group still being created may already sit
// down); a guest whose place would lie past the last waiting place is not created. Refused at
// load: no templates, fewer than five waiting places, or an entry of either left unset.
class FollowerGuestCreatorScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> followerGuestList;  // created, not yet seated
    std::vector<engine::TemplateRef> followerGuestPrefabs;
    std::vector<engine::Ref<engine::Entity>> guestWaitingPosRefs;

    static constexpr int kGroupSize = 5;

    static void declareFields(engine::Fields<FollowerGuestCreatorScript>& f);

    void onStart() override;

    // A new group of five when no guest is waiting or following; otherwise nothing.
    void CreateNewGuestFollowerGroup();
    engine::Routine CreateFollowerGuestGroup(int count);
    // A guest that has sat down leaves the list.
    void removeSeatedGuest(const engine::Entity& guest);

    engine::Status checkReferences() const;

    // Groups started in this run.
    int groupCount() const { return groupsStarted; }

private:
    [[maybe_unused]] const int maxFollowerGuestCapacity = kGroupSize;  // the group size is fixed
    const float creationDelay = 0.05f;
    int groupsStarted = 0;
};

}  // namespace venue
