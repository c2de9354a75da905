#pragma once

#include <vector>

#include "core/references_set.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace engine {
class Joystick;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace venue {

class PlayerScript;
class PreparingRoomScript;
class TutorialManager;
class WeddingTableScript;

// The hub of the play scene, on the entity named "GameManager": moves the character by the
// joystick every frame, owns the money total and holds the scene-wide references.
class GameManager : public engine::Component {
public:
    bool isGameStarted = true;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::Entity> player;
    engine::Ref<engine::Text> totalMoneyText;
    int totalMoney = 0;
    engine::TemplateRef moneyPrefab;

    // The upgrade chains and the tutorial.
    engine::Ref<TutorialManager> tutorialManScr;      // runs while its entity is active
    engine::Ref<engine::Entity> capacityUpgradeArea;  // carries CapacityUpgradeParentScript
    engine::Ref<engine::Entity> hiringAssistantArea;  // carries HiringAssistantParentScript
    std::vector<engine::TemplateRef> assistantList;   // one template per hiring level
    std::vector<engine::Ref<engine::Entity>> groundPiecesList;  // floor pieces, each a renderer
    // Scene variants.
    bool cpiChairStack = false;
    bool cpiGroundTexture = false;
    bool cpiChurch = false;
    bool cpiFollowerGuests = false;
    engine::Ref<engine::Entity> followerGuestCreator;  // carries FollowerGuestCreatorScript
    // Chairs, couples and weddings.
    engine::Ref<PreparingRoomScript> preparingRoom;
    engine::Ref<engine::Entity> civilCoupleParentCretionPos;  // where couples are made
    engine::TemplateRef civilCoupleParentPrefab;
    std::vector<engine::TemplateRef> guestPrefabList;  // a landed chair seats one at random
    engine::Ref<engine::Entity> currentChairBase;
    engine::Ref<engine::Entity> currentWeddingTable;  // its wedding gates the start button
    // The start-wedding button: slides up to anchored Y 175 (open) and down to -100 (closed).
    engine::Ref<engine::RectTransform> startWeddingButton;
    engine::Ref<WeddingTableScript> activatedWeddingTable;  // code: the table whose button is open
    static constexpr float kButtonOpenY = 175.0f;
    static constexpr float kButtonClosedY = -100.0f;

    static void declareFields(engine::Fields<GameManager>& f);

    // The movement step.
    void onUpdate() override;

    // atan2(vec1.z - vec2.z, vec1.x - vec2.x) in degrees; only x and z count.
    static float AngleInDeg(engine::Vec3 vec1, engine::Vec3 vec2);
    void AddMoney();
    void PayMoney();
    int GetTotalMoney() const { return totalMoney; }

    PlayerScript* playerScript() const;

    // The start-wedding button. Open is asked by a table every frame its filled pad is stood on;
    // it does nothing while the button moves or is open, or while the current table's wedding
    // runs. The press starts the open table's wedding (a refused start only closes the button),
    // closes the button and shrinks away the chairs still carried.
    void OpenStartWeddingButton(engine::Entity& weddingTable);
    void CloseStartWeddingButton();
    void StartWeddingButton();
    // What a floor-texture spot needs of the floor pieces while the floor variant is on: at
    // least one, each set and drawn by a renderer (checked before play).
    engine::Status checkFloorPieces() const;

private:
    // Sets the money total, mirrors it into the player and saves the player record.
    void changeMoney(int total);
    void Idle(PlayerScript& script);
    void Move(PlayerScript& script, float h, float v);
};

// The game manager of the scene that `from` belongs to: the component on the entity named
// "GameManager", as every game component finds it at creation.
GameManager* findGameManager(const engine::Component& from);
// The same for a scene: null when it has no such entity or component.
GameManager* findGameManager(const engine::Scene& scene);

}  // namespace venue
