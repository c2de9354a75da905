// The venue at scale, each as a ratio measured within one run (so the machine's speed cancels
// out), reported as counters:
// - a venue frame with the player walking, five hired assistants and full tables, against the
//   floor that the libraries set for any frame: one physics step, one crowd update, one record
//   write (frames are stepped as the executable steps them, observers included);
// - that frame with ten times the chairs, their seated guests and the loose money pieces,
//   against the venue's usual count of each;
// - the autoplay bot's game seconds per wall second, from a fresh start to completion, played
//   through the runners' own frame step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "apps/venue/frame_step.h"
#include "apps/venue/progress_tracker.h"
#include "bench/bench_clock.h"
#include "bench/bench_venue.h"
#include "chairs/chair_base_script.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "engine/core/entity_template.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/content_library.h"
#include "persistence/save_system_game_data.h"
#include "player/player_script.h"
#include "unlockables/hiring_assistant_parent_script.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/wedding_table_script.h"

namespace {

using venue::bench::Clock;
using venue::bench::kFrame;
using venue::bench::secondsSince;

constexpr int kAssistants = 5;

// The default venue with its tables full, `scale` times over, and five assistants hired.
//
// The tables are filled through the game's own verbs, as quickly as they allow: the first
// wedding's reveal opens the third group's pay spot and payments buy it; every slot then gets a
// chair as a placement leaves it when its movement ends (the slot filled, the chair landed, the
// table told), and each chair seats its guest by its own wait bar. At scale 10 the nine chairs
// of the venue's three groups become ninety: the extra chairs stand in extra slot groups from
// the venue's own group template, in rows along the north of the hall, which join the table's
// group list (a table ten times as large, read by the table and the assistants every frame).
//
// The assistants are copies of the hiring chain's templates at its mark, one unit apart, as the
// chain re-creates them. With every slot full they do what the game has them do: take a full
// stack at the chair base and wait there, so the measured frames hold five agents of the crowd
// nudging one another at the base.
class FullVenue : public venue::bench::BenchVenue {
public:
    FullVenue(const std::string& name, int scale) : BenchVenue(name) {
        table_ = engine::Ref<venue::WeddingTableScript>(tableScript());
        buyThirdGroup();
        const int usual = slotCount();
        addGroups((scale - 1) * usual);
        hireAssistants();
        fillSlots(scale * usual);
        // Every chair's wait bar (2 s) has seated its guest; the assistants stand at the base.
        for (int i = 0; i < 10 * 60; ++i) scene().update(kFrame);
        if (seatedGuests() != chairs())
            throw std::runtime_error(std::to_string(chairs() - seatedGuests()) +
                                     " placed chairs have no guest after ten seconds");
    }

    // Loose money pieces as a wedding's chairs pop them, lying in the south-west corner, out of
    // the walking player's reach.
    void addLooseMoney(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Entity& piece = scene().instantiate(*gm->moneyPrefab);
            piece.setPosition({-5.5f + 0.5f * static_cast<float>(i % 9), 0.1f,
                               -9.5f + 0.5f * static_cast<float>(i / 9)});
            piece.addComponent<engine::Rigidbody>();
            piece.addComponent<engine::BoxCollider>().size = {0.9f, 0.24f, 0.48f};
            piece.setTag("Money");
            piece.setLayer(kLooseMoneyLayer);
            loose_.emplace_back(piece);
        }
    }

    int chairs() const { return static_cast<int>(chairs_.size()); }
    int seatedGuests() const {
        int n = 0;
        for (const auto& chair : chairs_)
            n += chair && chair->getComponent<venue::ChairScript>()->guest() ? 1 : 0;
        return n;
    }
    int looseMoney() const {
        int n = 0;
        for (const auto& piece : loose_) n += piece && !piece->destroyed() ? 1 : 0;
        return n;
    }
    // What the measure claims still holds: every chair has its guest, no piece was picked up.
    bool intact(int looseExpected) const {
        return seatedGuests() == chairs() && looseMoney() == looseExpected;
    }

private:
    static constexpr int kLooseMoneyLayer = 8;  // the layer of the pieces chairs pop
    static constexpr int kGroupsPerRow = 9;

