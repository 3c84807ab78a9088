// The cost of a physics frame of a busy level: 1,000 kinematic trigger boxes moving on
// a plane, two look-ahead rays per box, and the step with its trigger contacts. Once
// through our layer (nodes, colliders, PhysicsWorld, Physics::Raycast) and once
// directly on Bullet (its broadphase and contacts, rays by the same exact box test), in
// the same run; the program ends with the ratio of the two and fails when the two did
// not see the same ray hits and contact begins.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxGeometry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int Columns = 40;
constexpr int Rows = 25;  // 1,000 boxes
constexpr float Spacing = 3;
constexpr float Step = 0.02f;
constexpr int CarLayer = 8;
constexpr std::uint32_t CarMask = 1u << CarLayer;
constexpr float RayLength = 3;
// The same frames for both, so that their hit and contact counts must agree.
constexpr int FramesPerRun = 1000;

// Boxes sway along x with alternating phase, so neighbours meet and part again
// about once a second: a steady stream of begin-touch contacts.
struct Pose {
    float x, z, dir;
};
Pose BoxPose(int index, int frame) {
    const int column = index % Columns, row = index / Columns;
    const float t = frame * Step * 3.0f + (column % 2 ? 3.14159265f : 0.0f);
    return {column * Spacing + std::sin(t) * 1.2f, row * Spacing, std::cos(t) * (column % 2 ? -1.0f : 1.0f)};
}

// Two rays ahead of the box along its motion, from just outside its front corners.
void RayOrigins(const Pose& p, float sign, float out[2][3]) {
    for (int side = 0; side < 2; ++side) {
        out[side][0] = p.x + sign * 0.55f;
        out[side][1] = 0.5f;
        out[side][2] = p.z + (side ? 0.8f : -0.8f);
    }
}

struct Counts {
    long hits = 0, begins = 0;
};

// Each side's counts over its last run, for the check that both saw the same.
Counts ourCounts, bulletCounts;
bool ourRan = false, bulletRan = false;

// Our layer ---------------------------------------------------------------------

struct ContactCounter : platform::Component {
    long* begins = nullptr;
    void OnTriggerEnter(platform::Collider&) override { ++*begins; }
};

void BM_OurLayer(benchmark::State& state) {
    platform::Statics::ResetAll();
    auto scene = std::make_unique<platform::Scene>();
    Counts counts;
    std::vector<platform::Node*> nodes;
    for (int i = 0; i < Columns * Rows; ++i) {
        platform::Node& n = scene->CreateNode("car");
        n.layer = CarLayer;
        const Pose p = BoxPose(i, 0);
        n.setPosition({p.x, 0.5f, p.z});
        auto& box = n.AddComponent<platform::BoxCollider>();
        box.size = {1, 1, 2};
        box.isTrigger = true;
        n.AddComponent<platform::Rigidbody>().isKinematic = true;
        n.AddComponent<ContactCounter>().begins = &counts.begins;
        nodes.push_back(&n);
    }
    platform::PhysicsWorld& world = scene->GetSystem<platform::PhysicsWorld>();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < Columns * Rows; ++i) {
            const Pose p = BoxPose(i, frame);
            nodes[i]->setPosition({p.x, 0.5f, p.z});
        }
        world.FixedStep(Step);
        for (int i = 0; i < Columns * Rows; ++i) {
            const Pose p = BoxPose(i, frame);
            const float sign = p.dir >= 0 ? 1.0f : -1.0f;
            float origins[2][3];
            RayOrigins(p, sign, origins);
            for (auto& o : origins) {
                platform::RaycastHit hit;
                if (platform::Physics::Raycast({o[0], o[1], o[2]}, {sign, 0, 0}, RayLength, CarMask, hit))
                    ++counts.hits;
            }
        }
    }
    state.counters["hits/frame"] = static_cast<double>(counts.hits) / frame;
    state.counters["begins/frame"] = static_cast<double>(counts.begins) / frame;
    ourCounts = counts;
    ourRan = true;
    scene.reset();
    platform::Statics::ResetAll();
}
BENCHMARK(BM_OurLayer)->Unit(benchmark::kMillisecond)->Iterations(FramesPerRun)->Repetitions(3);

// Bullet alone ------------------------------------------------------------------

