/*
 * Reads the scene, the session's stores and the engine's counters and turns them into one
 * DataValue tree, changing nothing in the game itself. buildReport() looks up the game manager
 * once and hands it, or its player, to the helpers that need it; the other helpers scan the
 * scene's entities on their own. A missing manager, player or room gives null or zero under a key
 * that is still written, while followers, mouse and navTest are left out when their component is
 * not found. Keys and value types have to agree with reportSchema(), which refuses unknown keys.
 */
#include "apps/venue/report.h"

#include <algorithm>
#include <map>
#include <string>

#include "apps/venue/framework_report.h"
#include "apps/venue/game_session.h"
#include "apps/venue/progress_tracker.h"
#include "chairs/assistant_script.h"
#include "chairs/chair_base_script.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "chairs/follower_guest_creator_script.h"
#include "chairs/follower_guest_script.h"
#include "core/game_manager.h"
#include "engine/camera/focus_camera.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "money/money_area_script.h"
#include "persistence/game_keys.h"
#include "player/player_script.h"
#include "tools/mouse_brain_script.h"
#include "tools/navigation_test.h"
#include "tutorial/tutorial_manager.h"
#include "unlockables/hiring_assistant_parent_script.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/preparing_room_script.h"
#include "wedding/wedding_table_script.h"

