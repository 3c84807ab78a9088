#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "platform/physics/BoxGeometry.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

// Kinematic bodies must pair with each other, so every moving body is in the default
// group and meets everything; static colliders meet everything but other statics.
constexpr int MovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int MovingMask = btBroadphaseProxy::AllFilter;
constexpr int StaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int StaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

Collider* ColliderOf(const btCollisionObject* object) {
    return static_cast<Collider*>(object->getUserPointer());
}

bool OnLayers(const btBroadphaseProxy* proxy, std::uint32_t layerMask) {
    const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!c) return false;
    const int layer = c->node().layer;
    return layer >= 0 && layer < 32 && (layerMask >> layer) & 1u;
}

std::uint64_t PairKey(int idA, int idB) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(idA)) << 32) | static_cast<std::uint32_t>(idB);
}

/// Whether the segment from `from` to `to` meets the box from `low` to `high`.
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& low, const btVector3& high) {
    btScalar enter = 0, exit = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar start = from[axis];
        const btScalar delta = to[axis] - start;
        if (delta == 0) {
            if (start < low[axis] || start > high[axis]) return false;
            continue;
        }
        btScalar t0 = (low[axis] - start) / delta;
        btScalar t1 = (high[axis] - start) / delta;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return true;
}

/// A segment set up to be tested against many bounds: the slab test of SegmentMeetsBox
/// with the divisions made once. Bullet pads every body's bounds by its contact
/// threshold, so a rounding step here never turns away a body the exact test would hit.
struct SegmentSlabs {
    SegmentSlabs(const btVector3& from, const btVector3& to) {
        for (int axis = 0; axis < 3; ++axis) {
            start[axis] = from[axis];
            const btScalar delta = to[axis] - from[axis];
            still[axis] = delta == 0;
            inverse[axis] = still[axis] ? 0 : 1 / delta;
            reachLow[axis] = std::min(from[axis], to[axis]);
            reachHigh[axis] = std::max(from[axis], to[axis]);
        }
    }
    bool Meets(const float low[3], const float high[3]) const {
        // Bounds beside the segment's own are ruled out first, without a branch per axis:
        // most bodies in a cell are. (The slab test turns them away too.)
        const bool beside = (high[0] < reachLow[0]) | (low[0] > reachHigh[0]) | (high[1] < reachLow[1]) |
                            (low[1] > reachHigh[1]) | (high[2] < reachLow[2]) | (low[2] > reachHigh[2]);
        if (beside) return false;
        btScalar enter = 0, exit = 1;
        for (int axis = 0; axis < 3; ++axis) {
            if (still[axis]) {
                if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
                continue;
            }
            btScalar t0 = (low[axis] - start[axis]) * inverse[axis];
            btScalar t1 = (high[axis] - start[axis]) * inverse[axis];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
            if (enter > exit) return false;
        }
        return true;
    }
    btScalar start[3];
    btScalar inverse[3];
    btScalar reachLow[3];
    btScalar reachHigh[3];
    bool still[3];
};

/// The broadphase hands over every leaf whose padded volume the ray crosses; the
/// proxy's own bounds rule most of those out before the exact test.
bool RayMayHit(const btVector3& from, const btVector3& to, const btBroadphaseProxy* proxy) {
    return SegmentMeetsBox(from, to, proxy->m_aabbMin, proxy->m_aabbMax);
}

/// Whether a hit at `fraction` on `object` beats the callback's closest so far. Exact
/// ties (a ray through the point where two boxes touch) go to the collider created
/// first, whatever order the leaves are visited in.
bool Nearer(btScalar fraction, int id, const btCollisionWorld::RayResultCallback& result) {
    if (fraction < result.m_closestHitFraction) return true;
    if (fraction > result.m_closestHitFraction || fraction >= 1 || !result.m_collisionObject) return false;
    const Collider* held = ColliderOf(result.m_collisionObject);
    return held && id < held->GetInstanceID();
}

