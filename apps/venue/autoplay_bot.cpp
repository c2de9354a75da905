#include "apps/venue/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chairs/chair_base_script.h"
#include "chairs/chair_slot_group_script.h"
#include "core/game_config_behaviour.h"
#include "core/game_manager.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "money/money_area_script.h"
#include "player/player_script.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/wedding_table_script.h"

namespace venue {
namespace {

constexpr float kArrive = 0.1f;        // metres from a goal that count as on it
constexpr float kCornerReach = 0.15f;  // metres from a turning point that count as passed
constexpr float kHeadway = 0.05f;      // metres closer that count as progress
constexpr double kReplanEvery = 1.0;   // seconds between route plans towards one goal
constexpr float kOnFloor = 0.6f;       // metres off the walkable floor a target may lie

float flatDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The sign of a pay spot: where the character stands to pay.
engine::Entity* signOf(const UnlockableContentScript& spot) {
    return spot.canvas ? &spot.canvas->entity() : nullptr;
}

// Active, with its trigger on, and not scaled to nothing (a hidden chain's spots are).
bool takesContacts(const engine::Entity& e) {
    const engine::Collider* c = e.getComponent<engine::Collider>();
    const engine::Vec3 s = e.lossyScale();
    return e.activeInHierarchy() && c && c->enabled() && s.x * s.y * s.z != 0;
}

}  // namespace

// What the bot sees of the scene this frame. Lists hold only what it may go to now.
struct AutoplayBot::View {
    explicit View(engine::Scene& s) : scene(s) {}

    engine::Scene& scene;
    GameManager* gm = nullptr;
    PlayerScript* player = nullptr;
    engine::Vec3 at;
    int carriedMoney = 0;  // the value of the pieces on the character's back
    // Changes whenever standing on a goal does something: pieces taken or paid, money counted.
    long doing = 0;
    std::vector<MoneyAreaScript*> piles;              // holding pieces
    std::vector<UnlockableContentScript*> openSpots;  // showing a price
    // The wedding loop, while no wedding runs: the chair base, groups with a free slot, pads shown.
    int carriedChairs = 0;
    int chairCapacity = 0;
    int freeSlots = 0;
    std::vector<engine::Entity*> chairBases;  // with chairs ready
    std::vector<engine::Entity*> freeGroups;
    std::vector<engine::Entity*> pads;
    std::vector<engine::Entity*> looseMoney;  // pieces lying on the floor, to be caught
    const engine::NavMesh* mesh = nullptr;    // the walkable floor, when the scene has one

    // Where the character would stand for a target: its point on the floor, if it has one.
    std::optional<engine::Vec3> standingPoint(engine::Vec3 target) const {
        if (!mesh) return target;
        std::optional<engine::Vec3> p = mesh->nearestPoint(target);
        if (!p || flatDistance(*p, target) > kOnFloor) return std::nullopt;
        return p;
    }

