// The follower guest creator: groups of five at the waiting places, on its own timing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apps/venue/scene_wiring.h"
#include "chairs/follower_guest_creator_script.h"
#include "engine/core/entity_template.h"
#include "engine/core/scene.h"
#include "tests/support/frame_length.h"

namespace venue {
namespace {

using engine::testing::kFrame;

// A creator with `places` waiting places along x and three guest models.
struct CreatorFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the scene takes the platform by
    // reference, and creator refers to a component the scene owns, so neither may move above what
    // it depends on.
    engine::Platform platform;
    engine::Scene scene{platform};
    FollowerGuestCreatorScript& creator =
        scene.createEntity("FollowerGuestCreator").addComponent<FollowerGuestCreatorScript>();
    // Raw pointers to the same places the creator holds as refs, so the tests can compare
    // positions by index.
    std::vector<engine::Entity*> places;

    // Must run before scene.start(), because the first guest is already made during start and
    // needs a model and a place by then.
    void build(int placeCount) {
        // A fixed seed makes the random model draws repeat from run to run, so the check that more
        // than one model turns up cannot fail by chance.
        platform.random.setSeed(5);
        // The lambda copies the pointer, not the text. That holds after the loop because string
        // literals live for the whole program.
        for (const char* model : {"GuestA", "GuestB", "GuestC"})
            creator.followerGuestPrefabs.push_back(std::make_shared<engine::FunctionTemplate>(
                model, [model](engine::Scene& s, engine::Entity* parent) -> engine::Entity& {
                    return s.createEntity(model, parent);
                }));
        for (int i = 0; i < placeCount; ++i) {
            engine::Entity& place = scene.createEntity("Place" + std::to_string(i));
            // Places stand one unit apart, far more than the 1e-4 tolerance in guestsAt, so a
            // guest is never counted at two of them. The half turn below differs from the default
            // rotation, so a guest that did not take its place's rotation would show.
            place.setPosition({static_cast<float>(i), 0, 4});
            place.setEulerAngles({0, 180, 0});
            places.push_back(&place);
            creator.guestWaitingPosRefs.emplace_back(place);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.update(kFrame);
    }
    // Seats every listed guest, as guests sitting down do.
    void seatAll() {
        // Loops over a copy, since removeSeatedGuest takes the guest out of the list being walked.
        const auto guests = creator.followerGuestList;
        for (const auto& g : guests) creator.removeSeatedGuest(*g);
    }
    // Counts by position alone, so it finds guests whatever their order in the list, and gives 2
    // when two guests share a place.
    int guestsAt(size_t place) const {
        int n = 0;
        for (const auto& g : creator.followerGuestList)
            n += engine::distance(g->position(), places[place]->position()) < 1e-4f ? 1 : 0;
        return n;
    }
};

// A journal of the first group: one guest at once, then one every 0.05 s (three frames), each
// at the next place with its rotation, from one of the models.
TEST_F(CreatorFixture, TheFirstGroupArrivesOneGuestEveryFiftiethOfASecond) {
    build(6);
    scene.start();
    // The first entry is read before any update: the guest that comes with start itself.
    std::vector<size_t> counts{creator.followerGuestList.size()};
    // Four steps bring the count from 1 to 5 (12 frames). The last two steps find it still 5,
    // which shows that the group stops by itself although a sixth place is free.
    for (int step = 0; step < 6; ++step) {
        frames(3);
        counts.push_back(creator.followerGuestList.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 4, 5, 5, 5}));
    const std::set<std::string> models{"GuestA", "GuestB", "GuestC"};
    // The list keeps the order of arrival, so guest i is compared with place i. Positions must
    // match exactly, while rotations get a small tolerance for rounding.
    for (size_t i = 0; i < 5; ++i) {
        const engine::Entity& guest = *creator.followerGuestList[i];
        EXPECT_EQ(engine::distance(guest.position(), places[i]->position()), 0) << i;
        EXPECT_LT(engine::angleBetween(guest.rotation(), places[i]->rotation()), 1e-3f);
        EXPECT_EQ(guest.parent(), nullptr);
        EXPECT_TRUE(models.count(guest.name())) << guest.name();
    }
    EXPECT_EQ(guestsAt(5), 0) << "the sixth place stays free";
}

TEST_F(CreatorFixture, ANewGroupStartsOnlyWhenTheLastGuestIsSeated) {
    build(5);
    scene.start();
    // 30 frames are half a second, well beyond the 12 that a full group takes.
    frames(30);
    ASSERT_EQ(creator.followerGuestList.size(), 5u);
    std::set<std::string> drawn;
    // Each round starts with a full group standing and ends with the next one standing, so the
    // names of six groups, 30 draws, are collected.
    for (int group = 0; group < 6; ++group) {
        for (const auto& g : creator.followerGuestList) drawn.insert(g->name());
        // Four of five seated: nobody new comes.
        const auto last = creator.followerGuestList.back();
        // Runs four times and takes index 0 each time, because the list closes up after a removal.
        // The guest saved in last came from the back, so it is the one left.
        for (size_t i = 0; i + 1 < 5; ++i) creator.removeSeatedGuest(*creator.followerGuestList[0]);
        // Asks for a group while one guest still waits. The request must have no effect, neither
        // now nor during the next 30 frames.
        creator.CreateNewGuestFollowerGroup();
        frames(30);
        ASSERT_EQ(creator.followerGuestList.size(), 1u);
        // The fifth: the next group of five, from place 0 again.
        creator.removeSeatedGuest(*last);
        creator.CreateNewGuestFollowerGroup();
        EXPECT_EQ(creator.followerGuestList.size(), 1u) << "the first of the group at once";
        frames(30);
        ASSERT_EQ(creator.followerGuestList.size(), 5u);
        for (size_t place = 0; place < 5; ++place) EXPECT_EQ(guestsAt(place), 1) << place;
    }
    EXPECT_GT(drawn.size(), 1u) << "models are drawn at random";
    // The six requests made with a guest still waiting are not counted; if they were, this would
    // be 13.
    EXPECT_EQ(creator.groupCount(), 7) << "the first and six more";
}

// A guest of a group still being created sits down at once: the next group starts while the
// first is under way, and the two together would count past the last waiting place. No guest
// is made there; nobody stands outside the places.
TEST_F(CreatorFixture, OverlappingGroupsCreateNoGuestPastTheLastPlace) {
    // Exactly as many places as a group has guests, so one guest too many would have no place to
    // stand at.
    build(5);
    scene.start();
    // A group needs 12 frames but each round lasts only one, so the new groups start while earlier
    // ones are still adding guests.
    for (int round = 0; round < 4; ++round) {
        seatAll();
        creator.CreateNewGuestFollowerGroup();
        frames(1);
    }
    // Checked after every frame, not just at the end, so that even a brief sixth guest is caught.
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        ASSERT_LE(creator.followerGuestList.size(), 5u);
    }
    int placed = 0;
    // A guest standing elsewhere would make the sum smaller than the list. Two guests at one place
    // both count, so this does not prove one guest per place.
    for (size_t place = 0; place < 5; ++place) placed += guestsAt(place);
    EXPECT_EQ(placed, static_cast<int>(creator.followerGuestList.size()))
        << "every guest at a waiting place";
}

