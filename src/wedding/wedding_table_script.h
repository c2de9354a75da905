#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace engine {
class Image;
}

namespace venue {

class ChairSlotGroupScript;
class GameManager;
class PreparingRoomScript;

// One wedding table: its chair slot groups, the start pad in front of it, the ceremony and the
// payment. A landed chair with a couple counted in the connected room shows the pad; filling the
// pad slides in the game manager's start button; the press starts the wedding, the couple walks
// over and the ceremony runs: kiss and confetti, guests clap and fall, ten pieces of pay into
// the table's money area, and every chair removed with one loose piece each. The first finished
// wedding reveals the third group's pay spot, opens both upgrade chains and stores
// "firstWeddingFinished".
//
// A start is refused while this table's wedding runs and unless the room has a couple that is
// not being cleared, so no wedding runs without its couple and none is left active for ever. A
// landed chair that found no couple is offered again as soon as one is counted. Refused at
// load: fewer than three groups, or a room without its PreparingRoomScript.
class WeddingTableScript : public engine::Component {
public:
    std::vector<engine::Ref<ChairSlotGroupScript>> chairSlotGroupList;
    engine::Ref<engine::Entity> connectedPreparingRoom;
    engine::Ref<engine::Entity> groomAndBrideStandRef;
    engine::Ref<engine::Entity> groomAndBrideTableRef;  // a direct child of the table
    engine::Ref<engine::Entity> confetti_1;
    engine::Ref<engine::Entity> confetti_2;
    engine::Ref<engine::Entity> moneyAreaWeddingTable;  // a direct child of the table
    engine::Ref<engine::Entity> startWeddingCanvas;
    engine::Ref<engine::Image> startWeddigFillerImage;
    float startWeddigFillerValue = 0;
    bool isWeddingActive = false;
    engine::Ref<engine::Entity> groomBrideRefForChurchy;
    engine::Ref<engine::Entity> groomAndBrideStandRefForChurcy;

    // The group whose pay spot stays hidden until the first wedding.
    static constexpr size_t kHiddenGroup = 2;

    static void declareFields(engine::Fields<WeddingTableScript>& f);

    // Hides the pad and, before the first wedding, the third group's pay spot.
    void onStart() override;
    // Offers the wedding again when a couple is counted while a landed chair waits.
    void onUpdate() override;

    void StayOnWeddingButton();
    void ExitWeddingButton();
    // The offer, when a chair has landed in one of the table's slots.
    void OpenStartWeddingButton();
    // False, and nothing happens, when the start is refused.
    bool StartWedding();
    // The ceremony, for the room to start when the couple has arrived.
    engine::Routine GetMarried();
    // Reveals the pay spots of all groups.
    void OpenChairSlotGroupTrigger();

    bool weddingStarted() const { return isWeddingStarted; }
    // Weddings this table started and finished since the scene began.
    int weddingsStarted() const { return started_; }
    int weddingsFinished() const { return finished_; }
    PreparingRoomScript* room() const;
    // The pay spot that is the group's direct parent, if any.
    static engine::Entity* paySpotOf(const ChairSlotGroupScript* group);

private:
    engine::Routine GetPaymentFromCoupleAndGuests();
    engine::Routine FinishWedding();
    void showConfetti(bool shown);
    bool hasLandedChair() const;
    void revealPaySpot(size_t group);

    engine::Ref<GameManager> gameManScr;
    bool isWeddingStarted = false;
    int started_ = 0, finished_ = 0;
};

}  // namespace venue