    engine::Entity* nearest(const std::vector<engine::Entity*>& candidates) const {
        engine::Entity* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (engine::Entity* e : candidates) {
            const float d = flatDistance(at, e->position());
            if (d < bestDistance) {
                best = e;
                bestDistance = d;
            }
        }
        return best;
    }
    // The sign of the cheapest open spot priced at most `budget` (the nearest of equals): a
    // player saves up for the next buy, not for whatever stands closest.
    engine::Entity* cheapestSpot(int budget) const {
        int lowest = std::numeric_limits<int>::max();
        for (const UnlockableContentScript* s : openSpots)
            if (s->price <= budget) lowest = std::min(lowest, s->price);
        std::vector<engine::Entity*> signs;
        for (const UnlockableContentScript* s : openSpots)
            if (s->price == lowest) signs.push_back(signOf(*s));
        return nearest(signs);
    }
    bool isOpenSpot(const engine::Entity& sign) const {
        for (const UnlockableContentScript* s : openSpots)
            if (signOf(*s) == &sign) return true;
        return false;
    }
    bool isPile(const engine::Entity& area) const {
        for (const MoneyAreaScript* p : piles)
            if (&p->entity() == &area) return true;
        return false;
    }
    static bool holds(const std::vector<engine::Entity*>& list, const engine::Entity& e) {
        return std::find(list.begin(), list.end(), &e) != list.end();
    }
};

// The goal table, in order of preference: the first rule that offers a target sets the next
// goal, which is kept while its rule says it holds.
struct AutoplayBot::Rule {
    const char* kind;
    engine::Entity* (*offer)(const View&);
    bool (*holds)(const View&, const engine::Entity& target);
};

const std::vector<AutoplayBot::Rule>& AutoplayBot::rules() {
    static const std::vector<Rule> table = {
        // Carrying enough for a spot: pay the cheapest such off.
        {"pay",
         [](const View& v) -> engine::Entity* {
             return v.carriedMoney > 0 ? v.cheapestSpot(v.carriedMoney) : nullptr;
         },
         [](const View& v, const engine::Entity& sign) {
             return v.carriedMoney > 0 && v.isOpenSpot(sign);
         }},
        // Money on the floor: collect a whole pile.
        {"collect",
         [](const View& v) -> engine::Entity* {
             std::vector<engine::Entity*> piles;
             for (MoneyAreaScript* p : v.piles) piles.push_back(&p->entity());
             return v.nearest(piles);
         },
         [](const View& v, const engine::Entity& area) { return v.isPile(area); }},
        // Chairs in hand: into the nearest group with room.
        {"placeChairs",
         [](const View& v) -> engine::Entity* {
             return v.carriedChairs > 0 ? v.nearest(v.freeGroups) : nullptr;
         },
         [](const View& v, const engine::Entity& group) {
             return v.carriedChairs > 0 && View::holds(v.freeGroups, group);
         }},
        // A wedding can start: stand on its pad (the button is pressed once it is open).
        {"startWedding", [](const View& v) -> engine::Entity* { return v.nearest(v.pads); },
         [](const View& v, const engine::Entity& pad) { return View::holds(v.pads, pad); }},
        // Room at the table: fetch as many chairs as fit.
        {"fetchChairs",
         [](const View& v) -> engine::Entity* {
             return v.freeSlots > 0 ? v.nearest(v.chairBases) : nullptr;
         },
         [](const View& v, const engine::Entity& base) {
             return View::holds(v.chairBases, base) &&
                    v.carriedChairs < std::min(v.chairCapacity, v.freeSlots);
         }},
        // Pieces popped out of the chairs: walk over them.
        {"catchMoney", [](const View& v) { return v.nearest(v.looseMoney); },
         [](const View& v, const engine::Entity& piece) {
             return View::holds(v.looseMoney, piece);
         }},
        // Nothing left to collect: pay what is carried towards the cheapest spot.
        {"payPart",
         [](const View& v) -> engine::Entity* {
             return v.carriedMoney > 0 ? v.cheapestSpot(std::numeric_limits<int>::max()) : nullptr;
         },
         [](const View& v, const engine::Entity& sign) {
             return v.carriedMoney > 0 && v.isOpenSpot(sign);
         }},
    };
    return table;
}

void AutoplayBot::step(engine::Scene& scene) {
    View view(scene);
    view.gm = findGameManager(scene);
    view.player = view.gm ? view.gm->playerScript() : nullptr;
    if (!view.player || !view.gm->joystick) return;  // nothing to steer
    const double now = scene.time();
    view.at = view.player->entity().position();
    const GameConfigBehaviour* config = GameConfigBehaviour::Instance(scene);
    const int pieceValue = config && config->cfg ? config->cfg->moneyValue : 0;
    view.carriedMoney = static_cast<int>(view.player->stackedMoneyList.size()) * pieceValue;
    view.doing = static_cast<long>(view.player->stackedMoneyList.size()) +
                 1000L * static_cast<long>(view.player->stackedChairList.size()) +
                 1000000L * view.gm->totalMoney;
    if (engine::NavigationWorld* nav = scene.findSystem<engine::NavigationWorld>()) {
        nav->ensureBuilt();
        if (nav->isBuilt()) view.mesh = &nav->mesh();
    }
    for (engine::Collider* c : scene.componentsOf<engine::Collider>()) {
        engine::Entity& e = c->entity();
        // The tag first: it rules out nearly every collider of the scene at once.
        if (!e.compareTag("Money") || !engine::firstOnEntity(c) || shunned(e, now)) continue;
        if (takesContacts(e) && std::fabs(e.position().y - view.at.y) < 0.5f &&
            view.standingPoint(e.position()))
            view.looseMoney.push_back(&e);
    }
    for (MoneyAreaScript* pile : scene.componentsOf<MoneyAreaScript>())
        if (engine::firstOnEntity(pile) && !shunned(pile->entity(), now) &&
            !pile->moneyList.empty() && takesContacts(pile->entity()))
            view.piles.push_back(pile);
    for (UnlockableContentScript* spot : scene.componentsOf<UnlockableContentScript>()) {
        if (shunned(spot->entity(), now)) continue;
        engine::Entity* sign = signOf(*spot);
        if (spot->price > 0 && sign && takesContacts(*sign) && !shunned(*sign, now))
            view.openSpots.push_back(spot);
    }

    seeWeddingLoop(view, now);
    pressOpenButton(view);

    if (!lasts(view)) choose(view);
    if (!goal_.target) {
        setStick(view, 0, 0);
        return;
    }
    const std::optional<engine::Vec3> point = view.standingPoint(goal_.target->position());
    if (!point) {
        shun(now);  // nowhere to stand for it
        setStick(view, 0, 0);
        return;
    }
    walkTo(view, *point);
}

// The table's side of the loop: chairs at the base, groups with room, pads offering a start;
// nothing of it while a wedding runs.
void AutoplayBot::seeWeddingLoop(View& view, double now) const {
    view.carriedChairs = static_cast<int>(view.player->stackedChairList.size());
    view.chairCapacity = view.player->chairStackMaxCapacity;
    // Tables in scene order; the first whose wedding runs hides itself and everything after it.
    uint64_t seenBefore = std::numeric_limits<uint64_t>::max();  // entity order
    for (const WeddingTableScript* table : view.scene.componentsOf<WeddingTableScript>()) {
        if (table->isWeddingActive) {
            seenBefore = table->entity().serial();
            break;
        }
        const auto& padCanvas = table->startWeddingCanvas;
        if (padCanvas && padCanvas->activeSelf())
            for (engine::Entity* pad : view.scene.findWithTag("WeddingStartButton"))
                if (pad->getComponentInParent<WeddingTableScript>() == table &&
                    takesContacts(*pad) && !shunned(*pad, now))
                    view.pads.push_back(pad);
    }
    for (const ChairSlotGroupScript* group : view.scene.componentsOf<ChairSlotGroupScript>()) {
        engine::Entity& e = group->entity();
        if (e.serial() >= seenBefore || !engine::firstOnEntity(group)) continue;
        const int free = static_cast<int>(group->chairSlotList.size()) - group->filledCount();
        if (free > 0 && takesContacts(e) && !shunned(e, now)) {
            view.freeSlots += free;
            view.freeGroups.push_back(&e);
        }
    }
    for (const ChairBaseScript* base : view.scene.componentsOf<ChairBaseScript>()) {
        engine::Entity& e = base->entity();
        if (e.serial() >= seenBefore || !engine::firstOnEntity(base)) continue;
        if (!base->chairStackList.empty() && takesContacts(e) && !shunned(e, now))
            view.chairBases.push_back(&e);
    }
}

// Presses the start button as a finger would, once it has slid in.
void AutoplayBot::pressOpenButton(const View& view) const {
    const engine::RectTransform* rect = view.gm->startWeddingButton.get();
    if (!rect || rect->anchoredPosition().y != GameManager::kButtonOpenY) return;
    if (engine::Button* button = rect->entity().getComponent<engine::Button>()) button->press();
}

bool AutoplayBot::lasts(const View& view) const {
    if (!goal_.target) return false;
    for (const Rule& rule : rules())
        if (goal_.kind == rule.kind) return rule.holds(view, *goal_.target);
    return false;
}

void AutoplayBot::choose(const View& view) {
    goal_ = {};
    path_.clear();
    for (const Rule& rule : rules())
        if (engine::Entity* target = rule.offer(view)) {
            goal_ = {rule.kind, engine::Ref<engine::Entity>(target)};
            break;
        }
    lastHeadway_ = view.scene.time();
    bestDistance_ = std::numeric_limits<float>::max();
}

void AutoplayBot::shun(double now) {
    shunned_.push_back({goal_.target, now + kShunSeconds});
    goal_ = {};
}

bool AutoplayBot::shunned(const engine::Entity& target, double now) const {
    for (const Shunned& s : shunned_)
        if (s.target == &target && s.until > now) return true;
    return false;
}

void AutoplayBot::walkTo(const View& view, engine::Vec3 point) {
    const double now = view.scene.time();
    const float left = flatDistance(view.at, point);
    if (left <= kArrive) {
        // Standing on the goal is headway while it does something.
        if (view.doing != lastDoing_) lastHeadway_ = now;
        lastDoing_ = view.doing;
        setStick(view, 0, 0);
        if (now - lastHeadway_ > kStuckSeconds) shun(now);
        return;
    }
    if (left < bestDistance_ - kHeadway) {
        bestDistance_ = left;
        lastHeadway_ = now;
    } else if (now - lastHeadway_ > kStuckSeconds) {
        shun(now);
        setStick(view, 0, 0);
        return;
    }

    // A fresh route when the goal moved or now and then, from where the character stands.
    if (path_.empty() || flatDistance(pathEnd_, point) > kArrive ||
        now - plannedAt_ >= kReplanEvery) {
        path_.clear();
        if (view.mesh) view.mesh->findPath(view.at, point, path_);
        if (path_.empty()) path_ = {view.at, point};  // no mesh or no way: straight on
        path_.back() = point;
        pathEnd_ = point;
        plannedAt_ = now;
        corner_ = 1;
    }
    while (corner_ + 1 < path_.size() && flatDistance(view.at, path_[corner_]) < kCornerReach)
        ++corner_;
    const engine::Vec3 to = path_[std::min(corner_, path_.size() - 1)];
    const float dx = to.x - view.at.x, dz = to.z - view.at.z;
    const float length = std::hypot(dx, dz);
    if (length < 1e-4f) {
        setStick(view, 0, 0);
        return;
    }
    setStick(view, dx / length, dz / length);
}

void AutoplayBot::setStick(const View& view, float h, float v) {
    view.gm->joystick->setInput({h, v});
}

}  // namespace venue
