/*
 * Builds a small but complete wedding loop in its constructor and offers helpers that play it by
 * moving the player about. The templates are made first, then the chair base, the room, the table
 * and the button, and the game manager is given references to them. A test may still change fields
 * before start(). Helpers such as pickUp() and placeAll() put the player into a volume, let enough
 * time pass and step out again, and readyForWedding() strings them together. The raw pointers own
 * nothing and belong to the scene built here.
 */
#pragma once

#include <memory>
#include <vector>

#include "chairs/chair_base_script.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "engine/camera/focus_camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/game_fixture.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/civil_couple_parent_script.h"
#include "wedding/groom_and_bride_script.h"
#include "wedding/preparing_room_script.h"
#include "wedding/wedding_table_script.h"

namespace venue::testing {

// The chair and wedding loop on the smallest play scene: a chair base at (0, 0, 5), a wedding
// table at (0, 0, 10) with three slot groups of `kSlots` slots (the third under a pay spot) and
// its start pad, the preparing room with a couple template, guests and the start button. The
// player starts at the origin; `stand(at)` moves it into a volume.
struct VenueFixture : GameFixture {
    static constexpr int kSlots = 2;
    static constexpr engine::Vec3 kBase{0, 0, 5};
    // World positions, while the parts are placed relative to the table. Taking off the table's
    // (0, 0, 10) converts them: the first group sits at (-4, 0, 0) below it.
    static constexpr engine::Vec3 kGroup[3] = {{-4, 0, 10}, {4, 0, 10}, {0, 0, 14}};
    static constexpr engine::Vec3 kPad{0, 0, 7};
    // Outside the trigger volumes built here, so a player standing there neither takes nor places
    // chairs.
    static constexpr engine::Vec3 kAway{-8, 0, -8};

    std::shared_ptr<engine::FunctionTemplate> chairTemplate, guestTemplate, coupleTemplate;
    engine::Entity* chairAnchor = nullptr;
    ChairBaseScript* base = nullptr;
    WeddingTableScript* table = nullptr;
    std::vector<ChairSlotGroupScript*> groups;
    UnlockableContentScript* thirdSpot = nullptr;
    PreparingRoomScript* room = nullptr;
    engine::RectTransform* button = nullptr;
    engine::Entity* roomCamera = nullptr;
    MoneyAreaScript* tableMoney = nullptr;

    // Nothing is started here. start() is left to the test or to readyForWedding().
    VenueFixture() {
        makeTemplates();
        buildVenue();
    }

    // The centre is raised by half the height so that the box stands on the entity's origin: size
    // (2, 1, 2) reaches from 0 to 1 in y.
    static engine::BoxCollider& trigger(engine::Entity& e, engine::Vec3 size) {
        auto& c = e.addComponent<engine::BoxCollider>();
        c.isTrigger = true;
        c.size = size;
        c.center = {0, size.y / 2, 0};
        return c;
    }