bool Nearer(btScalar fraction, const btCollisionObject& object, const btCollisionWorld::RayResultCallback& result) {
    const Collider* mine = ColliderOf(&object);
    if (fraction < result.m_closestHitFraction) return true;
    return mine && Nearer(fraction, mine->GetInstanceID(), result);
}

/// The exact ray test against one collision object: the slab test for a box (every
/// collider the game has), Bullet's general convex cast for any other shape.
void RayAgainst(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                btCollisionWorld::RayResultCallback& result) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btScalar fraction = 0;
        btVector3 normal;
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        if (SegmentEntersBox(from, to, object.getWorldTransform(), half, fraction, normal) &&
            Nearer(fraction, object, result)) {
            btCollisionWorld::LocalRayResult hit(&object, nullptr, normal, fraction);
            result.addSingleResult(hit, true);
        }
        return;
    }
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(&object),
                                    shape, object.getWorldTransform(), result);
}

/// A long ray's walk of the broadphase tree, leaf by leaf through RayAgainst.
struct TreeRay : btBroadphaseRayCallback {
    TreeRay(const btVector3& rayFrom, const btVector3& rayTo, btCollisionWorld::RayResultCallback& rayResult)
        : from(rayFrom), to(rayTo), result(rayResult) {
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (result.needsCollision(object->getBroadphaseHandle())) RayAgainst(from, to, *object, result);
        return true;
    }
    btVector3 from, to;
    btCollisionWorld::RayResultCallback& result;
};

struct ClosestOnLayers : btCollisionWorld::ClosestRayResultCallback {
    ClosestOnLayers(const btVector3& from, const btVector3& to, std::uint32_t mask)
        : ClosestRayResultCallback(from, to), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) && RayMayHit(m_rayFromWorld, m_rayToWorld, proxy) &&
               OnLayers(proxy, layerMask);
    }
    std::uint32_t layerMask;
};

struct AllOnLayers : btCollisionWorld::AllHitsRayResultCallback {
    AllOnLayers(const btVector3& from, const btVector3& to, std::uint32_t mask)
        : AllHitsRayResultCallback(from, to), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AllHitsRayResultCallback::needsCollision(proxy) && RayMayHit(m_rayFromWorld, m_rayToWorld, proxy) &&
               OnLayers(proxy, layerMask);
    }
    std::uint32_t layerMask;
};

