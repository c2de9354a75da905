/*
 * Drives a scene's entities and components through their lifecycle and runs its frames. In a
 * started scene, new components on active entities get their creation hooks at once, or when their
 * template is complete, and wait in attached_ until mergeAttached() puts them into the ordered
 * list that updates walk. update() runs fixed steps, starts, updates, systems, tweens and routines
 * in that order, and destroys last. destroy() only queues; destroyPending() runs the hooks and
 * frees the objects. Flags such as created_, live_ and ended_ stop hooks from re-entering a step
 * already taken.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
// More fixed steps than this in one frame are dropped, so a long stall cannot snowball.
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

Scene::Scene(Platform& platform) : platform_(platform), tweens_(clock_), routines_(clock_) {}

Scene::~Scene() {
    // Ends everything while observers are still attached, so they hear of each disabling and
    // destruction; only then are their scene pointers cleared.
    destroyAll();
    for (SceneObserver* o : observers_)
        if (o) o->scene_ = nullptr;
}

void Scene::addObserver(SceneObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), nullptr), observers_.end());
    observers_.push_back(&observer);
    observer.scene_ = this;
}

// Only cleared here: an observer may leave while the others are being told something.
void Scene::removeObserver(SceneObserver& observer) {
    for (SceneObserver*& o : observers_)
        if (o == &observer) o = nullptr;
    observer.scene_ = nullptr;
}

void Scene::notifyChanged(Component& c, ComponentChange what) {
    tellObservers([&](SceneObserver& o) { o.componentChanged(c, what); });
}

void Scene::enableNow(Component& c) {
    // Set before the hook, so that a call back into activate() or enableChanged() from onEnable
    // finds the component live and does not enable it again.
    c.live_ = true;
    c.onEnable();
    tellObservers([&](SceneObserver& o) { o.componentEnabled(c); });
}

void Scene::disableNow(Component& c) {
    c.live_ = false;
    c.onDisable();
    tellObservers([&](SceneObserver& o) { o.componentDisabled(c); });
}

void Scene::beginDestruction(Component& c) {
    c.destroying_ = true;
    for (ComponentIndexBase* index : indexed_) index->remove(c);
    tellObservers([&](SceneObserver& o) { o.componentDestroyed(c); });
}

void Scene::destroyAll() {
    // Components added since the last frame are still waiting to be merged: they end too.
    mergeAttached();
    // Components go before the systems they may still talk to.
    for (Component* c : components_)
        if (c->live_) {
            disableNow(*c);
        }
    // Siblings still answer getComponent in these hooks, as they always have here.
    for (Component* c : components_) {
        if (c->created_) c->onDestroy();
        tellObservers([&](SceneObserver& o) { o.componentDestroyed(*c); });
    }
    for (auto& e : entities_) {
        e->parent_ = nullptr;
        e->children_.clear();
    }
    components_.clear();
    attached_.clear();
    indexed_.clear();
    indexes_.clear();
    entities_.clear();
    systems_.clear();
    systemOrder_.clear();
}

Entity& Scene::createEntity(std::string name, Entity* parent) {
    entities_.push_back(std::make_unique<Entity>(*this, std::move(name)));
    Entity& e = *entities_.back();
    if (parent) e.setParent(parent, false);
    return e;
}

Entity& Scene::instantiate(const EntityTemplate& tmpl, Vec3 position, Quat rotation,
                           Entity* parent) {
    // While this count is above zero, added components are only collected. Their creation hooks
    // therefore find the finished tree, already at the position and rotation given here.
    ++constructing_;
    Entity& root = tmpl.build(*this, parent);
    root.setPosition(position);
    root.setRotation(rotation);
    finishConstruction();
    tellObservers([&](SceneObserver& o) { o.templateInstantiated(root); });
    return root;
}

Entity& Scene::instantiate(const EntityTemplate& tmpl, Entity* parent) {
    ++constructing_;
    Entity& root = tmpl.build(*this, parent);
    finishConstruction();
    tellObservers([&](SceneObserver& o) { o.templateInstantiated(root); });
    return root;
}

// The template is built: its components run their creation hooks now, in creation order.
void Scene::finishConstruction() {
    // A template built inside another takes the count from 2 to 1 and leaves its components for
    // the outermost call.
    if (--constructing_ > 0) return;
    std::vector<Component*> built = std::move(constructed_);
    constructed_.clear();
    // Before the scene starts the list can be dropped, since start() finds these components in
    // components_.
    if (!started_) return;
    for (Component* c : built)
        if (!c->created_ && c->entity_->activeInHierarchy() && !c->entity_->destroyPending_)
            runCreate(*c);
}

// Returns the first active match in creation order, or else the first inactive one; entities
// awaiting destruction are skipped, and no match gives null.
Entity* Scene::find(std::string_view name) const {
    Entity* inactive = nullptr;
    for (const auto& e : entities_) {
        if (e->destroyPending_ || e->name_ != name) continue;
        if (e->activeInHierarchy()) return e.get();
        if (!inactive) inactive = e.get();
    }
    return inactive;
}

std::vector<Entity*> Scene::findWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    for (const auto& e : entities_)
        if (e->tag_ == tag && !e->destroyPending_ && e->activeInHierarchy()) out.push_back(e.get());
    return out;
}

// Marks the whole subtree at once, so find() and updates pass over it from now on while its hooks
// and deletion wait for destroyPending().
void Scene::markDestroyed(Entity& e) {
    e.destroyPending_ = true;
    for (Entity* c : e.children_) markDestroyed(*c);
}

void Scene::destroy(Entity& entity) {
    // Also kept when its parent is already going: it may be moved out before the frame ends.
    if (entity.destroyRequested_ || entity.ended_) return;
    entity.destroyRequested_ = true;
    markDestroyed(entity);
    pendingEntities_.emplace_back(entity);
}

void Scene::destroy(Component& component) {
    // Nothing is marked here, so the component can go on updating until the end of the frame. If
    // it is queued twice, the first entry frees it and the second Ref reads as empty.
    pendingComponents_.emplace_back(component);
}

// ---- creation steps -------------------------------------------------------------------------

void Scene::componentAttached(Component& c) {
    attached_.push_back(&c);
    for (ComponentIndexBase* index : indexed_) index->add(c);
    tellObservers([&](SceneObserver& o) { o.componentAdded(c); });
    if (constructing_ > 0) {
        constructed_.push_back(&c);
        return;
    }
    if (started_ && c.entity_->activeInHierarchy() && !c.entity_->ended_) runCreate(c);
}

void Scene::mergeAttached() {
    if (attached_.empty()) return;
    std::vector<Component*> added = std::move(attached_);
    attached_.clear();
    for (Component* c : added) {
        // Stable by execution order: after every component of the same or an earlier place.
        const int order = c->executionOrder();
        // Searching from the back places equals last: with orders 0, 0, 5 in the list, a new 0
        // lands just before the 5.
        auto pos = components_.end();
        while (pos != components_.begin() && (*(pos - 1))->executionOrder() > order) --pos;
        components_.insert(pos, c);
    }
}

void Scene::runCreate(Component& c) {
    c.created_ = true;
    c.onCreate();
    if (c.enabled_ && c.entity_->activeInHierarchy() && !c.live_ && !c.destroying_) {
        enableNow(c);
    }
    // Queued even when disabled: runPendingStarts() drops it if it is not live by then, and
    // enabling it later queues it again because started_ is still false.
    pendingStart_.emplace_back(c);
}

void Scene::activate(Component& c) {
    if (!started_ || constructing_ > 0 || c.destroying_ || c.entity_->ended_) return;
    if (!c.created_) {
        runCreate(c);
        return;
    }
    if (c.enabled_ && !c.live_) {
        enableNow(c);
        if (!c.started_) pendingStart_.emplace_back(c);
    }
}

void Scene::deactivate(Component& c) {
    if (c.live_) {
        disableNow(c);
    }
    // Deactivation ends the routines, whereas enableChanged() leaves them running when only the
    // component is disabled.
    routines_.stopAll(c);
}

void Scene::enableChanged(Component& c) {
    if (!started_ || !c.created_ || !c.entity_->activeInHierarchy() || c.destroying_ ||
        c.entity_->ended_)
        return;
    if (c.enabled_ && !c.live_) {
        enableNow(c);
        if (!c.started_) pendingStart_.emplace_back(c);
    } else if (!c.enabled_ && c.live_) {
        disableNow(c);
    }
}

void Scene::start() {
    if (started_) return;
    // Set before any hook runs, so components that hooks add to active entities are created by
    // componentAttached() instead of being missed by the copied list below.
    started_ = true;
    mergeAttached();
    const std::vector<Component*> order = components_;
    for (Component* c : order)
        if (!c->created_ && c->entity_->activeInHierarchy() && !c->entity_->destroyPending_)
            runCreate(*c);
    runPendingStarts();
}

void Scene::runStart(Component& c) {
    c.started_ = true;
    c.onStart();
}

void Scene::runPendingStarts() {
    // Starts queued by these hooks collect in a fresh list for the next call, so this loop walks a
    // list that cannot grow under it.
    std::vector<Ref<Component>> pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (const Ref<Component>& r : pending) {
        Component* c = r.get();
        if (!c || c->started_ || !c->live_ || c->destroying_ || c->entity_->destroyPending_)
            continue;
        runStart(*c);
    }
}

// ---- the frame ------------------------------------------------------------------------------

void Scene::runUpdates() {
    mergeAttached();
    // The count is fixed before the hooks run, and components they add go to attached_, to be
    // merged by a later call.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->live_ && !c->destroying_ && !c->entity_->destroyPending_)
            c->onUpdate();
    }
}

void Scene::update(float dt) {
    if (!started_) start();
    ++clock_.frame;
    clock_.now += dt;
    if (timings_) timings_->countFrame();

    physicsAccumulator_ += dt;
    // deltaTime_ holds the fixed step while systems step and the frame's dt afterwards, so each
    // phase sees the length it advances by.
    deltaTime_ = fixedStep_;
    int steps = 0;
    {
        // The contact hooks are timed on their own (by the physics world), inside this span.
        const double contactsBefore = timings_ ? timings_->seconds(FrameTimings::Contacts) : 0;
        const auto t0 = std::chrono::steady_clock::now();
        // With a step of 0.02, a dt of 0.05 runs two steps and carries 0.01 over. The tolerance
        // lets a step run when rounding leaves the sum a hair short.
        while (physicsAccumulator_ >= fixedStep_ - 1e-7 && steps < kMaxPhysicsStepsPerFrame) {
            physicsAccumulator_ -= fixedStep_;
            ++steps;
            for (size_t i = 0; i < systemOrder_.size(); ++i)
                systemOrder_[i]->fixedStep(*this, fixedStep_);
        }
        if (timings_)
            timings_->add(
                FrameTimings::Physics,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() -
                    (timings_->seconds(FrameTimings::Contacts) - contactsBefore));
    }
    // At the cap all remaining time goes: with a step of 0.02, a one-second stall runs 0.16
    // seconds and drops 0.84.
    if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0;
    deltaTime_ = dt;

    {
        FrameTimings::Scope timed(timings_, FrameTimings::Updates);
        // Comes before the updates, which skip components whose started_ is false, so a new
        // component can start and update in the same frame.
        runPendingStarts();
        runUpdates();
    }
    {
        FrameTimings::Scope timed(timings_, FrameTimings::Systems);
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->frameStep(*this, dt);
    }
    {
        FrameTimings::Scope timed(timings_, FrameTimings::Tweens);
        tweens_.step();
    }
    {
        FrameTimings::Scope timed(timings_, FrameTimings::Routines);
        routines_.resumeDue();
    }
    FrameTimings::Scope timed(timings_, FrameTimings::Destruction);
    // Last, so objects destroyed during the frame stay allocated through every earlier phase.
    destroyPending();
}

void Scene::quit() {
    if (quitRan_) return;
    // Set first, so an onQuit that calls quit() returns at once. Disabled and inactive components
    // are told too, provided they were created.
    quitRan_ = true;
    mergeAttached();
    for (Component* c : components_)
        if (c->created_ && !c->destroying_) c->onQuit();
    platform_.app.quitRequested = true;
}

// ---- destruction ----------------------------------------------------------------------------

void Scene::runDestroyHooks(Entity& e, std::vector<Entity*>& doomed) {
    // The subtree, less any part already ended this round (a child destroyed before its parent).
    std::vector<Entity*> subtree;
    if (!e.ended_) subtree.push_back(&e);
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Entity* c : subtree[i]->children_)
            if (!c->ended_) subtree.push_back(c);
    // Marked first, so that hooks can neither create nor enable anything on them.
    for (Entity* x : subtree) {
        x->destroyPending_ = true;
        x->ended_ = true;
        doomed.push_back(x);
    }
    // Hooks may add components: walk copies.
    std::vector<Component*> comps;
    for (Entity* x : subtree)
        for (auto& c : x->components_) comps.push_back(c.get());
    // Disabling finishes for the whole subtree before the first onDestroy runs.
    for (Component* c : comps)
        if (c->live_) {
            disableNow(*c);
        }
    for (Component* c : comps) {
        if (c->destroying_) continue;
        beginDestruction(*c);
        if (c->created_) c->onDestroy();
        routines_.stopAll(*c);
    }
    // Systems hear last, after the component hooks and while the entity still exists.
    for (Entity* x : subtree)
        for (size_t i = 0; i < systemOrder_.size(); ++i)
            systemOrder_[i]->entityDestroyed(*this, *x);
}

void Scene::destroyComponentNow(Component& c) {
    if (c.destroying_) return;
    if (c.live_) {
        disableNow(c);
    }
    beginDestruction(c);
    if (c.created_) c.onDestroy();
    routines_.stopAll(c);
    auto drop = [&c](std::vector<Component*>& v) {
        v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    };
    drop(components_);
    drop(attached_);
    // Erasing the owning pointer frees c, so it comes after the lists of plain pointers have let
    // go of it.
    auto& owned = c.entity_->components_;
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; }),
                owned.end());
}

void Scene::destroyPending() {
    // Hooks may destroy more; keep going until nothing is left.
    while (!pendingEntities_.empty() || !pendingComponents_.empty()) {
        std::vector<Ref<Component>> comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (const Ref<Component>& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);

        std::vector<Ref<Entity>> ents = std::move(pendingEntities_);
        pendingEntities_.clear();
        std::vector<Entity*> doomed;
        // An entity queued along with its parent may already have ended here; its hooks are then
        // not run again.
        for (const Ref<Entity>& r : ents)
            if (Entity* e = r.get()) runDestroyHooks(*e, doomed);
        if (doomed.empty()) continue;

        std::sort(doomed.begin(), doomed.end());
        doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
        auto isDoomed = [&doomed](const Entity* e) {
            return std::binary_search(doomed.begin(), doomed.end(), e);
        };
        // Only the top of a doomed subtree has a surviving parent to be taken out of; links inside
        // the subtree vanish with it.
        for (Entity* e : doomed)
            if (e->parent_ && !isDoomed(e->parent_)) e->parent_->detachChild(e);
        // Hooks may have put live entities under doomed ones: they go too, in the next round.
        for (Entity* e : doomed)
            for (Entity* child : std::vector<Entity*>(e->children_))
                if (!isDoomed(child)) {
                    e->detachChild(child);
                    child->parent_ = nullptr;
                    child->placementChanged();
                    destroy(*child);
                }
        auto componentDoomed = [&](Component* c) { return isDoomed(c->entity_); };
        // Must precede the erase of entities_: componentDoomed reads each component's entity_, and
        // the components are freed with their entities.
        components_.erase(std::remove_if(components_.begin(), components_.end(), componentDoomed),
                          components_.end());
        attached_.erase(std::remove_if(attached_.begin(), attached_.end(), componentDoomed),
                        attached_.end());
        // Children hold no ownership, so the order of deletion does not matter.
        entities_.erase(
            std::remove_if(entities_.begin(), entities_.end(),
                           [&](const std::unique_ptr<Entity>& e) { return isDoomed(e.get()); }),
            entities_.end());
    }
}

}  // namespace engine
