#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/fields.h"

namespace venue {

class GameManager;

// A couple: one man and one woman in everyday clothes, drawn at random from the template's
// lists, who walk into the preparing room and there turn into the wedding pair. Refused at load:
// an empty man or woman list, or no wedding pair.
class CivilCoupleParentScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> menList;
    std::vector<engine::Ref<engine::Entity>> womenList;
    engine::Ref<engine::Entity> groomBrideParent;  // the pair; children 0 and 1 are the figures

    static void declareFields(engine::Fields<CivilCoupleParentScript>& f);

    // Chooses the models.
    void onCreate() override;
    // Walks to the target in 3.75 s, then turns into the wedding pair.
    void SetTarget(engine::Ref<engine::Entity> target);
    // Ends the walk in at once, arrived (nothing when it has arrived already).
    void finishArrival();
    bool hasArrived() const { return arrived_; }
    // The bool "walk" of both wedding figures.
    void setPairWalking(bool walking);

private:
    void arrive();
    void setWalking(bool walking);

    engine::Ref<GameManager> gameManScr;
    engine::Ref<engine::Entity> currentMan;
    engine::Ref<engine::Entity> currentWoman;
    engine::Ref<engine::Entity> target_;
    bool arrived_ = false;
};

}  // namespace venue