struct OverlapOnLayers : btCollisionWorld::ContactResultCallback {
    OverlapOnLayers(const btCollisionObject& probeObject, std::uint32_t mask) : probe(probeObject), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && OnLayers(proxy, layerMask);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* other = a->getCollisionObject() == &probe ? b->getCollisionObject()
                                                                           : a->getCollisionObject();
        if (Collider* c = ColliderOf(other); c && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
    const btCollisionObject& probe;
    std::uint32_t layerMask;
    std::vector<Collider*> found;
};

bool IsBox(const btCollisionObject& object) {
    return object.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

/// Bullet's dispatcher, except for pairs of two boxes with a trigger among them: of
/// those only "touching or not" is ever read, so they get the exact overlap test in
/// place of contact generation. The touching ones are listed for the world after the step.
class TriggerPairDispatcher : public btCollisionDispatcher {
public:
    using ObjectPair = std::pair<const btCollisionObject*, const btCollisionObject*>;

    /// `touchingBefore` is the world's sorted list of pair keys touching after the last step.
    TriggerPairDispatcher(btCollisionConfiguration* configuration, std::vector<ObjectPair>& touchingList,
                          const std::vector<std::uint64_t>& touchingBefore)
        : btCollisionDispatcher(configuration), touching(touchingList), before(touchingBefore) {
        setNearCallback(&Near);
    }

private:
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        if (!trigger || !IsBox(*a) || !IsBox(*b)) {
            defaultNearCallback(pair, base, info);
            return;
        }
        auto& self = static_cast<TriggerPairDispatcher&>(base);
        if (!base.needsCollision(a, b)) {
            // Bullet passes over a pair at rest (a wreck asleep on a static trigger, say):
            // neither has moved since it was last tested, so the pair stays as it was,
            // as a manifold would. Dropping it would start the contact again on waking.
            if (self.WasTouching(a, b)) self.touching.emplace_back(a, b);
            return;
        }
        // The pair still gets its algorithm and (empty) manifold when Bullet would make
        // them: the solver walks the dispatcher's manifolds in their order, and a
        // trigger manifold coming or going moves the others in that list. Without it
        // the wrecks' contacts would be solved in another order, which changes how they
        // tumble by rounding and, through them, how a level plays.
        if (!pair.m_algorithm) {
            const btCollisionObjectWrapper wrapA(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
            const btCollisionObjectWrapper wrapB(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
            pair.m_algorithm = base.findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        if (pair.m_algorithm) self.EmptyManifolds(*pair.m_algorithm);
        // The broadphase pairs padded volumes; boxes whose own bounds (which hold them
        // with room to spare) are apart cannot touch.
        if (!TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax, pair.m_pProxy1->m_aabbMin,
                                  pair.m_pProxy1->m_aabbMax))
            return;
        const btVector3 halfA = static_cast<const btBoxShape*>(a->getCollisionShape())->getHalfExtentsWithMargin();
        const btVector3 halfB = static_cast<const btBoxShape*>(b->getCollisionShape())->getHalfExtentsWithMargin();
        if (BoxesTouch(a->getWorldTransform(), halfA, b->getWorldTransform(), halfB)) self.touching.emplace_back(a, b);
    }

    /// Drops the points a pair made before it had a trigger, so that its manifold tells
    /// the world nothing.
    void EmptyManifolds(btCollisionAlgorithm& algorithm) {
        manifolds.resize(0);
        algorithm.getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
            if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
    }

    bool WasTouching(const btCollisionObject* a, const btCollisionObject* b) const {
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        if (!ca || !cb) return false;
        const int idA = ca->GetInstanceID(), idB = cb->GetInstanceID();
        return std::binary_search(before.begin(), before.end(), idA < idB ? PairKey(idA, idB) : PairKey(idB, idA));
    }

    std::vector<ObjectPair>& touching;
    const std::vector<std::uint64_t>& before;
    btManifoldArray manifolds;  // scratch, keeps its room between pairs
};

/// Bullet's dynamics world, sparing work whose results nothing reads:
/// - a kinematic trigger does not have its velocity worked out each step: the velocity
///   of a body without contact response is read by nothing (the solver sees only pairs
///   with a response on both sides). It keeps its last pose as Bullet would, so that a
///   trigger turned solid gets the right velocity from its first step on.
/// - with no dynamic body in the world (`hasDynamicBodies` false) there is nothing to
///   move, wake or put to sleep: islands, solver, integration, sleeping and forces are
///   passed over. What they would write on static and kinematic bodies (island tags, solver
///   ids) is written afresh before it is read in any step that has a dynamic body.
///   Collision detection runs as ever: the pairs and contact lists it keeps decide how
///   later wrecks are solved.
class SparingDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    bool hasDynamicBodies = true;

    void synchronizeMotionStates() override {
        if (hasDynamicBodies) btDiscreteDynamicsWorld::synchronizeMotionStates();
    }
    void clearForces() override {
        if (hasDynamicBodies) btDiscreteDynamicsWorld::clearForces();
    }

protected:
    void saveKinematicState(btScalar timeStep) override {
        if (timeStep == btScalar(0)) return;
        for (int i = 0, n = m_collisionObjects.size(); i < n; ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
            if (body->hasContactResponse())
                body->saveKinematicState(timeStep);
            else
                body->setInterpolationWorldTransform(body->getWorldTransform());
        }
    }
    void predictUnconstraintMotion(btScalar timeStep) override {
        if (hasDynamicBodies) btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    }
    void calculateSimulationIslands() override {
        if (hasDynamicBodies) btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
    void solveConstraints(btContactSolverInfo& solverInfo) override {
        if (hasDynamicBodies) btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    }
    void integrateTransforms(btScalar timeStep) override {
        if (hasDynamicBodies) btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }
    void updateActivationState(btScalar timeStep) override {
        if (hasDynamicBodies) btDiscreteDynamicsWorld::updateActivationState(timeStep);
    }
};

bool UnitDirection(const glm::vec3& direction, glm::vec3& unit) {
    const float length = glm::length(direction);
    if (!(length > 0) || !std::isfinite(length)) return false;
    unit = direction / length;
    return true;
}

// The world Of last found, and its scene; cleared when that world goes.
PhysicsWorld* lastWorld = nullptr;
const Scene* lastScene = nullptr;

btDefaultCollisionConstructionInfo PoolSizes() {
    // Bullet's pools hold 4096 contact manifolds and algorithms each by default, some
    // megabytes written through when the world is made. Trigger pairs make neither here
    // and a level's crashes touch few bodies at once; past the pools Bullet allocates.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : owner(scene),
      configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher(std::make_unique<TriggerPairDispatcher>(configuration.get(), touchingBoxes, touching)),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<SparingDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get())) {
    world->setGravity(btVector3(0, -9.81f, 0));
    // Bullet refreshes the bounds of active bodies each step; static colliders get
    // theirs refreshed when their node moves (Pull), not every step.
    world->setForceUpdateAllAabbs(false);
    // Moving bodies find their new pairs in one walk of the tree against itself per
    // step, not one walk per body each time its bounds move.
    broadphase->m_deferedcollide = true;
}

PhysicsWorld::~PhysicsWorld() {
    if (lastWorld == this) {
        lastWorld = nullptr;
        lastScene = nullptr;
    }
    for (Collider* c : colliders) {
        if (c->body->getBroadphaseHandle()) world->removeRigidBody(c->body.get());
        c->world = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (lastWorld && lastScene == &scene) return *lastWorld;
    PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
    lastWorld = &world;
    lastScene = &scene;
    return world;
}

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(world->getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& value) {
    world->setGravity(ToBullet(value));
    // Bullet copies the world's gravity into a body only when the body is added.
    for (Collider* c : colliders)
        if (c->mode == Collider::Mode::Dynamic && c->appliedGravity) c->body->setGravity(ToBullet(value));
}

// Membership ------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.world) return;
    c.world = this;
    c.worldIndex = colliders.size();
    colliders.push_back(&c);
    if (!c.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
        c.body = std::make_unique<btRigidBody>(info);
        c.body->setUserPointer(&c);
    }
    added.push_back(&c);
}

void PhysicsWorld::FlushAdded() {
    for (std::size_t i = 0; i < added.size(); ++i) Refresh(*added[i]);
    added.clear();
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world != this) return;
    ++boundsVersion;
    if (c.mode == Collider::Mode::Static) ++staticVersion;
    if (c.body->getBroadphaseHandle()) world->removeRigidBody(c.body.get());
    Collider* last = colliders.back();
    colliders[c.worldIndex] = last;
    last->worldIndex = c.worldIndex;
    colliders.pop_back();
    c.world = nullptr;
    std::erase(added, &c);
    // Its contacts end; coming back while touching is a new contact.
    const auto id = static_cast<std::uint32_t>(c.GetInstanceID());
    std::erase_if(touching, [id](std::uint64_t key) {
        return static_cast<std::uint32_t>(key >> 32) == id || static_cast<std::uint32_t>(key) == id;
    });
}

// Settings --------------------------------------------------------------------

void PhysicsWorld::Refresh(Collider& c) {
    Rigidbody* rb = c.rigidbody;
    const Collider::Mode wanted = !rb ? Collider::Mode::Static
                                      : rb->isKinematic ? Collider::Mode::Kinematic : Collider::Mode::Dynamic;
    // The scale is worked out from the world matrix: only when the node's has changed.
    if (const std::uint64_t stamp = c.node().worldStamp(); stamp != c.scaleStamp) {
        c.scaleStamp = stamp;
        c.nodeScale = c.node().lossyScale();
    }
    const glm::vec3 scale = c.nodeScale;
    const bool shapeOutdated = !c.shape || c.ShapeOutdated() || scale != c.builtScale;
    const bool inWorld = c.body->getBroadphaseHandle() != nullptr;
    if (c.node().layer != c.appliedLayer) {
        // The ray grids know each body's layer as it was when they were filled.
        c.appliedLayer = c.node().layer;
        ++staticVersion;
        ++boundsVersion;
    }
    if (inWorld && !shapeOutdated && wanted == c.mode) {
        if (c.isTrigger != c.appliedTrigger) {
            c.appliedTrigger = c.isTrigger;
            c.body->setCollisionFlags(c.body->getCollisionFlags() ^ btCollisionObject::CF_NO_CONTACT_RESPONSE);
            if (c.mode == Collider::Mode::Dynamic) c.body->activate(true);
        }
        if (c.mode == Collider::Mode::Dynamic) {
            // Mass, gravity, damping and constraints change without leaving the world.
            const float mass = std::max(rb->mass, 1e-7f);
            if (mass != c.appliedMass) {
                btVector3 inertia(0, 0, 0);
                c.shape->calculateLocalInertia(mass, inertia);
                c.body->setMassProps(mass, inertia);
                c.body->updateInertiaTensor();
                c.appliedMass = mass;
            }
            if (rb->useGravity != c.appliedGravity) {
                c.appliedGravity = rb->useGravity;
                c.body->setFlags(rb->useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
                c.body->setGravity(rb->useGravity ? world->getGravity() : btVector3(0, 0, 0));
                c.body->activate(true);
            }
            if (rb->drag != c.appliedDrag || rb->angularDrag != c.appliedAngularDrag) {
                c.appliedDrag = rb->drag;
                c.appliedAngularDrag = rb->angularDrag;
                c.body->setDamping(std::clamp(rb->drag, 0.0f, 1.0f), std::clamp(rb->angularDrag, 0.0f, 1.0f));
            }
            const auto constraints = static_cast<unsigned>(rb->constraints);
            if (constraints != c.appliedConstraints) {
                c.appliedConstraints = constraints;
                auto factor = [&](RigidbodyConstraints flag) {
                    return HasFlag(rb->constraints, flag) ? btScalar(0) : btScalar(1);
                };
                c.body->setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                                  factor(RigidbodyConstraints::FreezePositionY),
                                                  factor(RigidbodyConstraints::FreezePositionZ)));
                c.body->setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                                   factor(RigidbodyConstraints::FreezeRotationY),
                                                   factor(RigidbodyConstraints::FreezeRotationZ)));
                // Bullet filters forces by the factors but not velocities set directly.
                c.body->setLinearVelocity(c.body->getLinearVelocity() * c.body->getLinearFactor());
                c.body->setAngularVelocity(c.body->getAngularVelocity() * c.body->getAngularFactor());
            }
        }
        return;
    }

    // A new shape or a new kind of body: Bullet wants the body out of the world while
    // either changes. Its contacts carry on in `touching`, so no new begin is reported.
    ++boundsVersion;
    if (inWorld) world->removeRigidBody(c.body.get());
    if (shapeOutdated) {
        auto newShape = c.CreateShape(scale);
        c.body->setCollisionShape(newShape.get());
        c.shape = std::move(newShape);
        c.builtScale = scale;
        c.isBox = c.shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
        c.boxHalf = c.isBox ? ToGlm(static_cast<const btBoxShape*>(c.shape.get())->getHalfExtentsWithMargin())
                            : glm::vec3(0);
    }
    const Collider::Mode previous = c.mode;
    if (previous == Collider::Mode::Static || wanted == Collider::Mode::Static) ++staticVersion;
    c.mode = wanted;
    Configure(c);
    if (previous == Collider::Mode::Dynamic && wanted != Collider::Mode::Dynamic && rb) {
        rb->storedVelocity = glm::vec3(0);
        rb->storedAngularVelocity = glm::vec3(0);
    }
}

