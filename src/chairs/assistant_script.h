#pragma once

#include <vector>

#include "chairs/camera_facing.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace engine {
class Animator;
class Collider;
class Image;
class NavMeshAgent;
}  // namespace engine

namespace venue {

class CarrierChairBar;
class GameManager;
class WeddingTableScript;

// A hired assistant: walks the navigation mesh to the current chair base, fills its bar there
// (2 s), takes ready chairs one per 0.2 s until it carries `chairStackMaxCapacity`, then walks
// to the first slot group of the current wedding table with an empty slot and places chairs
// one per 0.15 s, group after group, until its stack is empty, and goes back to the base. It
// stands still while the current table's wedding runs. Chairs are taken and slots filled by the
// same rules as the player's: the base's last ready chair, the group's first empty slot, the
// slot taken from the start of the move.
//
// A carried chair destroyed by something else leaves the stack before its top is read. Without
// a wedding table (or a chair base) the assistant only walks to the base (or stands).
class AssistantScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> stackedChairList;  // bottom first; the last is the top
    engine::Ref<engine::Entity> chairFirstPosRef;               // bottom place of the carried stack
    int chairStackMaxCapacity = 0;
    engine::Ref<engine::Entity> playerCanvas;  // the overhead canvas: the bar and the full label
    engine::Ref<engine::Entity> chairFillBarBack;
    engine::Ref<engine::Image> charFillBarFiller;
    engine::Ref<engine::Entity> maxCapacityText;

    static void declareFields(engine::Fields<AssistantScript>& f);

    void onCreate() override;
    void onUpdate() override;
    void onContactStay(engine::Collider& other) override;
    void onContactExit(engine::Collider& other) override;

    // The first group of the current table (its own entity active) with an empty slot.
    engine::Entity* FindEmptyChairSlot() const;
    engine::Routine CollectChairCoroutine(engine::Ref<engine::Entity> collectingChair);
    engine::Routine PlaceChairToSlotCoroutine(engine::Ref<engine::Entity> targetSlotGroup);

    // On its way: its agent moves it (for reports; the animation follows the table above).
    bool isWalking() const;

private:
    static constexpr float kChairStep = 0.15f;
    static constexpr float kCollectTime = 0.2f;
    static constexpr float kPlaceTime = 0.15f;
    static constexpr float kBarFillPerSecond = 0.5f;
    static constexpr float kAtBase = 0.5f;
    static constexpr float kMoving = 0.1f;  // m/s below which it stands

    WeddingTableScript* table() const;
    void decideMovement();
    void goToBase(bool resume);
    void atChairBase(engine::Entity& base);
    // The overhead canvas's bar and label, over the four references above.
    CarrierChairBar chairBar() const;
    void setWalk(bool walk, bool transportWalk);
    // Forgets carried chairs that no longer exist; an emptied stack is no longer full.
    void dropDestroyedChairs();

    engine::Ref<GameManager> gameManScr;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavMeshAgent> agent;
    const float chairDiffY = kChairStep;  // not read: the stack's step is fixed
    bool isCapacityFull = false;
    bool chairCollectionControl = true;
    bool chairToSlotGroupControl = true;
    float charFillBarValue = 0;
    bool isChairCollectionActive = false;
    CameraFacing barFacing_;
};

}  // namespace venue