namespace venue {
namespace {

// A double holds whole numbers exactly up to 2^53, far above what a scene's lists contain.
engine::DataValue numOf(size_t n) {
    return engine::DataValue::number(static_cast<double>(n));
}

// The three counts come from different places and do not add up to all chairs: "carried" is the
// player's stack only (0 without a player), "ready" sums the stacks of the chair bases, and
// "placed" sums the filled slots of every group in the scene, whether or not a table lists that
// group. Chairs carried by assistants are told in assistantsPart().
engine::DataValue chairsPart(engine::Scene& scene, const PlayerScript* player) {
    size_t ready = 0, placed = 0;
    for (const auto& e : scene.entities()) {
        for (const ChairBaseScript* base : e->getComponents<ChairBaseScript>())
            ready += base->chairStackList.size();
        for (const ChairSlotGroupScript* group : e->getComponents<ChairSlotGroupScript>())
            placed += static_cast<size_t>(group->filledCount());
    }
    return engine::DataValue::object(
        {{"carried", numOf(player ? player->stackedChairList.size() : 0)},
         {"ready", numOf(ready)},
         {"placed", numOf(placed)}});
}

// A group of 4 slots, 3 of them with a chair, 2 of those chairs placed and 1 with a guest, gives
// slots 4, filled 3, landed 2, seated 1. A null group gives four zeros.
engine::DataValue groupPart(const ChairSlotGroupScript* group) {
    size_t filled = 0, landed = 0, seated = 0;
    // The conditional yields a temporary vector, a copy of the list when there is a group, and the
    // range-for keeps it alive until the loop ends. With a null group the loop runs zero times.
    for (const ChairSlot& slot : group ? group->chairSlotList : std::vector<ChairSlot>{}) {
        // Skipping empty slots here keeps both landed and seated from exceeding filled, and lets
        // the lines below use the chair without a null test.
        if (!slot.chairOnThisSlot) continue;
        ++filled;
        const ChairScript* chair = slot.chairOnThisSlot->getComponent<ChairScript>();
        landed += chair && chair->isPlacedToChairSlot ? 1 : 0;
        // Either sign of a guest will do, and a chair with both still counts once. Seated is
        // judged apart from landed, so neither count bounds the other.
        seated += chair && (chair->guest() || chair->isFollowerGuestSeated) ? 1 : 0;
    }
    return engine::DataValue::object({{"slots", numOf(group ? group->chairSlotList.size() : 0)},
                                      {"filled", numOf(filled)},
                                      {"landed", numOf(landed)},
                                      {"seated", numOf(seated)}});
}

engine::DataValue tablesPart(engine::Scene& scene) {
    std::vector<engine::DataValue> tables;
    for (const auto& e : scene.entities())
        for (const WeddingTableScript* t : e->getComponents<WeddingTableScript>()) {
            std::vector<engine::DataValue> groups;
            // A null entry still adds an all-zero group, so the positions in "groups" stay those
            // of chairSlotGroupList.
            for (const auto& g : t->chairSlotGroupList) groups.push_back(groupPart(g.get()));
            // The area is optional at two levels: the table may have no money area object, and
            // that object may lack the script. Both end as moneyInArea 0, the same as an empty
            // area.
            const MoneyAreaScript* area =
                t->moneyAreaWeddingTable ? t->moneyAreaWeddingTable->getComponent<MoneyAreaScript>()
                                         : nullptr;
            tables.push_back(engine::DataValue::object(
                {{"groups", engine::DataValue::array(std::move(groups))},
                 {"padShown",
                  engine::DataValue::boolean(t->startWeddingCanvas &&
                                             t->startWeddingCanvas->activeInHierarchy())},
                 {"weddingActive", engine::DataValue::boolean(t->isWeddingActive)},
                 {"moneyInArea", numOf(area ? area->moneyList.size() : 0)}}));
        }
    return engine::DataValue::array(std::move(tables));
}

// These are the tables' own counters as they stand in the scene. The count under "progress" is
// kept by ProgressTracker, whose record also takes in earlier runs on the same data directory, so
// the two may differ.
engine::DataValue weddingsPart(engine::Scene& scene) {
    int started = 0, finished = 0;
    for (const auto& e : scene.entities())
        for (const WeddingTableScript* t : e->getComponents<WeddingTableScript>()) {
            started += t->weddingsStarted();
            finished += t->weddingsFinished();
        }
    return engine::DataValue::object({{"started", engine::DataValue::number(started)},
                                      {"finished", engine::DataValue::number(finished)}});
}

// Null stands for no room at all. A room without a capacity text is still reported, with an empty
// label.
engine::DataValue roomPart(const GameManager* gm) {
    const PreparingRoomScript* room = gm ? gm->preparingRoom.get() : nullptr;
    if (!room) return engine::DataValue();
    return engine::DataValue::object(
        {{"label", engine::DataValue::string(room->capacityText ? room->capacityText->text : "")},
         {"couple", engine::DataValue::boolean(static_cast<bool>(room->currentCivilCouple))}});
}

// "open" asks for exactly the open height, so a button still on its way reads as not open;
// anchoredY then tells where it is.
engine::DataValue startButtonPart(const GameManager* gm) {
    const engine::RectTransform* button = gm ? gm->startWeddingButton.get() : nullptr;
    if (!button) return engine::DataValue();
    const float y = button->anchoredPosition().y;
    return engine::DataValue::object(
        {{"open", engine::DataValue::boolean(y == GameManager::kButtonOpenY)},
         {"anchoredY", engine::DataValue::number(y)}});
}

// The priority of the focus camera that has the view: the highest among the live ones.
engine::DataValue cameraPart(engine::Scene& scene) {
    // A separate flag is needed because priority starts at 0, which is also a possible priority. A
    // single live camera of -5 gives -5, where comparing with 0 alone would lose it; live cameras
    // of -5 and 3 beside a disabled one of 10 give 3.
    bool any = false;
    int priority = 0;
    for (const auto& e : scene.entities())
        for (const engine::FocusCamera* c : e->getComponents<engine::FocusCamera>())
            if (c->isActiveAndEnabled() && (!any || c->priority() > priority)) {
                priority = c->priority();
                any = true;
            }
    // The key stays even when no camera is live; its value is then null.
    return engine::DataValue::object(
        {{"priority", any ? engine::DataValue::number(priority) : engine::DataValue()}});
}

using engine::DataValue;

DataValue num(double n) {
    return DataValue::number(n);
}

// Null without a manager or without a player, which the schema allows for this key.
DataValue playerPart(const GameManager* gm) {
    const PlayerScript* player = gm ? gm->playerScript() : nullptr;
    if (!player) return DataValue();
    const engine::Vec3 p = player->entity().position();
    return DataValue::object({{"position", DataValue::array({num(p.x), num(p.y), num(p.z)})},
                              {"yaw", num(player->entity().eulerAngles().y)},
                              {"capacity", num(player->chairStackMaxCapacity)}});
}

// These strings are part of the report's layout and are repeated in the enum of unlockable() in
// the schema, so a new kind has to be added in both places. The switch has no default, which lets
// compilers that warn about unhandled enumerators point out a missing case; a value outside the
// enum falls through to "plain".
const char* kindName(UnlockableContentScript::Kind kind) {
    using Kind = UnlockableContentScript::Kind;
    switch (kind) {
        case Kind::Capacity:
            return "capacity";
        case Kind::Hiring:
            return "hiring";
        case Kind::GroundTexture:
            return "groundTexture";
        case Kind::TableUpgrade:
            return "tableUpgrade";
        case Kind::Plain:
            break;
    }
    return "plain";
}

// The sign can be seen: active in the hierarchy and of a size on every axis.
bool signShown(const UnlockableContentScript& s) {
    // One zero axis is enough to hide the sign: a scale of (1, 0, 1) is not shown. The test is for
    // exactly zero, so a sign that is still shrinking, at 0.01 say, counts as shown.
    const engine::Entity* sign = s.signEntity();
    if (!sign || !sign->activeInHierarchy()) return false;
    const engine::Vec3 scale = sign->lossyScale();
    return scale.x != 0 && scale.y != 0 && scale.z != 0;
}

// Entries follow the order of the scene's entities and are neither sorted nor merged by id, so a
// reader should find a spot by its "id" and not by its position.
DataValue unlockablesPart(engine::Scene& scene) {
    std::vector<DataValue> spots;
    for (const auto& e : scene.entities())
        for (UnlockableContentScript* s : e->getComponents<UnlockableContentScript>())
            spots.push_back(
                DataValue::object({{"id", num(s->unlockableId)},
                                   {"price", num(s->price)},
                                   {"priceTemp", num(s->priceTemp)},
                                   {"unlocked", DataValue::boolean(s->isUnlocked())},
                                   {"kind", DataValue::string(kindName(s->kind()))},
                                   {"decorative", DataValue::boolean(s->isDecorativeUnlockable)},
                                   {"shown", DataValue::boolean(signShown(*s))}}));
    return DataValue::array(std::move(spots));
}

DataValue point(engine::Vec3 p) {
    return DataValue::array({num(p.x), num(p.y), num(p.z)});
}

// "hired" and "agents" are gathered independently: the first sums what the hiring chains count,
// the second lists each AssistantScript found, with no test of whether it is active. The length of
// the list therefore need not equal the number hired.
DataValue assistantsPart(engine::Scene& scene) {
    int hired = 0;
    std::vector<DataValue> agents;
    for (const auto& e : scene.entities()) {
        for (const HiringAssistantParentScript* chain :
             e->getComponents<HiringAssistantParentScript>())
            hired += chain->hiredCount();
        for (const AssistantScript* a : e->getComponents<AssistantScript>())
            agents.push_back(DataValue::object(
                {{"position", point(a->entity().position())},
                 {"carried", num(static_cast<double>(a->stackedChairList.size()))},
                 {"walking", DataValue::boolean(a->isWalking())}}));
    }
    return DataValue::object(
        {{"hired", num(hired)}, {"agents", DataValue::array(std::move(agents))}});
}

// In scenes with follower guests: how many wait, follow and sit, and how many groups came.
void addFollowers(engine::Scene& scene, DataValue::Members& report) {
    // The first creator found supplies the group count, but the scan goes on to the last entity
    // because guests may come before or after it.
    const FollowerGuestCreatorScript* creator = nullptr;
    int waiting = 0, following = 0, seated = 0;
    for (const auto& e : scene.entities()) {
        if (!creator) creator = e->getComponent<FollowerGuestCreatorScript>();
        // The nested conditional picks the counter itself, not its value, so the += lands in one
        // of the three variables. Seated is asked first: a guest that is both seated and following
        // counts as seated only, and one that is neither counts as waiting.
        for (const FollowerGuestScript* g : e->getComponents<FollowerGuestScript>())
            (g->seated() ? seated : g->following() ? following : waiting) += 1;
    }
    // Without a creator the key is left out altogether, whatever guests were counted.
    if (!creator) return;
    report.emplace_back("followers", DataValue::object({{"waiting", num(waiting)},
                                                        {"following", num(following)},
                                                        {"seated", num(seated)},
                                                        {"groups", num(creator->groupCount())}}));
}

// Always an object, since the schema does not allow null for this key. Without a tutorial,
// isRunning() is asked with a null pointer and "arrow" becomes null.
DataValue tutorialPart(const GameManager* gm) {
    const TutorialManager* tutorial = gm ? gm->tutorialManScr.get() : nullptr;
    return DataValue::object({{"active", DataValue::boolean(TutorialManager::isRunning(tutorial))},
                              {"arrow", tutorial ? num(tutorial->arrowIndex()) : DataValue()}});
}

// The first component of type T in the scene, if any.
template <class T>
T* findFirst(engine::Scene& scene) {
    // First means first in the order of the scene's entities; further components of the same type
    // are ignored.
    for (const auto& e : scene.entities())
        if (T* c = e->getComponent<T>()) return c;
    return nullptr;
}

// The extras, in scenes that have them: where the mouse and its lead point are, and how far
// the navigation test's agent is from its target.
void addExtras(engine::Scene& scene, DataValue::Members& report) {
    // The lead point may be missing while the mouse exists; "target" is then null but still
    // present.
    if (const MouseBrainScript* mouse = findFirst<MouseBrainScript>(scene)) {
        const engine::Entity* lead = mouse->itsTarget.get();
        report.emplace_back(
            "mouse", DataValue::object({{"position", point(mouse->entity().position())},
                                        {"target", lead ? point(lead->position()) : DataValue()}}));
    }
    // "remaining" is also 0 when the entity has no agent, so a 0 alone does not prove that the
    // target was reached.
    if (const NavigationTest* test = findFirst<NavigationTest>(scene)) {
        const engine::Entity* target = test->targetPoint.get();
        const engine::NavMeshAgent* agent = test->entity().getComponent<engine::NavMeshAgent>();
        report.emplace_back(
            "navTest",
            DataValue::object({{"position", point(test->entity().position())},
                               {"target", target ? point(target->position()) : DataValue()},
                               {"remaining", num(agent ? agent->remainingDistance() : 0)}}));
    }
}

// Every listed key is read as an integer. The schema describes this part as a map of numbers
// without naming the keys, so a key can be added here without touching the schema's code.
DataValue prefsPart(const engine::PreferenceStore& prefs) {
    DataValue::Members keys;
    for (const char* key : {keys::kFirstWeddingFinished, keys::kIsTutorialCompleted,
                            keys::kIsTutorialStackFinished, keys::kMoneyCountInTutorialStack,
                            keys::kCapacityUpgradeLevel, keys::kHiredAssistantLevel})
        keys.emplace_back(key, num(prefs.getInt(key)));
    for (const char* key : frameworkPreferenceKeys())
        keys.emplace_back(key, num(prefs.getInt(key)));
    return DataValue::object(std::move(keys));
}

// How often each sound was played (headless runs only record them).
DataValue soundsPart(const engine::Audio& audio) {
    // A sound's first mention creates its entry at 0 before the increment: a, b, a gives a 2 and b
    // 1. The map also sorts by name, so the order of the keys does not depend on the order of
    // playing, and a sound never played has no key.
    std::map<std::string, int> counts;
    for (const std::string& name : audio.played()) ++counts[name];
    DataValue::Members sounds;
    for (const auto& [name, count] : counts) sounds.emplace_back(name, num(count));
    return DataValue::object(std::move(sounds));
}

}  // namespace

DataValue buildReport(GameSession& session, long frames, double seconds) {
    const GameManager* gm = findGameManager(session.scene());
    const PlayerScript* player = gm ? gm->playerScript() : nullptr;
    // "total" is the manager's sum, whereas "carried" counts the entries in the player's money
    // stack, not what they are worth.
    DataValue money = DataValue::object(
        {{"total", num(gm ? gm->totalMoney : 0)},
         {"carried", num(player ? static_cast<double>(player->stackedMoneyList.size()) : 0)}});
    // All the keys in this list appear in every report, with null as the value where a part has no
    // source, because reportSchema() requires each of them.
    DataValue::Members report{{"schemaVersion", num(kReportSchemaVersion)},
                              {"frames", num(static_cast<double>(frames))},
                              {"seconds", num(seconds)},
                              {"money", std::move(money)},
                              {"player", playerPart(gm)},
                              {"unlockables", unlockablesPart(session.scene())},
                              {"prefs", prefsPart(session.prefs())},
                              {"progress", session.progress().report()},
                              {"assistants", assistantsPart(session.scene())},
                              {"tutorial", tutorialPart(gm)},
                              {"trace", session.trace().report()},
                              {"sounds", soundsPart(session.platform().audio)},
                              {"framework", frameworkReport(session.scene(), session.platform())},
                              {"chairs", chairsPart(session.scene(), player)},
                              {"tables", tablesPart(session.scene())},
                              {"room", roomPart(gm)},
                              {"startButton", startButtonPart(gm)},
                              {"weddings", weddingsPart(session.scene())},
                              {"camera", cameraPart(session.scene())}};
    // These two append to the list only in scenes that have the components, so they must run
    // before it is moved into the result.
    addFollowers(session.scene(), report);
    addExtras(session.scene(), report);
    return DataValue::object(std::move(report));
}

// buildReport() does not include this part; the schema expects it under the optional key
// "timings".
DataValue timingsReport(const engine::FrameTimings& timings) {
    // At least 1, so that a run without frames divides by 1 and not by zero. The "frames" key
    // below still tells the real count, 0.
    const double frames = static_cast<double>(std::max(1L, timings.frames()));
    DataValue::Members phases;
    // The index is cast to a phase, so the enumerators have to run from 0 to kPhaseCount - 1
    // without gaps.
    for (int i = 0; i < engine::FrameTimings::kPhaseCount; ++i) {
        const auto phase = static_cast<engine::FrameTimings::Phase>(i);
        const double seconds = timings.seconds(phase);
        // Half a second spent in a phase over 200 frames gives ms 500 and usPerFrame 2500.
        phases.emplace_back(
            engine::FrameTimings::name(phase),
            DataValue::object({{"ms", DataValue::number(1e3 * seconds)},
                               {"usPerFrame", DataValue::number(1e6 * seconds / frames)}}));
    }
    return DataValue::object({{"frames", DataValue::number(static_cast<double>(timings.frames()))},
                              {"phases", DataValue::object(std::move(phases))}});
}

}  // namespace venue
