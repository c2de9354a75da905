#pragma once

#include "chairs/camera_facing.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace engine {
class Image;
}

namespace venue {

class GameManager;

// On every chair, wherever it is. Once the chair has landed in a slot its wait bar fills in two
// seconds and then a guest, drawn at random from GameManager.guestPrefabList, sits on it (not in
// the follower-guest variant). During the ceremony the guest claps and falls and the chair
// breaks; at the wedding's finish the chair pops out one loose money piece and shrinks away.
class ChairScript : public engine::Component {
public:
    engine::Ref<engine::Entity> guestRef;     // the seated guest's place, inside the chair
    bool isPlacedToChairSlot = false;         // set when the placement movement ends
    engine::Ref<engine::Entity> chairMesh;    // the intact model
    engine::Ref<engine::Entity> chairDetach;  // the broken model; its children are the pieces
    engine::Ref<engine::Entity> chairCanvas;  // the wait bar's canvas
    // Shown once the chair has landed in its slot, for the effects that mark the landing (a
    // knock, a puff of dust); optional, and nothing of the game reads it.
    engine::Ref<engine::Entity> landedMark;
    // Shown when the chair seats its guest, likewise (a follower guest sitting down is not it).
    engine::Ref<engine::Entity> seatedMark;
    engine::Ref<engine::Image> chairFillBarFiller;
    bool isFollowerGuestSeated = false;

    static void declareFields(engine::Fields<ChairScript>& f);

    // Finds the game manager and hides the broken model.
    void onCreate() override;
    // The wait bar, then the guest.
    void onUpdate() override;

    // The clap, fall and break, for the caller to start (a routine acting on this chair).
    engine::Routine GuestClap();
    // One money piece out, then the chair shrinks and is destroyed with its guest.
    void DestroyChair();

    engine::Entity* guest() const { return currentGuest.get(); }
    float guestFill() const { return chairGuestFillBar; }

private:
    void CreateGuest();
    void PaidMoney(int count);
    void faceCamera();

    engine::Ref<GameManager> gameManScr;
    engine::Ref<engine::Entity> currentGuest;
    float chairGuestFillBar = 0;
    CameraFacing canvasFacing_;
};

}  // namespace venue