    venue::WeddingTableScript& tableScript() {
        engine::Entity* table = gm->currentWeddingTable.get();
        auto* script = table ? table->getComponent<venue::WeddingTableScript>() : nullptr;
        if (!script) throw std::runtime_error("the venue names no current wedding table");
        return *script;
    }

    void buyThirdGroup() {
        table_->OpenChairSlotGroupTrigger();
        venue::ChairSlotGroupScript* third =
            table_->chairSlotGroupList[venue::WeddingTableScript::kHiddenGroup].get();
        engine::Entity* spotEntity = venue::WeddingTableScript::paySpotOf(third);
        auto* spot =
            spotEntity ? spotEntity->getComponent<venue::UnlockableContentScript>() : nullptr;
        if (!spot) throw std::runtime_error("the third chair group has no pay spot");
        while (spot->takesPayment()) spot->PayToUnlock();
        if (!spot->isUnlocked())
            throw std::runtime_error("the third group's price is no multiple of the money value");
        for (int i = 0; i < 60; ++i) scene().update(kFrame);  // the sign shrinks, the group grows
        if (!third->entity().activeInHierarchy())
            throw std::runtime_error("the third chair group is not shown once bought");
    }

    int slotCount() const {
        int n = 0;
        for (const auto& group : table_->chairSlotGroupList)
            n += group ? static_cast<int>(group->chairSlotList.size()) : 0;
        return n;
    }

    // Enough copies of the group template to hold `slots` more chairs.
    void addGroups(int slots) {
        if (slots <= 0) return;
        const auto group = session->library().entityTemplate("chairSlotGroup");
        if (!group) throw std::runtime_error("the content has no chairSlotGroup template");
        for (int i = 0; slots > 0; ++i) {
            const float x = -4.4f + 2.6f * static_cast<float>(i % kGroupsPerRow);
            const float z = 4.6f + 2.2f * static_cast<float>(i / kGroupsPerRow);
            engine::Entity& e = scene().instantiate(*group, {x, 0, z}, engine::Quat::identity());
            auto* script = e.getComponent<venue::ChairSlotGroupScript>();
            table_->chairSlotGroupList.emplace_back(*script);
            slots -= static_cast<int>(script->chairSlotList.size());
        }
    }

    void hireAssistants() {
        auto* chain =
            gm->hiringAssistantArea
                ? gm->hiringAssistantArea->getComponent<venue::HiringAssistantParentScript>()
                : nullptr;
        const engine::Entity* mark =
            chain ? chain->assistantInstanstiatePositionRef.get() : nullptr;
        if (!mark || gm->assistantList.empty())
            throw std::runtime_error("the venue has no assistant templates or hiring mark");
        for (int i = 0; i < kAssistants; ++i) {
            const engine::TemplateRef& assistant = gm->assistantList[i % gm->assistantList.size()];
            if (!assistant) throw std::runtime_error("an assistant template is not set");
            scene().instantiate(*assistant,
                                mark->position() + engine::Vec3{static_cast<float>(i), 0, 0},
                                mark->rotation());
        }
    }

    // Up to `count` chairs, group after group, each slot's chair as a placement leaves it.
    void fillSlots(int count) {
        const auto* base = gm->currentChairBase
                               ? gm->currentChairBase->getComponent<venue::ChairBaseScript>()
                               : nullptr;
        if (!base || !base->chairPrefab) throw std::runtime_error("the venue has no chair base");
        for (const auto& group : table_->chairSlotGroupList)
            while (chairs() < count && group && group->firstEmptySlot())
                place(*group, *group->firstEmptySlot(), *base->chairPrefab);
        if (chairs() < count)
            throw std::runtime_error("the venue's groups hold " + std::to_string(chairs()) +
                                     " chairs, not " + std::to_string(count));
    }

    void place(venue::ChairSlotGroupScript& group, venue::ChairSlot& slot,
               const engine::EntityTemplate& chairTemplate) {
        engine::Entity& chair = scene().instantiate(chairTemplate, &group.entity());
        chair.setLocalPosition(slot.chairRef->localPosition());
        chair.setLocalRotation(slot.chairRef->localRotation());
        chair.setLocalScale(slot.chairRef->localScale());
        slot.fill(chair);
        chair.getComponent<venue::ChairScript>()->isPlacedToChairSlot = true;
        table_->OpenStartWeddingButton();
        chairs_.emplace_back(chair);
    }

