// One fixed step of a derby arena: ground, four walls, a player truck, N opponents driven
// with constant inputs and 50 loose props.
//  - BM_OurLayerStep: a whole engine frame of one fixed step, split into Bullet's own time
//    (world step with the vehicles, measured through PhysicsWorld::stepProbe) and the rest,
//    our layer: layer_share = layer_us / bullet_us on the very same world.
//  - BM_BareBulletStep: the same scene built from bare Bullet objects, driven with constant inputs.
//  - BM_LayerOverheadRatio: both stepped alternately; their trajectories drift apart, so
//    this ratio also carries differences of the simulated scene, not only of the layer.
//  - BM_DrivenLayerRatio: the opponents driven by OpponentDriver round a loop of waypoints
//    (with the arena's navigation mesh, or none), against the same world in bare Bullet: the
//    same bodies, shapes, masses, vehicles and wheel ray caster, placed where our layer placed
//    them, and given in every step exactly what our layer handed Bullet in that step (each
//    wheel's drive force, brake, steering and grip, the forces on each chassis, and any
//    righting move). The drivers and the crowd count as our layer. The worlds take turns,
//    `block` steps each: ours records what it hands Bullet, then the mirror replays those
//    steps.
//      - block:50 (a second of play each) runs each world as a program of its own would,
//        its steps back to back: this is the comparison.
//      - block:1 runs each mirror step right after our step of the very same arithmetic,
//        which leaves the processor's branch predictors trained for it; the mirror gains
//        from that, and the ratio comes out several hundredths higher.
//    ours_us leaves out the benchmark's own recording. drift_m is how far apart the two
//    worlds' trucks are at the end (0: the very same run); same_world_ratio = our step /
//    Bullet's time in it, as BM_OurLayerStep splits it.
//  - BM_MirrorAgainstMirror: two identical mirrors taking turns in the same way; with
//    block:1 the second is a few hundredths faster than the first, with block:50 they cost
//    the same.
//  - BM_DrivenAgainstConstantInputsRatio: the same driven opponents against the bare scene of
//    BM_BareBulletStep with its constant inputs; the scenes differ (driven trucks avoid each
//    other, constant inputs crash), so this ratio mixes the layer's cost with the scene's.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "combat/OpponentDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/NavCrowd.h"
#include "platform/vehicle/NavMesh.h"
#include "platform/vehicle/NavMeshBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WaypointContainer.h"
#include "platform/vehicle/WheelRaycaster.h"

using namespace engine;

namespace {

constexpr float kArena = 40.f;  // half size of the walled square
constexpr int kProps = 50;
constexpr int kWarmUpSteps = 150;

Vector3 TruckStart(int i, int count) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    return {std::cos(a) * 25.f, 1.f, std::sin(a) * 25.f};
}
Vector3 PropStart(int i) {
    return {-20.f + static_cast<float>(i % 10) * 4.5f, 0.6f, -12.f + static_cast<float>(i / 10) * 6.f};
}
float TruckSteer(int i) { return (i % 3 == 0) ? 0.6f : ((i % 3 == 1) ? -0.4f : 0.2f); }

// --- our layer -------------------------------------------------------------------------------------

enum class Drivers { kNone, kDriven, kDrivenOnNavMesh };

