#pragma once

#include <vector>

#include "chairs/camera_facing.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace engine {
class Entity;
class Image;
}  // namespace engine

namespace venue {

class CarrierChairBar;
class GameManager;
class MoneyAreaScript;

// The carrying logic of the player character: restores the saved player at start, routes the
// character's contacts by the other volume's tag, keeps the carried money stack and pays carried
// money into pay spots.
class PlayerScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> stackedMoneyList;  // bottom (first carried) first
    int moneyValue = 0;  // copy of the money total; what the player record stores
    engine::Ref<engine::Entity> moneyFirstPosRef;  // anchor of the money stack
    float moneyDiffY = 0.075f;
    int moneyStackMaxCapacityY = 15;
    std::vector<engine::Ref<engine::Entity>> stackedChairList;  // bottom first
    int chairStackMaxCapacity = 5;
    float collectMoneyDelay = 0.05f;
    float dropMoneyDelay = 0.05f;
    engine::Ref<engine::Entity> playerCanvas;      // the character's overhead canvas
    engine::Ref<engine::Entity> chairFillBarBack;  // background of the chair-base bar
    engine::Ref<engine::Image> charFillBarFiller;  // the filling part of the chair-base bar
    engine::Ref<engine::Entity> maxCapacityText;   // shown when the chair stack is full
    // The chair stack (refused at load: a fill time or delay that is not above 0).
    engine::Ref<engine::Entity> chairFirstPosRef;  // anchor of the chair stack
    float collectChairDelay = 0.2f;                // pick-up time of one chair
    float dropChairDelay = 0.15f;                  // placing time of one chair
    float charFillBarFillingTime = 2.0f;           // seconds at the chair base that fill the bar

    // Seconds of contact left before paying starts; pay spots set it back to 1 after a reveal.
    float unlockableDelayTime = 1.0f;

    static void declareFields(engine::Fields<PlayerScript>& f);

    void onStart() override;
    // The overhead bar and label face the main camera.
    void onUpdate() override;
    void onContactStay(engine::Collider& other) override;
    void onContactExit(engine::Collider& other) override;
    void onQuit() override;

    // Most pieces a saved total rebuilds (money 10000): enough for any total reached in play,
    // few enough that a damaged or hostile record cannot stall the start or exhaust memory.
    static constexpr int kMaxRebuiltPieces = 1000;
    void LoadMoneyDataAndCreateMoneys();
    // A loose piece caught by the money taker.
    void TakePhysicalMoney(engine::Entity& col);
    // Sets the pause before paying into the next spot back to 1 s.
    void UnlockedAnUnlockable() { unlockableDelayTime = 1.0f; }

    // Shrinks every carried chair away from the top, one every 0.1 s (a wedding started). A
    // routine for the game manager to run; chairs go by handle and leave the stack by identity,
    // so a placement running meanwhile neither loses nor doubles one.
    engine::Routine DestroyStackedChairs();
    void UpgradeChairCapacity();
    // Where the chair joining a stack of n carried chairs lands, under the anchor's parent.
    engine::Vec3 chairStackPosition(int n) const;

private:
    void computeMoneyCursor();
    void collectFromMoneyArea(engine::Entity& area);
    void payIntoUnlockable(engine::Entity& sign);
    // The three landing tweens of a carried piece; the money total rises when it lands (and the
    // tutorial pile's stored count, if it came from there, falls).
    void flyToStack(engine::Entity& piece, float seconds,
                    engine::Ref<MoneyAreaScript> tutorialPile = nullptr);
    void noteInFlight(engine::Entity& piece);
    engine::Routine CollectMoneyCoroutine(engine::Ref<engine::Entity> collectingMoney,
                                          engine::Ref<MoneyAreaScript> tutorialPile);
    engine::Routine UnlockWithMoneyCoroutine(engine::Ref<engine::Entity> targetUnlockable);
    // The chair base's bar, then the pick-up.
    void atChairBase(engine::Entity& base);
    // The overhead canvas's bar and label, over the four references above.
    CarrierChairBar chairBar() const;
    void setAnimatorBool(const char* name, bool value);
    engine::Routine CollectChairCoroutine(engine::Ref<engine::Entity> collectingChair);
    engine::Routine PlaceChairToSlotCoroutine(engine::Ref<engine::Entity> targetSlotGroup);
    void removeCarriedChair(const engine::Ref<engine::Entity>& chair);

    engine::Ref<GameManager> gameManScr;
    const float moneyDiffZ = -0.15f;
    engine::Vec3 moneyStackCursor;
    bool moneyCollectionControl = true;
    bool moneyToUnlockedAreaControl = true;
    bool chairCollectionControl = true;
    bool chairToSlotGroupControl = true;
    float charFillBarValue = 0;
    bool isChairCollectionActive = false;
    bool isTutorialArrowPassed = false;
    std::vector<engine::Ref<engine::Entity>> moneyInFlight_;  // collected or paid, not yet landed
    CameraFacing barFacing_;
};

}  // namespace venue
