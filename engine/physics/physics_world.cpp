#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/impl/collider_proxy.h"
#include "engine/physics/impl/pair_filter_dispatcher.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using physics_impl::ColliderProxy;
using physics_impl::fromBt;
using physics_impl::PairFilterDispatcher;
using physics_impl::toBt;
using Role = ColliderProxy::Role;

namespace {

// Shapes never shrink below this (metres), so a zero size or scale stays a valid shape.
constexpr float kMinExtent = 1e-4f;
// Shapes must overlap by more than this (metres) to be in contact, so that a volume standing
// on the floor, face on face, does not touch it.
constexpr float kTouchSlop = 1e-4f;
// Rays longer than this are cut to it.
constexpr float kMaxRayLength = 1e6f;

btTransform colliderTransform(const Entity& e, Vec3 center) {
    return btTransform(toBt(e.rotation()), toBt(e.transformPoint(center)));
}

std::unique_ptr<btCollisionShape> makeShape(const Collider::Shape& s) {
    switch (s.kind) {
        case Collider::Shape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
        case Collider::Shape::Kind::Capsule: {
            const float r = std::max(s.radius, kMinExtent);
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, s.height - 2 * r));
        }
        case Collider::Shape::Kind::Box:
            break;
    }
    const Vec3 h = s.halfExtents;
    return std::make_unique<btBoxShape>(
        btVector3(std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)));
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

enum class ContactEvent { Enter, Stay, Exit };

// A pair of colliders by their registration serials, the earlier one first.
struct ContactKey {
    uint64_t first = 0, second = 0;
    bool operator<(const ContactKey& o) const {
        return first != o.first ? first < o.first : second < o.second;
    }
    bool operator==(const ContactKey& o) const { return first == o.first && second == o.second; }
};

struct Contact {
    Collider* first = nullptr;  // the collider of key.first
    Collider* second = nullptr;
};

using ContactList = std::vector<std::pair<ContactKey, Contact>>;

ContactKey keyOf(const ColliderProxy& a, const ColliderProxy& b) {
    return a.serial < b.serial ? ContactKey{a.serial, b.serial} : ContactKey{b.serial, a.serial};
}

Contact contactOf(const ColliderProxy& a, const ColliderProxy& b) {
    return a.serial < b.serial ? Contact{a.collider, b.collider} : Contact{b.collider, a.collider};
}

