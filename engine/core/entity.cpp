#include "engine/core/entity.h"

#include <algorithm>
#include <cstring>

#include "engine/core/scene.h"

namespace engine {

namespace {

// Bit for bit, so that a value that differs only in the sign of a zero still counts as a change.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

Entity::Entity(Scene& scene, std::string name)
    : scene_(&scene),
      serial_(scene.nextSerial()),
      name_(std::move(name)),
      placedAt_(scene.nextPlacementStamp()) {}

Entity::~Entity() = default;

void Entity::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

// Walks the subtree after a change of active flag or parent, and tells the scene about every
// entity whose activity in the hierarchy changed.
void Entity::refreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Copies: hooks may add components or children.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    // A hook that flips the activity back has already walked everything for the new state.
    for (Component* c : comps) {
        now ? scene_->activate(*c) : scene_->deactivate(*c);
        if (activeInHierarchy_ != now) return;
    }
    std::vector<Entity*> kids = children_;
    for (Entity* child : kids) {
        child->refreshActiveInHierarchy();
        if (activeInHierarchy_ != now) return;
    }
}

void Entity::placementChanged() {
    placedAt_ = scene_->nextPlacementStamp();
}

void Entity::setLocalPosition(Vec3 p) {
    if (sameBits(p, localPosition_)) return;
    localPosition_ = p;
    placementChanged();
}
void Entity::setLocalRotation(Quat q) {
    q = q.normalized();
    if (sameBits(q, localRotation_)) return;
    localRotation_ = q;
    placementChanged();
}
void Entity::setLocalScale(Vec3 s) {
    if (sameBits(s, localScale_)) return;
    localScale_ = s;
    placementChanged();
}

Vec3 Entity::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Entity::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quat Entity::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Entity::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vec3 Entity::lossyScale() const {
    return parent_ ? scaled(parent_->lossyScale(), localScale_) : localScale_;
}

// Each level applies its own scale, rotation and offset in turn, so a parent's uneven scale
// acts along the parent's axes (a single lossy scale would not).
Vec3 Entity::transformPoint(Vec3 local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * scaled(localScale_, local);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Entity::inverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    return unscaled(localRotation_.inverse() * (inParent - localPosition_), localScale_);
}

void Entity::lookAt(Vec3 point) {
    const Vec3 dir = point - position();
    if (dir.length() < 1e-6f) return;
    Vec3 up = Vec3::up();
    if (cross(up, dir.normalized()).normalized().length() == 0.0f) {
        // Straight up or down: keep the heading and only pitch, rather than roll over.
        Vec3 r = right();
        r.y = 0;
        if (r.normalized().length() == 0.0f) r = cross(up, forward());  // lying on its side
        up = cross(dir.normalized(), r.normalized());
    }
    setRotation(Quat::lookRotation(dir, up));
}

void Entity::setParent(Entity* parent, bool keepWorldPlacement) {
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    placementChanged();
    if (keepWorldPlacement) {
        setPosition(worldPos);
        setRotation(worldRot);
        setLocalScale(parent_ ? unscaled(worldScale, parent_->lossyScale()) : worldScale);
    }
    refreshDestroyPending();
    refreshActiveInHierarchy();
}

// Moved out from under a destroyed parent, an entity no longer goes with it; moved under one,
// it does.
void Entity::refreshDestroyPending() {
    const bool pending = destroyRequested_ || ended_ || (parent_ && parent_->destroyPending_);
    if (pending == destroyPending_) return;
    destroyPending_ = pending;
    for (Entity* child : children_) child->refreshDestroyPending();
}

void Entity::detachChild(Entity* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Entity* Entity::findChild(std::string_view name) const {
    for (Entity* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

bool Entity::isDescendantOf(const Entity& other) const {
    for (const Entity* e = parent_; e; e = e->parent_)
        if (e == &other) return true;
    return false;
}

void Entity::attach(std::unique_ptr<Component> component, ComponentTypeId type) {
    component->entity_ = this;
    component->typeId_ = type;
    component->serial_ = scene_->nextSerial();
    Component& c = *component;
    components_.push_back(std::move(component));
    scene_->componentAttached(c);
}

}  // namespace engine