struct OurArena {
    Engine engine;
    std::vector<Handle<VehicleController>> trucks;  // the player's first
    explicit OurArena(int opponents, Drivers drivers = Drivers::kNone, int warmUpSteps = kWarmUpSteps) {
        Log::SetMinimumLevel(LogLevel::Error);
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().position({0.f, -0.5f, 0.f});
        ground.AddComponent<BoxCollider>(Vector3(2 * kArena + 10.f, 1.f, 2 * kArena + 10.f));
        const struct {
            Vector3 at, size;
        } walls[] = {{{kArena, 2.f, 0.f}, {1.f, 4.f, 2 * kArena}},
                     {{-kArena, 2.f, 0.f}, {1.f, 4.f, 2 * kArena}},
                     {{0.f, 2.f, kArena}, {2 * kArena, 4.f, 1.f}},
                     {{0.f, 2.f, -kArena}, {2 * kArena, 4.f, 1.f}}};
        for (auto& w : walls) {
            GameObject& g = GameObject::Create("Wall");
            g.transform().position(w.at);
            g.AddComponent<BoxCollider>(w.size);
        }
        if (drivers != Drivers::kNone) {
            WaypointContainer& loop = GameObject::Create("Waypoints").AddComponent<WaypointContainer>();
            for (int k = 0; k < 8; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / 8.f;
                loop.AddWaypoint({std::cos(a) * 28.f, 0.f, std::sin(a) * 28.f});
            }
        }
        if (drivers == Drivers::kDrivenOnNavMesh) {
            NavMeshBuilder builder;
            builder.AddStaticColliders();
            engine.System<NavCrowd>().navMesh(builder.Build());
        }
        const int truckCount = opponents + 1;
        for (int i = 0; i < truckCount; ++i) {
            GameObject& root = GameObject::Create(i == 0 ? "Player" : "Enemy");
            root.transform().position(TruckStart(i, truckCount));
            root.transform().rotation(math::Euler(0.f, 90.f * static_cast<float>(i), 0.f));
            TruckSpec spec;
            spec.tag = i == 0 ? "Player" : "Enemy";
            VehicleController& vc = VehicleController::BuildTruck(root, spec);
            vc.aiControlled(true);
            vc.gasInput(0.8f);
            vc.steerInput(TruckSteer(i));
            trucks.emplace_back(vc);
            if (i > 0 && drivers != Drivers::kNone) root.AddComponent<OpponentDriver>();
        }
        for (int i = 0; i < kProps; ++i) {
            GameObject& p = GameObject::Create(i % 2 ? "WoodBox" : "Drum");
            p.tag(i % 2 ? "WoodBox" : "Drum");
            p.transform().position(PropStart(i));
            if (i % 2)
                p.AddComponent<BoxCollider>(Vector3(1.2f));
            else
                p.AddComponent<CylinderCollider>(0.5f, 1.2f);
            p.AddComponent<RigidBody>(20.f);
        }
        for (int i = 0; i < warmUpSteps; ++i) engine.Tick(0.02f);
    }
    void Step() { engine.Tick(0.02f); }
};

// --- bare Bullet -----------------------------------------------------------------------------------

// The Bullet objects of a bare arena, and the pieces both bare arenas build alike.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<WheelRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    BareWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~BareWorld() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    // Drags as ours are given: decay rates per second.
    btRigidBody& AddBody(btCollisionShape* shape, float mass, const btTransform& at, float drag, float angularDrag) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = at;
        info.m_friction = 0.6f;  // our default surface
        info.m_linearDamping = 1.f - std::exp(-drag);
        info.m_angularDamping = 1.f - std::exp(-angularDrag);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }
    btCollisionShape* Box(const btVector3& half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        return shapes.back().get();
    }
    // A truck's chassis box, placed in the body's frame (which sits at the centre of mass).
    btCollisionShape* ChassisShape(const TruckSpec& spec, const btTransform& box) {
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(box, Box(btVector3(spec.bodySize.x, spec.bodySize.y, spec.bodySize.z) * 0.5f));
        shapes.push_back(std::move(compound));
        return shapes.back().get();
    }
    // Props are wooden boxes and drums in turn.
    btCollisionShape* PropShape(int i) {
        if (i % 2) return Box(btVector3(0.6f, 0.6f, 0.6f));
        shapes.push_back(std::make_unique<btCylinderShape>(btVector3(0.5f, 0.6f, 0.5f)));
        return shapes.back().get();
    }
    // A raycast vehicle on `chassis` with the truck's default wheels, tuned as our controller
    // tunes them, casting its wheel rays with our ray caster. Not yet stepped by the world.
    btRaycastVehicle& AddVehicle(const TruckSpec& spec, btRigidBody& chassis) {
        btRaycastVehicle::btVehicleTuning tuning;
        raycasters.push_back(std::make_unique<WheelRaycaster>(world, chassis));
        vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, &chassis, raycasters.back().get()));
        btRaycastVehicle& v = *vehicles.back();
        v.setCoordinateSystem(0, 1, 2);
        for (const WheelSpec& w : spec.DefaultWheels()) {
            const Vector3 c = w.position - spec.centerOfMass;
            btWheelInfo& info = v.addWheel({c.x, c.y, c.z}, {0, -1, 0}, {-1, 0, 0}, w.suspensionRestLength, w.radius,
                                           tuning, w.steerable);
            info.m_suspensionStiffness = w.suspensionStiffness;
            info.m_wheelsDampingCompression = w.dampingCompression;
            info.m_wheelsDampingRelaxation = w.dampingRelaxation;
            info.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100.f;
            info.m_frictionSlip = w.frictionSlip * DrivingPreset::For(VehicleController::behaviorType).gripScale;
            info.m_rollInfluence = w.rollInfluence;
            info.m_maxSuspensionForce = spec.mass * 9.81f * 3.f;
        }
        return v;
    }
};