// Bullet's broadphase walk with the exact box test at each leaf, as our layer meets
// boxes: Bullet's own convex ray cast misses rays that start within a centimetre of a
// box and finds some that pass just outside one, so it would not see the same hits.
struct ExactBoxRay : btBroadphaseRayCallback {
    ExactBoxRay(const btVector3& rayFrom, const btVector3& rayTo) : from(rayFrom), to(rayTo) {
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!((CarMask >> object->getUserIndex()) & 1u)) return true;
        const auto* box = static_cast<const btBoxShape*>(object->getCollisionShape());
        btScalar fraction = 0;
        btVector3 normal;
        if (platform::SegmentEntersBox(from, to, object->getWorldTransform(), box->getHalfExtentsWithMargin(), fraction,
                                       normal))
            closest = std::min(closest, fraction);
        return true;
    }
    bool hasHit() const { return closest <= 1; }
    btVector3 from, to;
    btScalar closest = 2;
};

void BM_BulletDirect(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setForceUpdateAllAabbs(false);
    btBoxShape shape(btVector3(0.5f, 0.5f, 1));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < Columns * Rows; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
        auto body = std::make_unique<btRigidBody>(info);
        const Pose p = BoxPose(i, 0);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, 0.5f, p.z)));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setUserIndex(CarLayer);
        world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        bodies.push_back(std::move(body));
    }
    Counts counts;
    std::vector<std::uint64_t> touching, now;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < Columns * Rows; ++i) {
            const Pose p = BoxPose(i, frame);
            bodies[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, 0.5f, p.z)));
        }
        world.stepSimulation(Step, 0);
        now.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            bool touches = false;
            for (int j = 0; j < manifold->getNumContacts() && !touches; ++j)
                touches = manifold->getContactPoint(j).getDistance() <= 0;
            if (!touches) continue;
            auto a = reinterpret_cast<std::uintptr_t>(manifold->getBody0());
            auto b = reinterpret_cast<std::uintptr_t>(manifold->getBody1());
            if (a > b) std::swap(a, b);
            now.push_back((static_cast<std::uint64_t>(a) << 32) ^ b);
        }
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
        for (std::uint64_t key : now)
            if (!std::binary_search(touching.begin(), touching.end(), key)) counts.begins += 2;  // both sides
        touching.swap(now);
        for (int i = 0; i < Columns * Rows; ++i) {
            const Pose p = BoxPose(i, frame);
            const float sign = p.dir >= 0 ? 1.0f : -1.0f;
            float origins[2][3];
            RayOrigins(p, sign, origins);
            for (auto& o : origins) {
                const btVector3 from(o[0], o[1], o[2]);
                const btVector3 to = from + btVector3(sign * RayLength, 0, 0);
                ExactBoxRay ray(from, to);
                broadphase.rayTest(from, to, ray);
                if (ray.hasHit()) ++counts.hits;
            }
        }
    }
    state.counters["hits/frame"] = static_cast<double>(counts.hits) / frame;
    state.counters["begins/frame"] = static_cast<double>(counts.begins) / frame;
    bulletCounts = counts;
    bulletRan = true;
    for (auto& body : bodies) world.removeRigidBody(body.get());
}
BENCHMARK(BM_BulletDirect)->Unit(benchmark::kMillisecond)->Iterations(FramesPerRun)->Repetitions(3);

// Prints the usual table, then our layer's time over Bullet's, and whether both saw
// the same ray hits and contact begins (the program fails when they did not).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The median of the repetitions, by function name.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                msPerFrame[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (ourRan && bulletRan) {
            agree = ourCounts.hits == bulletCounts.hits && ourCounts.begins == bulletCounts.begins;
            std::printf("%s: our layer %ld ray hits and %ld contact begins, Bullet alone %ld and %ld, over %d frames\n",
                        agree ? "both sides agree" : "the two sides DISAGREE", ourCounts.hits, ourCounts.begins,
                        bulletCounts.hits, bulletCounts.begins, FramesPerRun);
        }
        const auto ours = msPerFrame.find("BM_OurLayer"), bullet = msPerFrame.find("BM_BulletDirect");
        if (ours == msPerFrame.end() || bullet == msPerFrame.end() || bullet->second <= 0) return;
        std::printf("our layer %.3f ms, Bullet alone %.3f ms per frame: ratio %.2f (goal at most 1.30)\n",
                    ours->second, bullet->second, ours->second / bullet->second);
    }

    bool agree = true;

private:
    std::map<std::string, double> msPerFrame;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.agree ? 0 : 1;
}
