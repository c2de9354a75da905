/*
 * Times physics steps called directly on the physics world, so the loop runs no full scene update.
 * Trigger components add to one shared counter, whose average per step shows whether the contact
 * load stayed as laid out.
 */
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Entity;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::Vec3;

struct StayCounter : engine::Component {
    long* stays = nullptr;
    void onContactStay(Collider&) override { ++*stays; }
};

// One physics step with 200 dynamic boxes resting on a floor, 4 under each of 50 trigger
// volumes, every trigger hearing its 4 stays.
void BM_PhysicsStep(benchmark::State& state) {
    engine::Platform platform;
    engine::Scene scene{platform};
    scene.start();
    PhysicsWorld& world = scene.system<PhysicsWorld>();
    long stays = 0;

    Entity& floor = scene.createEntity("floor");
    // Half a unit down with height 1 puts the top at y = 0, where 0.4-high bodies centred at 0.2
    // just rest.
    floor.setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {40, 1, 40};

    constexpr float kSpacing = 0.6f;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 10; ++j) {
            Entity& e = scene.createEntity("body");
            e.setPosition({i * kSpacing, 0.2f, j * kSpacing});
            e.addComponent<Rigidbody>();
            e.addComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
        }
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 5; ++j) {
            Entity& e = scene.createEntity("trigger");
            // For i = 0 the trigger spans x from -0.2 to 0.8: it holds the bodies at 0 and 0.6 and
            // misses the next, which begins at 1.0.
            e.setPosition({(2 * i + 0.5f) * kSpacing, 0.5f, (2 * j + 0.5f) * kSpacing});
            auto& box = e.addComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {1.0f, 1.0f, 1.0f};
            e.addComponent<StayCounter>().stays = &stays;
        }
    for (int i = 0; i < 100; ++i) world.fixedStep(scene, 0.02f);  // settle

    // Drops stays counted while settling, which would inflate the average.
    stays = 0;
    for (auto _ : state) world.fixedStep(scene, 0.02f);
    state.counters["contacts"] = double(world.contactCount());
    // 50 triggers with 4 bodies each give 200.
    state.counters["stays/step"] = double(stays) / double(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