struct BareArena : BareWorld {
    btRigidBody& Body(btCollisionShape* shape, float mass, const btTransform& at) {
        return AddBody(shape, mass, at, 0.f, 0.05f);  // our default drags
    }

    explicit BareArena(int opponents) {
        Body(Box(btVector3(kArena + 5.f, 0.5f, kArena + 5.f)), 0,
             btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
        const btVector3 wallAt[] = {{kArena, 2, 0}, {-kArena, 2, 0}, {0, 2, kArena}, {0, 2, -kArena}};
        const btVector3 wallHalf[] = {{0.5f, 2, kArena}, {0.5f, 2, kArena}, {kArena, 2, 0.5f}, {kArena, 2, 0.5f}};
        for (int i = 0; i < 4; ++i) Body(Box(wallHalf[i]), 0, btTransform(btQuaternion::getIdentity(), wallAt[i]));

        const TruckSpec spec;
        const int trucks = opponents + 1;
        for (int i = 0; i < trucks; ++i) {
            btCollisionShape* shape = ChassisShape(
                spec, btTransform(btQuaternion::getIdentity(), {0, spec.bodyCenter.y - spec.centerOfMass.y, 0}));
            const Vector3 at = TruckStart(i, trucks) + spec.centerOfMass;
            btQuaternion q(btVector3(0, 1, 0), 1.5707963f * static_cast<float>(i));
            // As BuildTruck sets them: a little linear drag, the preset's angular drag.
            btRigidBody& chassis = AddBody(shape, spec.mass, btTransform(q, {at.x, at.y, at.z}), 0.02f,
                                           DrivingPreset::For(VehicleController::behaviorType).angularDrag);
            chassis.setActivationState(DISABLE_DEACTIVATION);
            btRaycastVehicle& v = AddVehicle(spec, chassis);
            for (int k = 0; k < 4; ++k) {
                v.applyEngineForce(0.8f * spec.engineTorque / (spec.wheelRadius * 4.f), k);
                if (k < 2) v.setSteeringValue(TruckSteer(i) * 0.5f, k);
            }
            world.addAction(&v);
        }
        for (int i = 0; i < kProps; ++i) {
            const Vector3 p = PropStart(i);
            Body(PropShape(i), 20.f, btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
        }
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }
    // The same per-step driving our controller does for constant inputs: steering that
    // narrows with speed, drive force cut at the top speed, air drag.
    void Step() {
        const TruckSpec spec;
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            btRaycastVehicle& v = *vehicles[i];
            btRigidBody* chassis = v.getRigidBody();
            const btVector3 vel = chassis->getLinearVelocity();
            const float kmh = 3.6f * vel.length();
            const float angle = TruckSteer(static_cast<int>(i)) * spec.maxSteerAngle * 0.0174533f *
                                (1.f - 0.55f * std::min(kmh / 120.f, 1.f));
            const float force = kmh < spec.maxspeed ? 0.8f * spec.engineTorque / (spec.wheelRadius * 4.f) : 0.f;
            for (int k = 0; k < 4; ++k) {
                v.applyEngineForce(force, k);
                if (k < 2) v.setSteeringValue(angle, k);
            }
            chassis->applyCentralForce(-vel * (vel.length() * 2.2f));
        }
        for (auto& rays : raycasters) rays->ClearHits();
        world.stepSimulation(0.02f, 0, 0.02f);
    }
};

// --- the same world in bare Bullet --------------------------------------------------------------

// What our layer handed Bullet for one truck before one step.
struct TruckInputs {
    struct Wheel {
        btScalar engineForce = 0, brake = 0, steering = 0, frictionSlip = 0;
    };
    std::array<Wheel, 4> wheels;
    btVector3 force{0, 0, 0}, torque{0, 0, 0};
    // Placed or given velocities by the layer since Bullet last stepped it (righting).
    bool moved = false;
    btTransform placement = btTransform::getIdentity();
    btVector3 velocity{0, 0, 0}, angularVelocity{0, 0, 0};
};

// A truck's chassis as a Bullet step left it.
struct ChassisState {
    btTransform placement = btTransform::getIdentity();
    btVector3 velocity{0, 0, 0}, angularVelocity{0, 0, 0};
    static ChassisState Of(const btRigidBody& b) {
        return {b.getWorldTransform(), b.getLinearVelocity(), b.getAngularVelocity()};
    }
    bool operator==(const ChassisState&) const = default;
};

// Bare Bullet mirroring an OurArena that has not stepped yet: its bodies, shapes, masses and
// raycast vehicles with our wheel ray caster, built with plain Bullet calls from the arena's
// description in the order our layer adds them to its world, and placed as it placed them
// (its centre-of-mass offsets and start placements are taken over). Vehicles step where
// ours do, at the start of each step. Each Step replays what Record saw our layer hand
// Bullet in our latest step.
struct MirrorArena : BareWorld {
    OurArena& ours;
    std::vector<TruckInputs> inputs;
    std::vector<ChassisState> afterStep;  // our trucks as Bullet's last step left them
    // Our steps not yet replayed: [replayed, written) of `steps`, oldest first; the slots
    // are reused, so no allocation once warm.
    std::vector<std::vector<TruckInputs>> steps;
    std::size_t written = 0, replayed = 0;
    std::int64_t lastFrame = -1;  // our engine's frame at the latest recording
    bool outOfStep = false;       // a frame of ours stepped Bullet other than once, or a replay found none
    bool unlike = false;          // our world holds other objects, or in another order

