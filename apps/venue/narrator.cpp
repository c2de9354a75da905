/*
 * Finds events by difference: observe() reads the current totals, prints a line where they moved
 * on from the stored ones, and stores the new values for the next call. The first call that finds
 * a player only sets the baseline, so what the scene already holds is not told as news. Within a
 * call the weddings are counted before the couple's walk, because a newly started wedding sets the
 * clock that the walk is timed by.
 */
#include "apps/venue/narrator.h"

#include <string>

#include "apps/venue/progress_tracker.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "core/game_manager.h"
#include "engine/core/scene.h"
#include "player/player_script.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/preparing_room_script.h"
#include "wedding/wedding_table_script.h"

namespace venue {
namespace {

// What a spot sells, by its entity's name in the scene ("FlowerArch" for "FlowerArchPaySpot").
std::string boughtName(const UnlockableContentScript& spot) {
    std::string name = spot.entity().name();
    const std::string suffix = "PaySpot";
    // The name must be longer than the suffix, so an entity called just "PaySpot" keeps its name
    // instead of ending up empty.
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name + " (pay spot " + std::to_string(spot.unlockableId) + ")";
}

}  // namespace

// Counts over the whole scene and prints only rises. Two chairs placed in the same frame give one
// line with the new total, and a fall prints nothing but still becomes the new baseline.
void Narrator::tellChairsAndWeddings(engine::Scene& scene, size_t carried, double t) {
    Counts now;
    now.carried = carried;
    for (const ChairSlotGroupScript* group : scene.componentsOf<ChairSlotGroupScript>())
        for (const ChairSlot& slot : group->chairSlotList) {
            if (!slot.chairOnThisSlot) continue;
            ++now.placed;
            const ChairScript* chair = slot.chairOnThisSlot->getComponent<ChairScript>();
            // A chair entity without a ChairScript still counts as placed, just not as seated.
            now.seated += chair && chair->guest() ? 1 : 0;
        }
    for (const WeddingTableScript* table : scene.componentsOf<WeddingTableScript>()) {
        now.started += table->weddingsStarted();
        now.finished += table->weddingsFinished();
    }
    if (!first_) {
        if (now.carried > counts_.carried)
            std::fprintf(out_, "%7.2fs  picked up a chair: carrying %zu\n", t, now.carried);
        if (now.placed > counts_.placed)
            std::fprintf(out_, "%7.2fs  placed a chair: %zu in slots\n", t, now.placed);
        if (now.seated > counts_.seated)
            std::fprintf(out_, "%7.2fs  a guest sat down: %zu seated\n", t, now.seated);
        if (now.started > counts_.started) {
            std::fprintf(out_, "%7.2fs  wedding %d started\n", t, now.started);
            // Starts the clock for tellCoupleWalk and sets its marker index back to the first. A
            // walk still in progress is dropped in favour of the new wedding.
            weddingStartedAt_ = t;
            markersPassed_ = 0;
        }
        if (now.finished > counts_.finished)
            std::fprintf(out_, "%7.2fs  wedding %d finished\n", t, now.finished);
    }
    counts_ = now;
}

// The markers of the current table in the order a couple meets them (the church variant's two
// first); one not on this walk is skipped once a later one is reached.
void Narrator::tellCoupleWalk(engine::Scene& scene, double t) {
    // A negative time means that no walk is being followed.
    if (weddingStartedAt_ < 0) return;
    const GameManager* gm = findGameManager(scene);
    const WeddingTableScript* table =
        gm && gm->currentWeddingTable ? gm->currentWeddingTable->getComponent<WeddingTableScript>()
                                      : nullptr;
    const engine::Entity* couple =
        gm && gm->preparingRoom ? gm->preparingRoom->currentCivilCouple.get() : nullptr;
    // The table or the couple may be absent for a while; the clock is left running, so the walk is
    // picked up once both exist.
    if (!table || !couple) return;
    const engine::Entity* markers[] = {
        table->groomBrideRefForChurchy.get(), table->groomAndBrideStandRefForChurcy.get(),
        table->groomAndBrideStandRef.get(), table->groomAndBrideTableRef.get()};
    constexpr int kCount = 4;
    // Starts after the last marker told, so none is told twice. If the couple stands at index 2
    // while markersPassed_ is 0, indices 0 and 1 fail the distance test, index 2 is printed and
    // markersPassed_ becomes 3. At most one marker is told per call.
    for (int i = markersPassed_; i < kCount; ++i) {
        const engine::Entity* marker = markers[i];
        if (!marker || engine::distance(couple->position(), marker->position()) > 0.01f) continue;
        const double after = t - weddingStartedAt_;
        if (i == kCount - 1) {
            std::fprintf(out_, "%7.2fs  the couple reached the table, %.2f s after the start\n", t,
                         after);
            // Reaching the table ends the walk, and later calls return at once until another
            // wedding starts.
            weddingStartedAt_ = -1;
        } else {
            std::fprintf(out_, "%7.2fs  the couple at %s, %.2f s after the start\n", t,
                         marker->name().c_str(), after);
        }
        markersPassed_ = i + 1;
        return;
    }
}

void Narrator::observe(engine::Scene& scene) {
    const GameManager* gm = findGameManager(scene);
    const PlayerScript* player = gm ? gm->playerScript() : nullptr;
    // Returns before anything is stored, so first_ stays true and the baseline is taken only when
    // there is a player.
    if (!player) return;
    const double t = scene.time();
    const size_t carried = player->stackedMoneyList.size();
    if (!first_ && gm->totalMoney > total_)
        std::fprintf(out_, "%7.2fs  collected a piece: total %d, carrying %zu\n", t, gm->totalMoney,
                     carried);
    tellChairsAndWeddings(scene, player->stackedChairList.size(), t);
    tellCoupleWalk(scene, t);

    for (const UnlockableContentScript* spot : scene.componentsOf<UnlockableContentScript>()) {
        // emplace leaves a known spot's old price in place and reports whether the spot is new. A
        // spot that appears in mid-run therefore starts at its current price without a line. The
        // pointer serves only as a key and is not followed.
        auto [it, isNew] = prices_.emplace(spot, spot->price);
        // A price going from 50 to 30 prints 20 paid and 30$ left; going from 30 to 0 prints the
        // payment and then the purchase.
        if (!isNew && spot->price < it->second) {
            const std::string name = boughtName(*spot);
            std::fprintf(out_, "%7.2fs  paid %d into %s: %d$ left\n", t, it->second - spot->price,
                         name.c_str(), spot->price);
            if (spot->price == 0) std::fprintf(out_, "%7.2fs  bought %s\n", t, name.c_str());
        }
        it->second = spot->price;
    }
    first_ = false;
    // Stored after falls too, so that money collected after spending is compared with the lower
    // total.
    total_ = gm->totalMoney;
}

void Narrator::tellSummary(const engine::Scene& scene, const ProgressTracker& progress) {
    // Without a game manager the money is given as 0, and the summary is still printed.
    const GameManager* gm = findGameManager(scene);
    std::fprintf(out_,
                 "after %.2f s: %d$ in hand, %d of %d pay spots bought, %d wedding%s, %d "
                 "assistant%s hired\n",
                 scene.time(), gm ? gm->totalMoney : 0, progress.spotsUnlocked(), progress.spots(),
                 progress.weddings(), progress.weddings() == 1 ? "" : "s", progress.assistants(),
                 progress.assistants() == 1 ? "" : "s");
}

}  // namespace venue
