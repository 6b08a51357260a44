// The world's own lists stay right through churn: roots keep their order when some go
// (also once enough have gone to be compacted), lookups by name and path skip the gone,
// and finding by a final type (which walks only that type's components) answers in
// (order, creation) order like a full walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "support/test_world.h"

namespace qm {
namespace {

std::vector<std::string> rootNames(const World& world) {
    std::vector<std::string> out;
    for (const GameObject* g : world.rootObjects()) out.push_back(g->name());
    return out;
}

TEST(WorldListsTest, RootsKeepTheirOrderThroughDestructionAndReparenting) {
    for (int count : {6, 300}) {  // 300: enough removals to compact the list
        SCOPED_TRACE(count);
        auto world = test::makeWorld();
        std::vector<GameObject*> objects;
        for (int i = 0; i < count; ++i) objects.push_back(&world->createObject("R" + std::to_string(i)));
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) {
            if (i % 3 == 1) world->destroy(*objects[static_cast<std::size_t>(i)]);
            else if (i % 3 == 2 && i + 1 < count)
                objects[static_cast<std::size_t>(i)]->transform().setParent(&objects[static_cast<std::size_t>(i + 1)]->transform());
            else expected.push_back("R" + std::to_string(i));
        }
        world->runFrame(0.0);
        EXPECT_EQ(rootNames(*world), expected);
        EXPECT_EQ(world->find("R1"), nullptr);
        EXPECT_EQ(world->find("R3/R2"), objects[2]);
        EXPECT_EQ(world->findByName("R2"), objects[2]);
        // A child taken back to the top becomes the last root.
        objects[2]->transform().setParent(nullptr);
        expected.push_back("R2");
        EXPECT_EQ(rootNames(*world), expected);
    }
}

TEST(WorldListsTest, FindingByFinalTypeMatchesAFullWalkThroughChurn) {
    auto world = test::makeWorld();
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        GameObject& go = world->createObject("O" + std::to_string(i));
        if (i % 2) go.addComponent<BoxCollider>();
        else go.addComponent<SphereCollider>();
        objects.push_back(&go);
    }
    for (int i = 0; i < 40; i += 5) world->destroy(*objects[static_cast<std::size_t>(i)]);
    objects[7]->setActive(false);
    world->runFrame(0.0);
    for (int i = 0; i < 6; ++i) world->createObject("N" + std::to_string(i)).addComponent<BoxCollider>();

    auto walk = [&](bool includeInactive) {
        std::vector<const Component*> out;
        for (const Component* c : world->components())
            if (dynamic_cast<const BoxCollider*>(c) && (includeInactive || c->isActiveAndEnabled())) out.push_back(c);
        return out;
    };
    for (bool includeInactive : {false, true}) {
        std::vector<const Component*> found;
        for (BoxCollider* b : world->findObjectsOfType<BoxCollider>(includeInactive)) found.push_back(b);
        EXPECT_EQ(found, walk(includeInactive));
        EXPECT_EQ(world->findObjectOfType<BoxCollider>(includeInactive), found.front());
    }
    EXPECT_EQ(world->findObjectsOfType<BoxCollider>().size(), 20u + 6u - 4u - 1u);
}

}  // namespace
}  // namespace qm