// Bullet's default pools hold 4096 contact manifolds and as many collision algorithms, some
// megabytes written through when the world is made; a level has a few dozen contacts at a
// time. Past its pools Bullet allocates each one on its own, so this only changes where they
// live.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    PhysicsLayers layers;
    btDefaultCollisionConfiguration config{poolSizes()};
    PairFilterDispatcher dispatcher{&config, layers};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderProxy>> proxies;  // registration order
    std::unordered_map<uint64_t, ColliderProxy*> bySerial;
    std::unordered_map<const Entity*, std::vector<ColliderProxy*>> byEntity;  // registration order
    std::unordered_map<const Entity*, std::vector<Rigidbody*>> bodiesByEntity;
    std::vector<Rigidbody*> bodies;  // joining order
    std::map<ContactKey, Contact> contacts;
    uint64_t nextSerial = 1;
    int dynamicCount = 0;
    uint64_t bodyChanges = 0;  // bodies joined or left: the owners of colliders may differ

    Impl() { world.setGravity(btVector3(0, -9.81f, 0)); }

    ~Impl() {
        // Normally empty: every component leaves in its onDisable before the scene drops its
        // systems. Bullet objects must leave the world before it goes.
        for (auto& p : proxies)
            if (p->object) world.removeRigidBody(p->object.get());
    }

    // ---- bodies and their colliders -----------------------------------------------------------

    Rigidbody* bodyOf(const Entity& e) const {
        auto it = bodiesByEntity.find(&e);
        return it == bodiesByEntity.end() || it->second.empty() ? nullptr : it->second.front();
    }

    // The entity whose body a collider of `e` belongs to: the nearest one with a Rigidbody,
    // else `e` itself.
    const Entity* ownerOf(const Entity& e) const {
        for (const Entity* x = &e; x; x = x->parent())
            if (bodyOf(*x)) return x;
        return &e;
    }

    void setGravityUse(ColliderProxy& p, bool use) {
        btRigidBody& o = *p.object;
        if (use) {
            o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            o.setGravity(world.getGravity());
        } else {
            o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            o.setGravity(btVector3(0, 0, 0));
        }
        p.builtGravity = use;
    }

    void setMass(ColliderProxy& p, const Rigidbody& rb) {
        const float mass = rb.effectiveMass();
        btVector3 inertia(0, 0, 0);
        p.btShape->calculateLocalInertia(mass, inertia);
        p.object->setMassProps(mass, inertia);
        p.object->updateInertiaTensor();
        p.builtMass = rb.mass;
    }

    // (Re)creates the Bullet object of a collider in the given role, carrying a simulated
    // body's velocity across.
    void buildObject(ColliderProxy& p, Role role, Rigidbody* rb, bool newShape = false) {
        btVector3 linear(0, 0, 0), angular(0, 0, 0);
        bool carried = false;
        if (p.object) {
            if (p.dynamic()) {
                linear = p.object->getLinearVelocity();
                angular = p.object->getAngularVelocity();
                carried = role == Role::Dynamic && p.body == rb;
                if (!carried && p.body) p.body->velocity_ = fromBt(linear);
                --dynamicCount;
            }
            world.removeRigidBody(p.object.get());
            p.object.reset();
        }
        if (newShape || !p.btShape) p.btShape = makeShape(p.shape);

        const float mass = role == Role::Dynamic ? rb->effectiveMass() : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) p.btShape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.btShape.get(), inertia);
        info.m_startWorldTransform = colliderTransform(*p.entity, p.center);
        p.object = std::make_unique<btRigidBody>(info);
        p.poseStamp = 0;

        int flags = p.object->getCollisionFlags();
        if (role != Role::Dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.object->setCollisionFlags(flags);
        // Nothing sleeps: a body resting on a collider that code removes must still fall.
        p.object->forceActivationState(DISABLE_DEACTIVATION);
        p.object->setUserPointer(&p);
        p.role = role;
        p.body = role == Role::Dynamic ? rb : nullptr;
        world.addRigidBody(p.object.get(), btBroadphaseProxy::AllFilter,
                           btBroadphaseProxy::AllFilter);

        if (role == Role::Dynamic) {
            ++dynamicCount;
            p.builtMass = rb->mass;
            setGravityUse(p, rb->useGravity);
            p.object->setLinearVelocity(carried ? linear : toBt(rb->velocity_));
            p.object->setAngularVelocity(carried ? angular : btVector3(0, 0, 0));
            p.writtenPosition = p.entity->position();
            p.writtenRotation = p.entity->rotation();
        }
    }

    // Works out the role of each collider of an entity after its colliders or bodies changed.
    void refreshEntity(const Entity& e) {
        Rigidbody* rb = bodyOf(e);
        ColliderProxy* simulated = nullptr;
        auto it = byEntity.find(&e);
        if (it != byEntity.end()) {
            const std::vector<ColliderProxy*> list = it->second;
            if (rb && !rb->isKinematic) {
                for (ColliderProxy* p : list)
                    if (!p->trigger) {
                        simulated = p;
                        break;
                    }
                if (!simulated && !list.empty()) simulated = list.front();
            }
            for (ColliderProxy* p : list) {
                const Role want = p == simulated ? Role::Dynamic
                                  : rb           ? Role::Kinematic
                                                 : Role::Static;
                if (!p->object || p->role != want || (want == Role::Dynamic && p->body != rb))
                    buildObject(*p, want, rb);
            }
        }
        if (auto b = bodiesByEntity.find(&e); b != bodiesByEntity.end())
            for (Rigidbody* r : b->second) {
                r->body_ = r == rb ? simulated : nullptr;
                r->builtKinematic_ = r->isKinematic;
            }
    }

    // ---- poses ----------------------------------------------------------------------------------

    // Static and kinematic colliders take their entity's pose; a simulated body is moved only
    // when code moved its entity (or its center) since the body last wrote it. Nothing to do if
    // the entity has not moved since the last time (a rebuilt object always takes it).
    void syncPose(ColliderProxy& p) {
        const Entity& e = *p.entity;
        const uint64_t stamp = e.placementStamp();
        if (stamp == p.poseStamp) return;
        p.poseStamp = stamp;
        if (!p.dynamic()) {
            const btTransform t = colliderTransform(e, p.center);
            p.object->setWorldTransform(t);
            // A static collider carries no velocity; a kinematic one gets it from its moves.
            if (p.role == Role::Static) p.object->setInterpolationWorldTransform(t);
            return;
        }
        const Vec3 pos = e.position();
        const Quat rot = e.rotation();
        if (pos == p.writtenPosition && rot == p.writtenRotation) return;
        const btTransform t = colliderTransform(e, p.center);
        p.object->setWorldTransform(t);
        p.object->setInterpolationWorldTransform(t);
        p.writtenPosition = pos;
        p.writtenRotation = rot;
    }

    // Reads what code may have changed since the last step: body settings, collider fields,
    // layers, hierarchy and poses. What depends on where an entity is (its scale, the body it
    // belongs to, its pose) is read again only when it may have moved or bodies came or went.
    void readScene() {
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->isKinematic != bodies[i]->builtKinematic_)
                refreshEntity(bodies[i]->entity());

        for (size_t i = 0; i < proxies.size(); ++i) {
            ColliderProxy& p = *proxies[i];
            const Entity& e = *p.entity;
            p.layer = PhysicsLayers::clamp(e.layer());
            const uint64_t stamp = e.placementStamp();
            if (stamp != p.readStamp || p.ownerRead != bodyChanges) {
                p.owner = ownerOf(e);
                p.ownerRead = bodyChanges;
            }
            if (stamp != p.readStamp) p.scale = e.lossyScale();
            p.readStamp = stamp;

            const Collider& c = *p.collider;
            p.collapsed = physics_impl::collapsedScale(p.scale);
            const Collider::Shape shape = c.scaledShape(p.scale);
            if (c.isTrigger != p.trigger || !(shape == p.shape) || !(c.center == p.center)) {
                const bool triggerChanged = c.isTrigger != p.trigger;
                const bool shapeChanged = !(shape == p.shape);
                p.trigger = c.isTrigger;
                p.shape = shape;
                p.center = c.center;
                buildObject(p, p.role, p.dynamic() ? p.body : bodyOf(e), shapeChanged);
                // Which collider a body simulates prefers solid ones.
                if (triggerChanged) refreshEntity(e);
            }
            if (p.dynamic()) {
                const Rigidbody& rb = *p.body;
                if (rb.mass != p.builtMass) setMass(p, rb);
                if (rb.useGravity != p.builtGravity) setGravityUse(p, rb.useGravity);
            }
            syncPose(p);
        }
    }

    // Simulated bodies write their poses to their entities; everything else then follows its
    // entity again (it may hang below a body that just moved).
    void writeBack() {
        if (dynamicCount == 0) return;
        for (auto& owned : proxies) {
            ColliderProxy& p = *owned;
            if (!p.dynamic()) continue;
            Entity& e = *p.entity;
            const btTransform& t = p.object->getWorldTransform();
            const Quat rot = fromBt(t.getRotation()).normalized();
            e.setRotation(rot);
            e.setPosition(fromBt(t.getOrigin()) - rot * scaled(e.lossyScale(), p.center));
            p.writtenPosition = e.position();
            p.writtenRotation = e.rotation();
            p.poseStamp = e.placementStamp();
        }
        for (auto& p : proxies)
            if (!p->dynamic()) syncPose(*p);
    }

    // ---- contacts -------------------------------------------------------------------------------

    // The pairs whose shapes overlap now, sorted by key. Runs the narrow phase on the pairs
    // with a trigger, afresh, on the poses after the step.
    ContactList findOverlaps() {
        auto involvesTrigger = [](const btPersistentManifold& m) {
            return ColliderProxy::of(m.getBody0())->trigger ||
                   ColliderProxy::of(m.getBody1())->trigger;
        };
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (involvesTrigger(*m)) m->clearManifold();
        }
        dispatcher.setPass(PairFilterDispatcher::Pass::Contacts);
        world.performDiscreteCollisionDetection();
        dispatcher.setPass(PairFilterDispatcher::Pass::Dynamics);

        ContactList found;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const ColliderProxy& a = *ColliderProxy::of(m->getBody0());
            const ColliderProxy& b = *ColliderProxy::of(m->getBody1());
            if (!dispatcher.makesContact(a, b)) continue;
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() < -kTouchSlop) {
                    found.emplace_back(keyOf(a, b), contactOf(a, b));
                    break;
                }
        }
        std::sort(found.begin(), found.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const auto& x, const auto& y) { return x.first == y.first; }),
                    found.end());
        return found;
    }

    // Calls one contact hook on every active and enabled component of `self`'s entity.
    void notify(Collider& self, Collider& other, ContactEvent event, const ContactKey& key) {
        Entity& e = self.entity();
        if (e.destroyed()) return;
        // A copy: hooks may add components. None is deleted before the end of the frame.
        std::vector<Component*> targets;
        targets.reserve(e.components().size());
        for (const auto& c : e.components()) targets.push_back(c.get());
        for (Component* c : targets) {
            // An earlier hook may have ended the contact (and delivered its exit).
            if (event != ContactEvent::Exit && !contacts.count(key)) return;
            if (e.destroyed()) return;
            if (!c->isActiveAndEnabled()) continue;
            switch (event) {
                case ContactEvent::Enter:
                    c->onContactEnter(other);
                    break;
                case ContactEvent::Stay:
                    c->onContactStay(other);
                    break;
                case ContactEvent::Exit:
                    c->onContactExit(other);
                    break;
            }
        }
    }

    void notifyBoth(const Contact& c, ContactEvent event, const ContactKey& key) {
        notify(*c.first, *c.second, event, key);
        notify(*c.second, *c.first, event, key);
    }

    // Compares the overlaps found in this step with the contacts in place and delivers enter,
    // stay and exit in key order. Hooks may end contacts or remove colliders as we go.
    void deliver(const ContactList& now) {
        struct Event {
            ContactKey key;
            Contact contact;
            ContactEvent kind;
        };
        std::vector<Event> events;
        events.reserve(now.size() + contacts.size());
        auto was = contacts.begin();
        size_t i = 0;
        while (i < now.size() || was != contacts.end()) {
            if (was == contacts.end() || (i < now.size() && now[i].first < was->first)) {
                events.push_back({now[i].first, now[i].second, ContactEvent::Enter});
                ++i;
            } else if (i == now.size() || was->first < now[i].first) {
                events.push_back({was->first, was->second, ContactEvent::Exit});
                ++was;
            } else {
                events.push_back({was->first, was->second, ContactEvent::Stay});
                ++i;
                ++was;
            }
        }

        for (const Event& ev : events) {
            switch (ev.kind) {
                case ContactEvent::Enter:
                    // Either collider may have left (or rejoined under a new serial) meanwhile.
                    if (!bySerial.count(ev.key.first) || !bySerial.count(ev.key.second)) continue;
                    if (!contacts.emplace(ev.key, ev.contact).second) continue;
                    notifyBoth(ev.contact, ContactEvent::Enter, ev.key);
                    break;
                case ContactEvent::Stay:
                    if (!contacts.count(ev.key)) continue;
                    notifyBoth(ev.contact, ContactEvent::Stay, ev.key);
                    break;
                case ContactEvent::Exit: {
                    auto it = contacts.find(ev.key);
                    if (it == contacts.end()) continue;
                    contacts.erase(it);
                    notifyBoth(ev.contact, ContactEvent::Exit, ev.key);
                    break;
                }
            }
        }
    }

    // Ends every contact of a collider that is leaving the world, with an exit to both sides.
    void endContactsOf(uint64_t serial) {
        ContactList ended;
        for (auto it = contacts.begin(); it != contacts.end();) {
            if (it->first.first == serial || it->first.second == serial) {
                ended.emplace_back(*it);
                it = contacts.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& [key, c] : ended) notifyBoth(c, ContactEvent::Exit, key);
    }
};