    // The lambdas capture nothing and build into the scene they are handed when an instance is
    // made, so the templates hold no pointers into a scene.
    void makeTemplates() {
        chairTemplate = std::make_shared<engine::FunctionTemplate>(
            "chair", [](engine::Scene& s, engine::Entity* parent) -> engine::Entity& {
                engine::Entity& chair = s.createEntity("Chair", parent);
                auto& script = chair.addComponent<ChairScript>();
                engine::Entity& seat = s.createEntity("GuestRef", &chair);
                // The guest's seat is half a unit above the chair's origin.
                seat.setLocalPosition({0, 0.5f, 0});
                script.guestRef = engine::Ref<engine::Entity>(seat);
                engine::Entity& mesh = s.createEntity("Mesh", &chair);
                script.chairMesh = engine::Ref<engine::Entity>(mesh);
                engine::Entity& broken = s.createEntity("Detach", &chair);
                engine::Entity& piece = s.createEntity("Piece", &broken);
                // Without gravity the loose piece does not fall by itself while a test runs
                // frames.
                piece.addComponent<engine::Rigidbody>().useGravity = false;
                script.chairDetach = engine::Ref<engine::Entity>(broken);
                engine::Entity& canvas = s.createEntity("Canvas", &chair);
                s.createEntity("Back", &canvas);
                engine::Entity& fill = s.createEntity("Fill", &canvas);
                script.chairCanvas = engine::Ref<engine::Entity>(canvas);
                script.chairFillBarFiller =
                    engine::Ref<engine::Image>(fill.addComponent<engine::Image>());
                canvas.setActive(false);
                return chair;
            });
        guestTemplate = std::make_shared<engine::FunctionTemplate>(
            "guest", [](engine::Scene& s, engine::Entity* parent) -> engine::Entity& {
                engine::Entity& guest = s.createEntity("Guest", parent);
                guest.addComponent<engine::Animator>();
                return guest;
            });
        coupleTemplate = std::make_shared<engine::FunctionTemplate>(
            "couple", [](engine::Scene& s, engine::Entity* parent) -> engine::Entity& {
                engine::Entity& root = s.createEntity("Couple", parent);
                auto& couple = root.addComponent<CivilCoupleParentScript>();
                // Goes over pointers to the two lists, so men and women are filled by the same
                // code. Both get two models with just the first one active.
                for (auto* list : {&couple.menList, &couple.womenList})
                    for (int i = 0; i < 2; ++i) {
                        engine::Entity& model = s.createEntity("Model", &root);
                        model.addComponent<engine::Animator>();
                        model.setActive(i == 0);
                        list->emplace_back(model);
                    }
                engine::Entity& pair = s.createEntity("GroomBride", &root);
                // The pair shares a root with the single models but starts inactive.
                pair.setActive(false);
                auto& kiss = pair.addComponent<GroomAndBrideScript>();
                engine::Entity& bride = s.createEntity("Bride", &pair);
                engine::Entity& groom = s.createEntity("Groom", &pair);
                bride.addComponent<engine::Animator>();
                groom.addComponent<engine::Animator>();
                engine::Entity& brideKiss = s.createEntity("BrideKiss", &pair);
                // The kiss places lie 0.2 to either side of the pair's middle, so the two stand
                // 0.4 apart, with the bride turned by -90 degrees.
                brideKiss.setLocalPosition({0.2f, 0, 0});
                brideKiss.setLocalEulerAngles({0, -90, 0});
                engine::Entity& groomKiss = s.createEntity("GroomKiss", &pair);
                groomKiss.setLocalPosition({-0.2f, 0, 0});
                kiss.bride = engine::Ref<engine::Entity>(bride);
                kiss.groom = engine::Ref<engine::Entity>(groom);
                kiss.brideKissRef = engine::Ref<engine::Entity>(brideKiss);
                kiss.groomKissRef = engine::Ref<engine::Entity>(groomKiss);
                couple.groomBrideParent = engine::Ref<engine::Entity>(pair);
                return root;
            });
    }

    void buildVenue() {
        chairAnchor = &scene->createEntity("ChairFirstPos", stackRoot);
        // Sits slightly above and behind the stack root, which it moves with as a child.
        chairAnchor->setLocalPosition({0, 0.2f, -0.2f});
        playerScript->chairFirstPosRef = engine::Ref<engine::Entity>(chairAnchor);
        // The same template is listed twice, so the list has two entries but whichever is picked
        // gives the same kind of guest.
        gm->guestPrefabList = {guestTemplate, guestTemplate};
        gm->civilCoupleParentPrefab = coupleTemplate;

        engine::Entity& baseEntity = scene->createEntity("ChairBase");
        baseEntity.setTag("ChairBase");
        baseEntity.setPosition(kBase);
        trigger(baseEntity, {2, 1, 2});
        base = &baseEntity.addComponent<ChairBaseScript>();
        base->chairPrefab = chairTemplate;
        engine::Entity& left = scene->createEntity("LeftPile", &baseEntity);
        // The two piles stand half a unit to the left and right, both inside the base's volume of
        // 2 by 2.
        left.setLocalPosition({-0.5f, 0, 0});
        engine::Entity& right = scene->createEntity("RightPile", &baseEntity);
        right.setLocalPosition({0.5f, 0, 0});
        base->leftChairStackRef = engine::Ref<engine::Entity>(left);
        base->rightChairStackRef = engine::Ref<engine::Entity>(right);
        gm->currentChairBase = engine::Ref<engine::Entity>(baseEntity);

        // The room must come before the table, because buildTable() dereferences room to connect
        // the two.
        buildRoom();
        buildTable();
        buildButton();
    }

