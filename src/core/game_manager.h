#pragma once

#include <vector>

#include "core/field_fault.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace engine {
class Joystick;
class Text;
}  // namespace engine

namespace venue {

class PlayerScript;
class TutorialManager;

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

    static void declareFields(engine::Fields<GameManager>& f);

    // The movement step.
    void onUpdate() override;

    // atan2(vec1.z - vec2.z, vec1.x - vec2.x) in degrees; only x and z count.
    static float AngleInDeg(engine::Vec3 vec1, engine::Vec3 vec2);
    void AddMoney();
    void PayMoney();
    int GetTotalMoney() const { return totalMoney; }

    PlayerScript* playerScript() const;
    // What a floor-texture spot needs of the floor pieces while the floor variant is on: at
    // least one, each set and drawn by a renderer (checked before play).
    MaybeFieldFault MissingFloorPiece() const;

private:
    // Sets the money total, mirrors it into the player and saves the player record.
    void ChangeMoney(int total);
    void Idle(PlayerScript& script);
    void Move(PlayerScript& script, float h, float v);
};

// The game manager of the scene that `from` belongs to: the component on the entity named
// "GameManager", as every game component finds it at creation.
GameManager* FindGameManager(const engine::Component& from);

}  // namespace venue