void PhysicsWorld::Configure(Collider& c) {
    btRigidBody& body = *c.body;
    Rigidbody* rb = c.rigidbody;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.appliedTrigger = c.isTrigger;
    // Settings of dynamic bodies are applied afresh by the next Refresh.
    c.appliedMass = -1;
    c.appliedGravity = true;
    c.appliedDrag = c.appliedAngularDrag = -1;
    c.appliedConstraints = ~0u;
    body.setFlags(0);

    switch (c.mode) {
        case Collider::Mode::Static:
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            body.setMassProps(0, btVector3(0, 0, 0));
            break;
        case Collider::Mode::Kinematic:
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setMassProps(0, btVector3(0, 0, 0));
            break;
        case Collider::Mode::Dynamic: {
            const float mass = std::max(rb->mass, 1e-7f);
            btVector3 inertia(0, 0, 0);
            c.shape->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            c.appliedMass = mass;
            break;
        }
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();

    // Start where the node is, at rest unless the Rigidbody was given a velocity.
    const Node& n = c.node();
    c.syncedPosition = n.position();
    c.syncedRotation = n.rotation();
    btTransform pose(ToBullet(c.syncedRotation), ToBullet(n.TransformPoint(c.ShapeCentre())));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    const bool dynamic = c.mode == Collider::Mode::Dynamic;
    const btVector3 linear = dynamic ? ToBullet(rb->storedVelocity) : btVector3(0, 0, 0);
    const btVector3 angular = dynamic ? ToBullet(rb->storedAngularVelocity) : btVector3(0, 0, 0);
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
    body.setInterpolationLinearVelocity(linear);
    body.setInterpolationAngularVelocity(angular);
    body.clearForces();

    // Mass-0 bodies would fall asleep at once and make no contacts.
    if (c.mode == Collider::Mode::Kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    if (c.mode == Collider::Mode::Static) {
        world->addRigidBody(&body, StaticGroup, StaticMask);
    } else {
        world->addRigidBody(&body, MovingGroup, MovingMask);
    }
    if (dynamic) Refresh(c);  // gravity, damping, constraints
}

// Transforms ------------------------------------------------------------------

void PhysicsWorld::Pull(Collider& c, bool updateBounds) {
    const Node& n = c.node();
    // An unchanged world transform is told by its stamp, without reading the pose.
    const std::uint64_t stamp = n.worldStamp();
    if (stamp == c.syncedStamp) return;
    c.syncedStamp = stamp;
    const glm::vec3 position = n.position();
    const glm::quat rotation = n.rotation();
    if (position == c.syncedPosition && rotation == c.syncedRotation) return;
    c.syncedPosition = position;
    c.syncedRotation = rotation;
    ++boundsVersion;
    if (c.mode == Collider::Mode::Static) ++staticVersion;
    const btTransform pose(ToBullet(rotation), ToBullet(n.TransformPoint(c.ShapeCentre())));
    btRigidBody& body = *c.body;
    body.setWorldTransform(pose);
    if (c.mode == Collider::Mode::Kinematic) {
        // Bullet derives the kinematic velocity from the previous pose during the step.
        if (updateBounds) world->updateSingleAabb(&body);
        return;
    }
    // A static collider moved, or the node of a dynamic body was moved by hand.
    body.setInterpolationWorldTransform(pose);
    if (c.mode == Collider::Mode::Dynamic) body.activate(true);
    world->updateSingleAabb(&body);
}

void PhysicsWorld::Push(Collider& c) {
    btRigidBody& body = *c.body;
    if (!body.isActive()) return;
    // Rays cast before the next step must see the bounds where the body now is.
    world->updateSingleAabb(&body);
    ++boundsVersion;
    const btTransform& pose = body.getWorldTransform();
    const glm::quat rotation = ToGlm(pose.getRotation());
    const glm::vec3 position = ToGlm(pose.getOrigin()) - rotation * (c.ShapeCentre() * c.builtScale);
    Node& n = c.node();
    n.SetPositionAndRotation(position, rotation);
    // What the node holds after the parent's inverse, so that Pull sees no change.
    c.syncedPosition = n.position();
    c.syncedRotation = n.rotation();
}

void PhysicsWorld::SyncTransforms() {
    FlushAdded();
    for (Collider* c : colliders) {
        Refresh(*c);
        Pull(*c, true);
    }
}

// The step --------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    added.clear();  // built by the Refresh below
    bool dynamic = false;
    for (Collider* c : colliders) {
        Refresh(*c);
        Pull(*c, false);
        dynamic |= c->mode == Collider::Mode::Dynamic;
    }
    static_cast<SparingDynamicsWorld&>(*world).hasDynamicBodies = dynamic;
    touchingBoxes.clear();  // filled by the step's pair tests
    world->stepSimulation(dt, 0);
    ++boundsVersion;  // active bodies have new bounds
    if (dynamic)
        for (Collider* c : colliders)
            if (c->mode == Collider::Mode::Dynamic) Push(*c);

    begun.clear();
    FindBeginContacts();
    if (!begun.empty()) Deliver();
}

void PhysicsWorld::FindBeginContacts() {
    current.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        // Most are the empty ones of trigger box pairs (see the dispatcher).
        if (m->getNumContacts() == 0) continue;
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        if (!a || !b || (!a->appliedTrigger && !b->appliedTrigger)) continue;
        // Manifolds keep points a little apart too; only overlap counts as touching.
        bool touches = false;
        for (int j = 0, n = m->getNumContacts(); j < n && !touches; ++j)
            touches = m->getContactPoint(j).getDistance() <= 0;
        if (!touches) continue;
        if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
        current.push_back({PairKey(a->GetInstanceID(), b->GetInstanceID()), a, b});
    }
    for (const auto& [objectA, objectB] : touchingBoxes) {
        Collider* a = ColliderOf(objectA);
        Collider* b = ColliderOf(objectB);
        if (!a || !b) continue;
        if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
        current.push_back({PairKey(a->GetInstanceID(), b->GetInstanceID()), a, b});
    }
    std::sort(current.begin(), current.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
    current.erase(std::unique(current.begin(), current.end(),
                              [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                  current.end());

    // Begun = touching now and not at the end of the previous step.
    auto before = touching.begin();
    for (const Contact& contact : current) {
        while (before != touching.end() && *before < contact.key) ++before;
        if (before == touching.end() || *before != contact.key) begun.push_back(contact);
    }
    touching.clear();
    for (const Contact& contact : current) touching.push_back(contact.key);
}

void PhysicsWorld::Deliver() {
    // Callbacks may destroy, disable or move anything: hold everything by Ref and
    // check it before every call.
    // The lists are members so that steady frames do not allocate; nothing a callback
    // can do starts another delivery.
    deliveryPairs.clear();
    for (const Contact& contact : begun) deliveryPairs.emplace_back(contact.a, contact.b);

    auto tell = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
        if (!self || !other || !self->isInWorld() || !other->isInWorld()) return;
        receivers.clear();
        for (auto& component : self->node().components()) receivers.emplace_back(component.get());
        for (auto& receiver : receivers) {
            if (!other || !other->isInWorld()) return;
            if (Component* target = receiver.get(); target && target->isActiveAndEnabled())
                target->OnTriggerEnter(*other);
        }
    };
    for (auto& [a, b] : deliveryPairs) {
        tell(a, b);
        tell(b, a);
    }
    deliveryPairs.clear();
    receivers.clear();
}

// Queries ---------------------------------------------------------------------

float PhysicsWorld::RayLength(const glm::vec3& origin, float maxDistance) const {
    if (!(maxDistance > 0)) return 0;
    if (std::isfinite(maxDistance)) return maxDistance;
    // An endless ray ends beyond the farthest corner of everything in the world.
    btVector3 low, high;
    broadphase->getBroadphaseAabb(low, high);
    float farthest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                          (corner & 4) ? high.z() : low.z());
        farthest = std::max(farthest, glm::length(p - origin));
    }
    return farthest + 1;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit) {
    FlushAdded();
    glm::vec3 unit;
    const float length = RayLength(origin, maxDistance);
    if (length <= 0 || !UnitDirection(direction, unit)) return false;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * length);
    ClosestOnLayers result(from, to, layerMask);
    if (!CastThroughCells(from, to, layerMask, result)) CastThroughTree(from, to, result);
    if (!result.hasHit()) return false;
    hit.collider = ColliderOf(result.m_collisionObject);
    hit.point = ToGlm(result.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(result.m_hitNormalWorld));
    hit.distance = result.m_closestHitFraction * length;
    return true;
}

