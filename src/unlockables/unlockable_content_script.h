#pragma once

#include "core/references_set.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace engine {
class Canvas;
class FocusCamera;
class Image;
class Material;
class Text;
}  // namespace engine

namespace venue {

class GameManager;

// A pay spot: a sign with the remaining price and a fill bar. Every piece paid lowers the price
// by one money value and is saved at once; at exactly 0 the spot unlocks by its kind, the first
// of these flags that is set: isCapacityUpgrade and isHiringAssistant hand over to the chain
// above the spot, isGroundTextureChanger changes the floor's material, isWeddingTableUpgrade
// swaps the table for its upgraded model; otherwise the spot is plain and reveals its content.
//
// The record (price, full price, revealed flag) is restored once, in the first creation step, so
// that a spot that reads another at its second step (a revealing spot its decorative spot, a
// chain its steps) sees the restored values; Restore() may be called earlier and is a no-op
// after the first call. Floor-texture and table-upgrade spots restore like the others (a part
// payment too); one restored as paid hides its sign and has its effect at start, at once, with
// no animation and no camera move: the upgraded table stands in place of the old one, and the
// floor is laid with the material of the floor spot paid last (the preference key
// floorSpotPaidLast; without the key, every paid floor spot lays its own as it starts).
//
// A spot that names a decorative spot in decorativeToFocus reveals it at creation, once in the
// decorative spot's life (saved in the decorative spot's record), with its focus camera raised
// to 15 from 0.75 s to 2 s. A decorative spot not revealed yet takes no payment.
class UnlockableContentScript : public engine::Component {
public:
    enum class Kind { Plain, Capacity, Hiring, GroundTexture, TableUpgrade };

    int price = 0;      // remaining price; 0 means unlocked
    int priceTemp = 0;  // the full price
    int unlockableId = 0;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Canvas> canvas;  // the sign; its entity holds the "Unlockable" trigger
    engine::Ref<engine::Image> fillerImage;
    engine::Ref<engine::Entity> unlockedContent;          // what a plain spot reveals
    engine::Ref<engine::Entity> decorativeToFocus;        // a decorative spot revealed at creation
    engine::Ref<engine::FocusCamera> decorativeFocusCam;  // frames this spot when it is revealed
    engine::Ref<engine::Text> capacityLevelText;          // a capacity step: the carried capacity
    bool isTutorialUnlockable = false;                    // unlocking moves the tutorial on, once
    bool isCapacityUpgrade = false;
    bool isHiringAssistant = false;
    bool isDecorative = false;            // itself decorative: reveals no other spot
    bool isDecorativeUnlockable = false;  // revealed and payable; saved in the record
    bool isGroundTextureChanger = false;
    engine::Ref<engine::Material> groundMat;
    bool isWeddingTableUpgrade = false;
    engine::Ref<engine::Entity> table_1;  // the table before the upgrade
    engine::Ref<engine::Entity> table_2;  // the upgraded table, inactive in the scene
    engine::Ref<engine::FocusCamera> vcamForWeddingTableUpgrade;

    static void declareFields(engine::Fields<UnlockableContentScript>& f);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // One payment, when a money piece has arrived at the sign.
    void PayToUnlock();
    void SaveUnlockableData();
    // Restores the record once; later calls change nothing.
    void restore();

    // The unlock effects.
    engine::Routine OpenDecorativeWithCamMove();
    void ChangeGroundTexture(engine::Ref<engine::Material> next);
    // A restored paid floor or table spot's effect, as it stands once the animation is over.
    void applyPaidEffectAtOnce();
    engine::Routine WeddingTableUpgrade();

    Kind kind() const;
    bool isUnlocked() const { return price == 0; }
    // Whether a payment may be sent now: a price left, and for a decorative spot, revealed.
    bool takesPayment() const;
    // A reference this spot's kind needs that the scene leaves unset (checked before play).
    engine::Status checkReferences() const;
    // The sign's entity, or null without a sign.
    engine::Entity* signEntity() const;

private:
    float paidFraction() const;
    void revealDecorative();
    void unlockByKind();
    void revealContent();
    // The sign shrinks away and `then` runs; its trigger stays.
    void shrinkSign(std::function<void()> then);

    engine::Ref<GameManager> gameManScr;
    bool restored_ = false;
};

}  // namespace venue