// ---- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsLayers& PhysicsWorld::layers() {
    return impl_->layers;
}
const PhysicsLayers& PhysicsWorld::layers() const {
    return impl_->layers;
}

uint32_t PhysicsWorld::layerMask(std::initializer_list<std::string_view> names) const {
    return impl_->layers.mask(names);
}

Vec3 PhysicsWorld::gravity() const {
    return fromBt(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    impl_->world.setGravity(toBt(gravity));
    for (auto& p : impl_->proxies)
        if (p->dynamic() && p->builtGravity) p->object->setGravity(toBt(gravity));
}

size_t PhysicsWorld::contactCount() const {
    return impl_->contacts.size();
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->proxies.size();
}

bool PhysicsWorld::inContact(const Collider& a, const Collider& b) const {
    if (!a.proxy_ || !b.proxy_) return false;
    return impl_->contacts.count(keyOf(*a.proxy_, *b.proxy_)) > 0;
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.proxy_) return;
    Impl& m = *impl_;
    Entity& e = collider.entity();
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.collider = &collider;
    p.entity = &e;
    p.serial = m.nextSerial++;
    p.trigger = collider.isTrigger;
    p.layer = PhysicsLayers::clamp(e.layer());
    p.owner = m.ownerOf(e);
    p.shape = collider.scaledShape(e.lossyScale());
    p.collapsed = physics_impl::collapsedScale(e.lossyScale());
    p.center = collider.center;
    collider.proxy_ = &p;
    m.bySerial.emplace(p.serial, &p);
    m.byEntity[&e].push_back(&p);
    m.proxies.push_back(std::move(owned));
    m.refreshEntity(e);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderProxy* p = collider.proxy_;
    if (!p) return;
    Impl& m = *impl_;
    collider.proxy_ = nullptr;
    const uint64_t serial = p->serial;
    const Entity& e = *p->entity;

    if (p->object) {
        if (p->dynamic()) {
            if (p->body) p->body->velocity_ = fromBt(p->object->getLinearVelocity());
            --m.dynamicCount;
        }
        m.world.removeRigidBody(p->object.get());
    }
    m.bySerial.erase(serial);
    auto& list = m.byEntity[&e];
    list.erase(std::remove(list.begin(), list.end(), p), list.end());
    if (list.empty()) m.byEntity.erase(&e);
    auto it = std::find_if(m.proxies.begin(), m.proxies.end(),
                           [p](const std::unique_ptr<ColliderProxy>& q) { return q.get() == p; });
    std::unique_ptr<ColliderProxy> owned = std::move(*it);
    m.proxies.erase(it);
    // Another collider of the entity may take over its body.
    m.refreshEntity(e);
    owned.reset();

    m.endContactsOf(serial);
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.inWorld_) return;
    Impl& m = *impl_;
    body.inWorld_ = true;
    ++m.bodyChanges;
    m.bodies.push_back(&body);
    m.bodiesByEntity[&body.entity()].push_back(&body);
    m.refreshEntity(body.entity());
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    if (!body.inWorld_) return;
    Impl& m = *impl_;
    ++m.bodyChanges;
    const Entity& e = body.entity();
    m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), &body), m.bodies.end());
    auto& list = m.bodiesByEntity[&e];
    list.erase(std::remove(list.begin(), list.end(), &body), list.end());
    if (list.empty()) m.bodiesByEntity.erase(&e);
    m.refreshEntity(e);  // saves the body's velocity if it was simulated
    body.inWorld_ = false;
    body.body_ = nullptr;
}