    // Our world's object that the next body here stands for; null when there is none.
    const btCollisionObject* Twin() const {
        const btCollisionObjectArray& all = ours.engine.System<PhysicsWorld>().bulletWorld().getCollisionObjectArray();
        const int index = static_cast<int>(bodies.size());
        return index < all.size() ? all[index] : nullptr;
    }
    btRigidBody& Body(btCollisionShape* shape, float mass, float drag, float angularDrag) {
        const btCollisionObject* twin = Twin();
        if (!twin || twin->getCollisionShape()->getShapeType() != shape->getShapeType()) unlike = true;
        return AddBody(shape, mass, twin ? twin->getWorldTransform() : btTransform::getIdentity(), drag, angularDrag);
    }

    explicit MirrorArena(OurArena& arena) : ours(arena) {
        ours.engine.System<PhysicsWorld>().SyncToBullet();
        world.setInternalTickCallback(
            [](btDynamicsWorld* w, btScalar dt) {
                auto* self = static_cast<MirrorArena*>(w->getWorldUserInfo());
                for (std::size_t i = 0; i < self->vehicles.size(); ++i) {
                    self->raycasters[i]->ClearHits();
                    self->vehicles[i]->updateVehicle(dt);
                }
            },
            this, true);
        // Static colliders first, as our layer adds them: ground and walls.
        Body(Box(btVector3(kArena + 5.f, 0.5f, kArena + 5.f)), 0, 0, 0);
        const btVector3 wallHalf[] = {{0.5f, 2, kArena}, {0.5f, 2, kArena}, {kArena, 2, 0.5f}, {kArena, 2, 0.5f}};
        for (const btVector3& half : wallHalf) Body(Box(half), 0, 0, 0);

        const TruckSpec spec;
        for (std::size_t i = 0; i < ours.trucks.size(); ++i) {
            // The chassis box off the centre of mass by what our layer worked out.
            const btCollisionObject* twin = Twin();
            const auto* twinShape = twin ? twin->getCollisionShape() : nullptr;
            const bool compoundTwin = twinShape && twinShape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
                                      static_cast<const btCompoundShape*>(twinShape)->getNumChildShapes() == 1;
            unlike = unlike || !compoundTwin;
            btCollisionShape* shape =
                ChassisShape(spec, compoundTwin ? static_cast<const btCompoundShape*>(twinShape)->getChildTransform(0)
                                                : btTransform::getIdentity());
            // As BuildTruck sets them: a little linear drag, the preset's angular drag.
            btRigidBody& chassis =
                Body(shape, spec.mass, 0.02f, DrivingPreset::For(VehicleController::behaviorType).angularDrag);
            chassis.setActivationState(DISABLE_DEACTIVATION);
            AddVehicle(spec, chassis);
            afterStep.push_back(ChassisState::Of(chassis));
        }
        inputs.resize(vehicles.size());
        for (int i = 0; i < kProps; ++i) Body(PropShape(i), 20.f, 0.f, 0.05f);
        unlike = unlike || world.getNumCollisionObjects() !=
                               ours.engine.System<PhysicsWorld>().bulletWorld().getNumCollisionObjects();
    }