    engine::Ref<venue::WeddingTableScript> table_;
    std::vector<engine::Ref<engine::Entity>> chairs_;
    std::vector<engine::Ref<engine::Entity>> loose_;
};

void BM_VenueFrameAgainstLibraryFloor(benchmark::State& state) {
    FullVenue v("venue-bench-floor", 1);
    auto& physics = v.scene().system<engine::PhysicsWorld>();
    auto& navigation = v.scene().system<engine::NavigationWorld>();
    const venue::PlayerScript& player = *v.gm->playerScript();
    double frameSeconds = 0, floorSeconds = 0;
    long frame = 0;
    for (auto _ : state) {
        v.walk(frame);
        const Clock::time_point t0 = Clock::now();
        v.frame();
        frameSeconds += secondsSince(t0);

        const Clock::time_point t1 = Clock::now();
        physics.fixedStep(v.scene(), v.scene().fixedStep());
        navigation.frameStep(v.scene(), kFrame);
        venue::SaveSystemGameData::SavePlayer(player);
        floorSeconds += secondsSince(t1);
        ++frame;
    }
    if (!v.intact(0)) state.SkipWithError("a guest left its chair while the frames were measured");
    state.counters["frame_us"] = 1e6 * frameSeconds / static_cast<double>(frame);
    state.counters["floor_us"] = 1e6 * floorSeconds / static_cast<double>(frame);
    state.counters["frame/floor"] = frameSeconds / floorSeconds;
}
BENCHMARK(BM_VenueFrameAgainstLibraryFloor)->Unit(benchmark::kMicrosecond);

// The two venues take turns: one scene at a time (its singletons are the process's). The usual
// loose money is what the full tables' wedding leaves: one piece per chair. Negative when the
// venue did not stay as set up.
double frameSeconds(int scale, long frames) {
    FullVenue v("venue-bench-scale", scale);
    const int loose = v.chairs();
    v.addLooseMoney(loose);
    for (int i = 0; i < 60; ++i) v.scene().update(kFrame);  // let the pieces settle
    const Clock::time_point t = Clock::now();
    for (long frame = 0; frame < frames; ++frame) {
        v.walk(frame);
        v.frame();
    }
    const double seconds = secondsSince(t) / static_cast<double>(frames);
    return v.intact(loose) ? seconds : -1;
}

void BM_VenueFrameAtTenTimesTheEntities(benchmark::State& state) {
    constexpr long kFrames = 600;
    double one = 0, ten = 0;
    for (auto _ : state) {
        const double a = frameSeconds(1, kFrames), b = frameSeconds(10, kFrames);
        if (a < 0 || b < 0) {
            state.SkipWithError("a guest left its chair or a loose piece was picked up");
            return;
        }
        one += a;
        ten += b;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["1x_us"] = 1e6 * one / n;
    state.counters["10x_us"] = 1e6 * ten / n;
    state.counters["10x/1x"] = ten / one;
}
BENCHMARK(BM_VenueFrameAtTenTimesTheEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

// One whole autoplay run per iteration, from a fresh data directory to completion, through the
// frame step a headless run takes (the fixture has started the scene; the step's start then
// shows it to the trace). Bounded at one hour of game time.
void BM_AutoplayGameSecondsPerWallSecond(benchmark::State& state) {
    constexpr long kFrameLimit = 60L * 3600;
    double game = 0, wall = 0;
    for (auto _ : state) {
        venue::bench::BenchVenue v("venue-bench-autoplay");
        venue::FrameStep::Options options;
        options.frames = kFrameLimit;
        options.autoplay = true;
        venue::FrameStep step(*v.session, std::move(options));
        step.start();
        const Clock::time_point t = Clock::now();
        while (!step.over()) step.run();
        wall += secondsSince(t);
        step.finish();
        game += v.scene().time();
        if (!v.session->progress().complete()) {
            state.SkipWithError("the autoplay run did not complete within an hour of game time");
            return;
        }
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["game_s/wall_s"] = game / wall;
}
BENCHMARK(BM_AutoplayGameSecondsPerWallSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
