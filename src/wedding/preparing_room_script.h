#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace engine {
class Text;
}

namespace venue {

class GameManager;
class WeddingTableScript;

// Produces the couples that get married, one at a time: whenever it counts none it creates one,
// which walks in and turns into the wedding pair. A started wedding walks the pair to its table
// (from the room, or from the table's church marker in the church variant) and starts the
// ceremony on arrival; after it the table has the couple cleared, and 0.65 s later the next one
// is made.
//
// A couple still walking in when its wedding starts finishes its arrival at once, then walks on;
// the church variant takes every marker from the table the wedding was started for.
class PreparingRoomScript : public engine::Component {
public:
    engine::Ref<engine::Text> capacityText;           // "arrived/capacity", e.g. 0/1
    engine::Ref<engine::Entity> roomDestination;      // where a new couple walks to
    engine::Ref<engine::Entity> preparingRoomCamera;  // a focus camera
    engine::Ref<engine::Entity> currentCivilCouple;   // code: the couple in play
    engine::Ref<engine::Entity> doorLeft, doorRight;
    engine::Ref<engine::Entity> confettis, feathers;

    // Read and clamped by the table's offer; nothing else changes the capacity.
    int coupleCapacityMax = 1;
    int coupleCapacity = 0;         // created and not yet cleared
    int coupleCapacityForText = 0;  // arrived

    static void declareFields(engine::Fields<PreparingRoomScript>& f);

    void onStart() override;
    // The label, then a new couple if none is counted.
    void onUpdate() override;

    bool isCapacityFull();
    void IncreaseCoupleCapacityForText() { ++coupleCapacityForText; }
    // A couple is there and not being cleared: what a wedding's start needs.
    bool hasCoupleToMarry() const;
    void StartWalkingForGroomAndBride(engine::Ref<engine::Entity> targetWeddingTable);
    void CleanForNewWedding();

private:
    void CreateCivilCouple();
    void moveDoors(float sign);
    void showEffects(bool shown);
    void setCameraPriority(int priority);
    engine::Routine walkToTableCoroutine(engine::Ref<WeddingTableScript> table, bool church);
    engine::Routine cleanCoroutine();

    engine::Ref<GameManager> gameManScr;
    bool clearing_ = false;
};

}  // namespace venue