    // Called by our world's step probe: before Bullet steps it, what the layer handed over;
    // after, where the trucks ended up.
    void Record(bool beforeStep) {
        for (std::size_t i = 0; i < ours.trucks.size(); ++i) {
            const VehicleController* truck = ours.trucks[i].get();
            const btRaycastVehicle* v = truck ? truck->bulletVehicle() : nullptr;
            if (!v) continue;
            const btRigidBody& b = truck->rigid().bulletBody();
            if (!beforeStep) {
                afterStep[i] = ChassisState::Of(b);
                continue;
            }
            TruckInputs& in = inputs[i];
            for (int k = 0; k < v->getNumWheels() && k < 4; ++k) {
                const btWheelInfo& w = v->getWheelInfo(k);
                in.wheels[static_cast<std::size_t>(k)] = {w.m_engineForce, w.m_brake, w.m_steering, w.m_frictionSlip};
            }
            in.force = b.getTotalForce();
            in.torque = b.getTotalTorque();
            const ChassisState now = ChassisState::Of(b);
            in.moved = !(now == afterStep[i]);
            if (in.moved) {
                in.placement = now.placement;
                in.velocity = now.velocity;
                in.angularVelocity = now.angularVelocity;
            }
        }
        if (beforeStep) {
            const std::int64_t frame = Time::frameCount();
            outOfStep = outOfStep || (lastFrame >= 0 && frame != lastFrame + 1);
            lastFrame = frame;
            if (written == steps.size()) steps.emplace_back();
            steps[written++] = inputs;
        }
    }
    // Replays the oldest of our steps not yet replayed.
    void Step() {
        if (replayed == written) {
            outOfStep = true;
            return;
        }
        const std::vector<TruckInputs>& step = steps[replayed++];
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            btRaycastVehicle& v = *vehicles[i];
            btRigidBody& chassis = *v.getRigidBody();
            const TruckInputs& in = step[i];
            if (in.moved) {
                chassis.setWorldTransform(in.placement);
                chassis.setInterpolationWorldTransform(in.placement);
                chassis.setLinearVelocity(in.velocity);
                chassis.setAngularVelocity(in.angularVelocity);
                world.updateSingleAabb(&chassis);
            }
            for (int k = 0; k < v.getNumWheels() && k < 4; ++k) {
                const TruckInputs::Wheel& w = in.wheels[static_cast<std::size_t>(k)];
                v.applyEngineForce(w.engineForce, k);
                v.setBrake(w.brake, k);
                v.setSteeringValue(w.steering, k);
                v.getWheelInfo(k).m_frictionSlip = w.frictionSlip;
            }
            chassis.applyCentralForce(in.force);
            chassis.applyTorque(in.torque);
        }
        world.stepSimulation(0.02f, 0, 0.02f);
        if (replayed == written) replayed = written = 0;
    }

    // The largest distance between a truck here and the same truck in ours.
    double Drift() const {
        double worst = 0;
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            const VehicleController* truck = ours.trucks[i].get();
            if (!truck) continue;
            const btVector3 d = truck->rigid().bulletBody().getWorldTransform().getOrigin() -
                                vehicles[i]->getRigidBody()->getWorldTransform().getOrigin();
            worst = std::max(worst, static_cast<double>(d.length()));
        }
        return worst;
    }
};