TEST(FollowerGuestCreatorWiring, EmptyOrShortListsAreRefused) {
    struct Case {
        const char* what;
        int models, places;
        // These flags leave the last item of their list unset, which is why the messages name item
        // 1 of two models and item 4 of five places.
        bool unsetModel, unsetPlace;
        const char* message;
    };
    // Each row spoils one list and leaves the other valid, so the error can only come from the
    // list it names.
    const Case cases[] = {
        {"no models", 0, 5, false, false, "field \"followerGuestPrefabs\": is empty"},
        {"no places", 1, 0, false, false, "field \"guestWaitingPosRefs\": holds 0 places"},
        {"four places", 1, 4, false, false, "field \"guestWaitingPosRefs\": holds 4 places"},
        {"an unset model", 2, 5, true, false, "field \"followerGuestPrefabs\": item 1 is not set"},
        {"an unset place", 1, 5, false, true, "field \"guestWaitingPosRefs\": item 4 is not set"},
    };
    for (const Case& c : cases) {
        engine::Platform platform;
        engine::Scene scene(platform);
        auto& creator =
            scene.createEntity("FollowerGuestCreator").addComponent<FollowerGuestCreatorScript>();
        for (int i = 0; i < c.models; ++i)
            creator.followerGuestPrefabs.push_back(
                c.unsetModel && i == c.models - 1
                    ? nullptr
                    : std::make_shared<engine::FunctionTemplate>(
                          "g", [](engine::Scene& s, engine::Entity* p) -> engine::Entity& {
                              return s.createEntity("Guest", p);
                          }));
        for (int i = 0; i < c.places; ++i)
            creator.guestWaitingPosRefs.push_back(
                c.unsetPlace && i == c.places - 1
                    ? engine::Ref<engine::Entity>()
                    : engine::Ref<engine::Entity>(scene.createEntity("Place")));
        // The scene is checked without being started. The file name passed here is only used as
        // the start of the message.
        const engine::Status r = SceneWiring::check(scene, "followers.json");
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.message().find("followers.json: entity \"FollowerGuestCreator\", component "
                                   "FollowerGuestCreatorScript, " +
                                   std::string(c.message)),
                  std::string::npos)
            << c.what << ": " << r.message();
    }
}

}  // namespace
}  // namespace venue