    void buildRoom() {
        engine::Entity& e = scene->createEntity("PreparingRoom");
        e.setPosition({10, 0, 0});
        room = &e.addComponent<PreparingRoomScript>();
        room->capacityText = engine::Ref<engine::Text>(
            scene->createEntity("Label", &e).addComponent<engine::Text>());
        engine::Entity& destination = scene->createEntity("Destination", &e);
        // Relative to the room at (10, 0, 0), so the destination is (10, 0, 1) in the world.
        destination.setLocalPosition({0, 0, 1});
        room->roomDestination = engine::Ref<engine::Entity>(destination);
        roomCamera = &scene->createEntity("RoomCamera", &e);
        roomCamera->addComponent<engine::FocusCamera>().setPriority(5);
        room->preparingRoomCamera = engine::Ref<engine::Entity>(roomCamera);
        // Writes through pointers to the two door members, giving both a door entity of their own.
        // The effects below are filled in the same way and start inactive.
        for (auto* door : {&room->doorLeft, &room->doorRight})
            *door = engine::Ref<engine::Entity>(scene->createEntity("Door", &e));
        for (auto* effect : {&room->confettis, &room->feathers}) {
            *effect = engine::Ref<engine::Entity>(scene->createEntity("Effect", &e));
            (*effect)->setActive(false);
        }
        engine::Entity& made = scene->createEntity("CoupleCreation");
        // This entity has no parent, so the position is a world one: couples are made 4 units from
        // the room and have to walk over.
        made.setPosition({14, 0, 0});
        gm->civilCoupleParentCretionPos = engine::Ref<engine::Entity>(made);
        gm->preparingRoom = engine::Ref<PreparingRoomScript>(room);
    }

    // The position is relative to the parent. Callers subtract the table's position from a world
    // constant, which works because the table is neither turned nor scaled.
    engine::Entity& marker(const char* name, engine::Entity& parent, engine::Vec3 at) {
        engine::Entity& e = scene->createEntity(name, &parent);
        e.setLocalPosition(at);
        return e;
    }

    void buildTable() {
        engine::Entity& e = scene->createEntity("WeddingTable");
        e.setPosition({0, 0, 10});
        table = &e.addComponent<WeddingTableScript>();
        table->connectedPreparingRoom = engine::Ref<engine::Entity>(room->entity());
        // With the table at z 10, the stand is at z 8 and the place at the table at z 9. The
        // church markers below come out at z 4 and z 6.
        table->groomAndBrideStandRef = engine::Ref<engine::Entity>(marker("Stand", e, {0, 0, -2}));
        table->groomAndBrideTableRef =
            engine::Ref<engine::Entity>(marker("AtTable", e, {0, 0, -1}));
        table->groomBrideRefForChurchy =
            engine::Ref<engine::Entity>(marker("Church", e, {0, 0, -6}));
        table->groomAndBrideStandRefForChurcy =
            engine::Ref<engine::Entity>(marker("ChurchStand", e, {0, 0, -4}));
        for (auto* c : {&table->confetti_1, &table->confetti_2}) {
            *c = engine::Ref<engine::Entity>(marker("Confetti", e, {}));
            (*c)->setActive(false);
        }
        engine::Entity& money = marker("TableMoney", e, {2, 0, -2});
        money.setTag("MoneyArea");
        trigger(money, {1, 1, 1});
        tableMoney = &money.addComponent<MoneyAreaScript>();
        tableMoney->isWeddingMoneyStack = true;
        // Four places for money in a row along x, at 0, 0.3, 0.6 and 0.9.
        for (int i = 0; i < 4; ++i)
            tableMoney->stackGroundRefList.emplace_back(
                marker("Ref", money, {0.3f * static_cast<float>(i), 0, 0}));
        // The money area starts inactive; tests reach its script through tableMoney.
        money.setActive(false);
        table->moneyAreaWeddingTable = engine::Ref<engine::Entity>(money);

        // kPad has z 7, so the pad is 3 units in front of the table in local terms.
        engine::Entity& pad = marker("StartPad", e, kPad - engine::Vec3{0, 0, 10});
        pad.setTag("WeddingStartButton");
        trigger(pad, {1, 1, 1});
        engine::Entity& canvas = marker("PadCanvas", e, {});
        // At scale zero the canvas is not visible at first, even though it is active.
        canvas.setLocalScale(engine::Vec3::zero());
        table->startWeddingCanvas = engine::Ref<engine::Entity>(canvas);
        table->startWeddigFillerImage =
            engine::Ref<engine::Image>(marker("PadFill", canvas, {}).addComponent<engine::Image>());

        for (int g = 0; g < 3; ++g) {
            engine::Entity* parent = &e;
            if (g == 2) {  // the third group lies under a pay spot
                engine::Entity& spot = marker("GroupSpot", e, kGroup[g] - engine::Vec3{0, 0, 10});
                thirdSpot = &spot.addComponent<UnlockableContentScript>();
                // At 10 per payment the spot opens after three. Its id 7 also names its record
                // file, so a test that adds another spot should use a different id.
                thirdSpot->price = 30;
                thirdSpot->unlockableId = 7;
                engine::Entity& sign = marker("Sign", spot, {});
                sign.setTag("Unlockable");
                trigger(sign, {1, 1, 1});
                parent = &spot;
            }
            // The third group hangs on the spot, which is already at kGroup[2], so its own offset
            // is zero. The sign's volume is at the same place, so stand(kGroup[2]) puts the player
            // in both.
            engine::Entity& ge = marker(
                "Group", *parent, g == 2 ? engine::Vec3{} : kGroup[g] - engine::Vec3{0, 0, 10});
            ge.setTag("ChairSlotGroup");
            trigger(ge, {1.5f, 1, 1.5f});
            auto& group = ge.addComponent<ChairSlotGroupScript>();
            if (g == 2) thirdSpot->unlockedContent = engine::Ref<engine::Entity>(ge);
            for (int s = 0; s < kSlots; ++s) {
                ChairSlot slot;
                // With two slots the chair poses are at x 0 and 0.7, half a unit forward and
                // turned by 180 degrees.
                slot.chairRef = engine::Ref<engine::Entity>(
                    marker("Pose", ge, {0.7f * static_cast<float>(s), 0, 0.5f}));
                slot.chairRef->setLocalEulerAngles({0, 180, 0});
                slot.emptySlotImage = engine::Ref<engine::Entity>(marker("Empty", ge, {}));
                group.chairSlotList.push_back(slot);
            }
            // Kept in the order of kGroup, so one index picks both a group's script and its
            // position.
            groups.push_back(&group);
            table->chairSlotGroupList.emplace_back(group);
        }
        gm->currentWeddingTable = engine::Ref<engine::Entity>(e);
    }

