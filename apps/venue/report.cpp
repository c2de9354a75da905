#include "apps/venue/report.h"

#include <map>
#include <string>

#include "apps/venue/framework_report.h"
#include "apps/venue/game_session.h"
#include "apps/venue/progress_tracker.h"
#include "core/game_manager.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "persistence/game_keys.h"
#include "player/player_script.h"
#include "tools/mouse_brain_script.h"
#include "tools/navigation_test.h"
#include "tutorial/tutorial_manager.h"
#include "unlockables/hiring_assistant_parent_script.h"
#include "unlockables/unlockable_content_script.h"

namespace venue {
namespace {

using engine::DataValue;

DataValue num(double n) {
    return DataValue::number(n);
}

DataValue playerPart(const GameManager* gm) {
    const PlayerScript* player = gm ? gm->playerScript() : nullptr;
    if (!player) return DataValue();
    const engine::Vec3 p = player->entity().position();
    return DataValue::object({{"position", DataValue::array({num(p.x), num(p.y), num(p.z)})},
                              {"yaw", num(player->entity().eulerAngles().y)},
                              {"capacity", num(player->chairStackMaxCapacity)}});
}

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
    const engine::Entity* sign = s.SignEntity();
    if (!sign || !sign->activeInHierarchy()) return false;
    const engine::Vec3 scale = sign->lossyScale();
    return scale.x != 0 && scale.y != 0 && scale.z != 0;
}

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

DataValue assistantsPart(engine::Scene& scene) {
    int hired = 0;
    for (const auto& e : scene.entities())
        for (const HiringAssistantParentScript* chain :
             e->getComponents<HiringAssistantParentScript>())
            hired += chain->hiredCount();
    return DataValue::object({{"hired", num(hired)}});
}

DataValue tutorialPart(const GameManager* gm) {
    const TutorialManager* tutorial = gm ? gm->tutorialManScr.get() : nullptr;
    return DataValue::object({{"active", DataValue::boolean(TutorialManager::IsRunning(tutorial))},
                              {"arrow", tutorial ? num(tutorial->arrowIndex()) : DataValue()}});
}

DataValue point(engine::Vec3 p) {
    return DataValue::array({num(p.x), num(p.y), num(p.z)});
}

// The first component of type T in the scene, if any.
template <class T>
T* findFirst(engine::Scene& scene) {
    for (const auto& e : scene.entities())
        if (T* c = e->getComponent<T>()) return c;
    return nullptr;
}

// The extras, in scenes that have them: where the mouse and its lead point are, and how far
// the navigation test's agent is from its target.
void addExtras(engine::Scene& scene, DataValue::Members& report) {
    if (const MouseBrainScript* mouse = findFirst<MouseBrainScript>(scene)) {
        const engine::Entity* lead = mouse->itsTarget.get();
        report.emplace_back(
            "mouse", DataValue::object({{"position", point(mouse->entity().position())},
                                        {"target", lead ? point(lead->position()) : DataValue()}}));
    }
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
    std::map<std::string, int> counts;
    for (const std::string& name : audio.played()) ++counts[name];
    DataValue::Members sounds;
    for (const auto& [name, count] : counts) sounds.emplace_back(name, num(count));
    return DataValue::object(std::move(sounds));
}

}  // namespace

DataValue buildReport(GameSession& session, long frames, double seconds) {
    engine::Entity* hub = session.scene().find("GameManager");
    const GameManager* gm = hub ? hub->getComponent<GameManager>() : nullptr;
    const PlayerScript* player = gm ? gm->playerScript() : nullptr;
    DataValue money = DataValue::object(
        {{"total", num(gm ? gm->totalMoney : 0)},
         {"carried", num(player ? static_cast<double>(player->stackedMoneyList.size()) : 0)}});
    DataValue::Members report{{"frames", num(static_cast<double>(frames))},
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
                              {"framework", frameworkReport(session.scene(), session.platform())}};
    addExtras(session.scene(), report);
    return DataValue::object(std::move(report));
}

}  // namespace venue