void PhysicsWorld::RebuildCells(bool statics) {
    BodyCells& cells = statics ? staticCells : movingCells;
    (statics ? staticCellsVersion : cellsVersion) = statics ? staticVersion : boundsVersion;
    cells.Clear();
    for (Collider* c : colliders) {
        if ((c->mode == Collider::Mode::Static) != statics) continue;
        btBroadphaseProxy* proxy = c->body->getBroadphaseHandle();
        if (!proxy) continue;
        const BodyCells::Body body{&c->body->getWorldTransform(), ToBullet(c->boxHalf), c->body.get(), &c->node(),
                                   c->GetInstanceID(), c->isBox};
        cells.Add(proxy->m_aabbMin, proxy->m_aabbMax, body, c->node().layer);
    }
    cells.Finish();
}

bool PhysicsWorld::CastThroughCells(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
                                    btCollisionWorld::RayResultCallback& result) {
    BodyCells::Range range;
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    if (!BodyCells::RangeOf(low, high, range) || range.count() > BodyCells::MaxCellsPerRay) return false;
    if (staticCellsVersion != staticVersion) RebuildCells(true);
    if (cellsVersion != boundsVersion) RebuildCells(false);
    // What the broadphase walk and the callback's filter do with each leaf, cheapest
    // test first: the bounds kept in the grid, then the layer. The nearest hit does not
    // depend on the order the bodies are met in (exact ties go by creation).
    const SegmentSlabs segment(from, to);
    auto meets = [&](const BodyCells::Bounds& bounds) { return segment.Meets(bounds.low, bounds.high); };
    auto visit = [&](const BodyCells::Body& body) {
        if (result.m_closestHitFraction == btScalar(0)) return false;
        const int layer = body.node->layer;
        if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) return true;
        if (!body.box) {
            RayAgainst(from, to, *body.object, result);
            return true;
        }
        // RayAgainst on the pose and extents the grid holds, which are the object's own.
        btScalar fraction = 0;
        btVector3 normal;
        if (SegmentEntersBox(from, to, *body.pose, body.half, fraction, normal) &&
            Nearer(fraction, body.id, result)) {
            btCollisionWorld::LocalRayResult hit(body.object, nullptr, normal, fraction);
            result.addSingleResult(hit, true);
        }
        return true;
    };
    // A grid with no body on the ray's layers is not looked at (its layers are as of its
    // filling; a collider whose layer changes has the grids filled again at the next step).
    if ((staticCells.layers() & layerMask) && !staticCells.ForEachNear(range, meets, visit)) return true;
    if (movingCells.layers() & layerMask) movingCells.ForEachNear(range, meets, visit);
    return true;
}

void PhysicsWorld::CastThroughTree(const btVector3& from, const btVector3& to,
                                   btCollisionWorld::RayResultCallback& result) {
    TreeRay walk(from, to, result);
    broadphase->rayTest(from, to, walk);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask) {
    FlushAdded();
    std::vector<RaycastHit> hits;
    glm::vec3 unit;
    const float length = RayLength(origin, maxDistance);
    if (length <= 0 || !UnitDirection(direction, unit)) return hits;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * length);
    AllOnLayers result(from, to, layerMask);
    CastThroughTree(from, to, result);
    for (int i = 0; i < result.m_collisionObjects.size(); ++i) {
        RaycastHit& hit = hits.emplace_back();
        hit.collider = ColliderOf(result.m_collisionObjects[i]);
        hit.point = ToGlm(result.m_hitPointWorld[i]);
        hit.normal = glm::normalize(ToGlm(result.m_hitNormalWorld[i]));
        hit.distance = result.m_hitFractions[i] * length;
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask) {
    FlushAdded();
    if (!(radius >= 0) || !std::isfinite(radius)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    OverlapOnLayers result(probe, layerMask);
    world->contactTest(&probe, result);
    return std::move(result.found);
}

}  // namespace platform