    void buildButton() {
        engine::Entity& e = scene->createEntity("StartWeddingButton");
        button = &e.addComponent<engine::RectTransform>();
        button->setAnchoredPosition({0, GameManager::kButtonClosedY});
        gm->startWeddingButton = engine::Ref<engine::RectTransform>(button);
    }

    // Moves the player at once, but frames have to run before the game reacts to the new place.
    void stand(engine::Vec3 at) { player->setPosition(at); }
    int carried() const { return static_cast<int>(playerScript->stackedChairList.size()); }
    int placed() const {
        int n = 0;
        // Counts the third group too, whether or not its spot is paid.
        for (auto* g : groups) n += g->filledCount();
        return n;
    }
    // Fills the bar and takes `n` more chairs, then walks away.
    void pickUp(int n) {
        const int capacity = playerScript->chairStackMaxCapacity;
        // Lowering or raising the limit to what is carried plus n makes the base stop after
        // exactly that many: with 1 carried, pickUp(2) sets it to 3.
        playerScript->chairStackMaxCapacity = carried() + n;
        stand(kBase);
        // The fixed 2.1 s cover the filling of the bar and each chair gets 0.25 s, so two chairs
        // take 2.6 s.
        seconds(2.1 + 0.25 * n);
        // The player leaves and two frames pass before the old limit returns; restored while still
        // in the volume, it could let further chairs be taken.
        stand(kAway);
        frames(2);
        playerScript->chairStackMaxCapacity = capacity;
    }
    void placeAll(int group = 0) {
        stand(kGroup[group]);
        // For two slots this is 0.9 s: 0.2 s for each chair and half a second for the last one to
        // land.
        seconds(0.2 * kSlots + 0.5);
        stand(kAway);
        frames(2);
    }
    // A couple counted and arrived, a chair landed: the pad shows; the press starts the wedding.
    void readyForWedding(int chairs = 2) {
        // Calls start() itself, so a test makes its changes to the scene before this helper and
        // does not call start() again.
        start();
        seconds(4);  // the couple walks in
        pickUp(chairs);
        // Uses the first group, whose two slots match the default of two chairs.
        placeAll();
    }
    // Calls the handler directly, without the player on the pad or the button in its open place.
    void press() { gm->StartWeddingButton(); }
    void openButton() {
        // Unlike pickUp() and placeAll(), this leaves the player where it is, standing on the pad.
        stand(kPad);
        seconds(0.8);
    }
};

}  // namespace venue::testing