void PhysicsWorld::fixedStep(Scene& scene, float step) {
    Impl& m = *impl_;
    if (m.proxies.empty() || !(step > 0)) return;
    m.readScene();
    m.world.stepSimulation(step, 0, step);
    m.writeBack();
    const ContactList overlaps = m.findOverlaps();
    FrameTimings::Scope timed(scene.timings(), FrameTimings::Contacts);
    m.deliver(overlaps);
}

void PhysicsWorld::entityDestroyed(Scene& /*scene*/, Entity& entity) {
    // Normally nothing is left: the entity's components left the world in onDisable.
    Impl& m = *impl_;
    if (auto it = m.byEntity.find(&entity); it != m.byEntity.end()) {
        const std::vector<ColliderProxy*> left = it->second;
        for (ColliderProxy* p : left) removeCollider(*p->collider);
    }
    if (auto it = m.bodiesByEntity.find(&entity); it != m.bodiesByEntity.end()) {
        const std::vector<Rigidbody*> left = it->second;
        for (Rigidbody* rb : left) removeBody(*rb);
    }
}

namespace {
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* p =
            ColliderProxy::of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!p || (p->trigger && !triggers)) return false;
        return (mask & PhysicsLayers::bit(p->entity->layer())) != 0;
    }
    uint32_t mask;
    bool triggers;
};
}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit, bool hitTriggers) {
    Impl& m = *impl_;
    const float length = direction.length();
    if (!(maxDistance > 0) || !(length > 1e-6f) || !finite(origin) || !finite(direction))
        return false;
    if (m.proxies.empty() || layerMask == 0) return false;
    const float distance = std::min(maxDistance, kMaxRayLength);
    const Vec3 dir = direction / length;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * distance);

    m.readScene();
    m.world.updateAabbs();
    LayerRayCallback cb(from, to, layerMask, hitTriggers);
    m.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = ColliderProxy::of(cb.m_collisionObject)->collider;
        hit->point = fromBt(cb.m_hitPointWorld);
        hit->normal = fromBt(cb.m_hitNormalWorld).normalized();
        hit->distance = cb.m_closestHitFraction * distance;
    }
    return true;
}

}  // namespace engine