// Also splits each of our steps into the time Bullet spends inside it (world step with the
// vehicles) and the rest, which is our layer: the same world, so like is compared with like.
void BM_OurLayerStep(benchmark::State& state) {
    OurArena arena(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    Clock::time_point began;
    double bullet = 0, total = 0;
    PhysicsWorld::Get().stepProbe = [&](bool before) {
        if (before)
            began = Clock::now();
        else
            bullet += std::chrono::duration<double, std::micro>(Clock::now() - began).count();
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        arena.Step();
        total += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    PhysicsWorld::Get().stepProbe = nullptr;
    const double n = static_cast<double>(state.iterations());
    state.counters["bodies"] = PhysicsWorld::Get().objectCount();
    state.counters["bullet_us"] = bullet / n;
    state.counters["layer_us"] = (total - bullet) / n;
    state.counters["layer_share"] = total > 0 ? (total - bullet) / bullet : 0;
}
void BM_BareBulletStep(benchmark::State& state) {
    BareArena arena(static_cast<int>(state.range(0)));
    for (auto _ : state) arena.Step();
    state.counters["bodies"] = arena.world.getNumCollisionObjects();
}
// Steps both worlds alternately, `block` steps of ours then as many of the other, so the
// ratio compares like with like; sets the per-step times and their ratio, and returns our
// total time in microseconds. `notOurs` (if given) counts time spent inside our steps on the
// benchmark's own work, which is left out.
template <class Bare>
double Alternate(benchmark::State& state, OurArena& ours, Bare& bare, const double* notOurs = nullptr, int block = 1) {
    using Clock = std::chrono::steady_clock;
    double oursTime = 0, bareTime = 0;
    for (auto _ : state) {
        const double before = notOurs ? *notOurs : 0;
        auto t0 = Clock::now();
        for (int k = 0; k < block; ++k) ours.Step();
        auto t1 = Clock::now();
        for (int k = 0; k < block; ++k) bare.Step();
        auto t2 = Clock::now();
        oursTime += std::chrono::duration<double, std::micro>(t1 - t0).count() - ((notOurs ? *notOurs : 0) - before);
        bareTime += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations()) * block;
    state.counters["ours_us"] = oursTime / n;
    state.counters["bare_us"] = bareTime / n;
    state.counters["ratio"] = bareTime > 0 ? oursTime / bareTime : 0;
    return oursTime;
}

void BM_LayerOverheadRatio(benchmark::State& state) {
    OurArena ours(static_cast<int>(state.range(0)));
    BareArena bare(static_cast<int>(state.range(0)));
    Alternate(state, ours, bare);
    auto active = [](btDiscreteDynamicsWorld& w) {
        int n = 0;
        for (int i = 0; i < w.getNumCollisionObjects(); ++i) n += w.getCollisionObjectArray()[i]->isActive() ? 1 : 0;
        return n;
    };
    state.counters["ours_manifolds"] =
        ours.engine.System<PhysicsWorld>().bulletWorld().getDispatcher()->getNumManifolds();
    state.counters["bare_manifolds"] = bare.world.getDispatcher()->getNumManifolds();
    state.counters["ours_active"] = active(ours.engine.System<PhysicsWorld>().bulletWorld());
    state.counters["bare_active"] = active(bare.world);
}

// Bullet's own time inside our steps, from the world's step probe. `also` runs right before
// and after Bullet's step; its time is counted apart, in alsoMicros.
struct BulletClock {
    using Clock = std::chrono::steady_clock;
    double micros = 0, alsoMicros = 0;
    Clock::time_point began;
    void Watch(PhysicsWorld& world, std::function<void(bool)> also = nullptr) {
        world.stepProbe = [this, also = std::move(also)](bool before) {
            if (before) {
                const auto t = Clock::now();
                if (also) also(true);
                began = Clock::now();
                alsoMicros += std::chrono::duration<double, std::micro>(began - t).count();
            } else {
                const auto ended = Clock::now();
                micros += std::chrono::duration<double, std::micro>(ended - began).count();
                if (also) also(false);
                alsoMicros += std::chrono::duration<double, std::micro>(Clock::now() - ended).count();
            }
        };
    }
};

Drivers DriversFor(const benchmark::State& state) {
    return state.range(1) ? Drivers::kDrivenOnNavMesh : Drivers::kDriven;
}

// Ours with driven opponents against the same world in bare Bullet, stepped alternately.
void BM_DrivenLayerRatio(benchmark::State& state) {
    OurArena ours(static_cast<int>(state.range(0)), DriversFor(state), 0);
    MirrorArena bare(ours);
    if (bare.unlike) {
        state.SkipWithError("the bare world is not built as ours is");
        return;
    }
    PhysicsWorld& world = ours.engine.System<PhysicsWorld>();
    BulletClock bullet;
    bullet.Watch(world, [&](bool before) { bare.Record(before); });
    for (int i = 0; i < kWarmUpSteps; ++i) {
        ours.Step();
        bare.Step();
    }
    bullet.micros = 0;
    // Recording for the mirror is the benchmark's work, not our layer's.
    const double oursTime = Alternate(state, ours, bare, &bullet.alsoMicros, static_cast<int>(state.range(2)));
    world.stepProbe = nullptr;
    if (bare.outOfStep) state.SkipWithError("our engine did not step its world once per frame");
    state.counters["same_world_ratio"] = bullet.micros > 0 ? oursTime / bullet.micros : 0;
    state.counters["drift_m"] = bare.Drift();
    state.counters["on_navmesh"] = ours.engine.System<NavCrowd>().placedCount();
}

// The control for the turns' size: two identical mirrors of one of our runs, taking turns
// as BM_DrivenLayerRatio's worlds do. Any difference is the turns' doing, not the worlds'.
void BM_MirrorAgainstMirror(benchmark::State& state) {
    OurArena ours(static_cast<int>(state.range(0)), DriversFor(state), 0);
    MirrorArena a(ours), b(ours);
    PhysicsWorld& world = ours.engine.System<PhysicsWorld>();
    world.stepProbe = [&](bool before) {
        a.Record(before);
        b.Record(before);
    };
    for (int i = 0; i < kWarmUpSteps; ++i) {
        ours.Step();
        a.Step();
        b.Step();
    }
    const int block = static_cast<int>(state.range(2));
    using Clock = std::chrono::steady_clock;
    double ta = 0, tb = 0;
    for (auto _ : state) {
        for (int k = 0; k < block; ++k) ours.Step();
        auto t0 = Clock::now();
        for (int k = 0; k < block; ++k) a.Step();
        auto t1 = Clock::now();
        for (int k = 0; k < block; ++k) b.Step();
        auto t2 = Clock::now();
        ta += std::chrono::duration<double, std::micro>(t1 - t0).count();
        tb += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    world.stepProbe = nullptr;
    if (a.outOfStep || b.outOfStep) state.SkipWithError("our engine did not step its world once per frame");
    const double n = static_cast<double>(state.iterations()) * block;
    state.counters["first_us"] = ta / n;
    state.counters["second_us"] = tb / n;
    state.counters["second_per_first"] = ta > 0 ? tb / ta : 0;
}

// Ours with driven opponents against bare Bullet with constant inputs, stepped alternately.
void BM_DrivenAgainstConstantInputsRatio(benchmark::State& state) {
    const int opponents = static_cast<int>(state.range(0));
    OurArena ours(opponents, DriversFor(state));
    BareArena bare(opponents);
    BulletClock bullet;
    bullet.Watch(ours.engine.System<PhysicsWorld>());
    const double oursTime = Alternate(state, ours, bare);
    ours.engine.System<PhysicsWorld>().stepProbe = nullptr;
    state.counters["same_world_ratio"] = bullet.micros > 0 ? oursTime / bullet.micros : 0;
    state.counters["on_navmesh"] = ours.engine.System<NavCrowd>().placedCount();
}

}  // namespace

BENCHMARK(BM_OurLayerStep)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayerOverheadRatio)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
// Each run covers the same 3000 steps (a minute of play): the scene costs more early on,
// when the trucks set off, so ratios are compared over the same span.
constexpr int kDrivenSteps = 3000;
const int kDrivenRegistered = [] {
    for (auto [name, run] : {std::pair{"BM_DrivenLayerRatio", &BM_DrivenLayerRatio},
                             std::pair{"BM_MirrorAgainstMirror", &BM_MirrorAgainstMirror}})
        for (int block : {1, 50})
            benchmark::RegisterBenchmark(name, run)
                ->ArgNames({"opponents", "navmesh", "block"})
                ->Args({16, 0, block})
                ->Args({16, 1, block})
                ->Iterations(kDrivenSteps / block)
                ->Unit(benchmark::kMicrosecond);
    return 0;
}();
BENCHMARK(BM_DrivenAgainstConstantInputsRatio)->Args({16, 0})->Args({16, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
