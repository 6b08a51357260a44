/*
 * Checks copying of object trees, handles to destroyed components and the transform hierarchy, all
 * in small worlds built by each test. Instantiating has to carry over fields and flags while
 * pointing references inside the tree at the copies. The transform tests follow world poses
 * through rotated and scaled parents, then the queue of moved transforms, which reports only those
 * being watched. That queue is filled by moves and emptied by takeMovedTransforms(), so the order
 * of moves, pose reads and takes matters in these tests.
 */
#include <gtest/gtest.h>

#include "support/test_world.h"

namespace qm {
namespace {

using test::Holder;
using test::Probe;

TEST(InstantiateTest, CopiesTreeFieldsAndRemapsInnerReferences) {
    auto world = test::makeWorld();
    GameObject& outside = world->createObject("Outside");
    GameObject& tpl = world->createObject("Template");
    tpl.setLayer(5);
    tpl.setTag("Player");
    tpl.transform().setPosition({1, 2, 0});
    GameObject& child = world->createObject("Child", &tpl.transform());
    child.transform().setLocalPosition({0, 1, 0});
    Probe& childProbe = child.addComponent<Probe>();
    Probe& rootProbe = tpl.addComponent<Probe>();
    rootProbe.speed = 7.5f;
    rootProbe.target = Ref<GameObject>(child);
    rootProbe.peer = Ref<Probe>(childProbe);
    Holder& h = tpl.addComponent<Holder>();
    // One reference leads out of the tree and one into it, so that both rules are tested inside a
    // list of structs; `objects` below does the same for a plain list of handles.
    h.elements = {{"Jump", 0.6f, Ref<GameObject>(outside)}, {"Move", 0.2f, Ref<GameObject>(child)}};
    h.anchor = Ref<Transform>(outside.transform());
    h.objects = {Ref<GameObject>(child), Ref<GameObject>(outside)};
    h.setEnabled(false);

    // The given position replaces the template's (1, 2, 0). The child keeps its local (0, 1, 0)
    // and so ends up at (5, 1, 0).
    GameObject& copy = world->instantiate(tpl, {5, 0, 0}, Quat::identity());
    Probe* copyRoot = copy.getComponent<Probe>();
    // Falls back to null so that a missing child fails the assertion below instead of crashing
    // here.
    GameObject* copyChild = copy.transform().find("Child") ? &copy.transform().find("Child")->gameObject() : nullptr;
    ASSERT_NE(copyRoot, nullptr);
    ASSERT_NE(copyChild, nullptr);
    EXPECT_NE(copyChild, &child);
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_EQ(copy.tag(), "Player");
    EXPECT_EQ(copy.transform().position(), (Vec3{5, 0, 0}));
    EXPECT_EQ(copyChild->transform().position(), (Vec3{5, 1, 0}));
    EXPECT_FLOAT_EQ(copyRoot->speed, 7.5f);
    EXPECT_EQ(copyRoot->target.get(), copyChild) << "inner references point at the copies";
    EXPECT_EQ(copyRoot->peer.get(), copyChild->getComponent<Probe>());
    Holder* ch = copy.getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_FALSE(ch->enabled());
    ASSERT_EQ(ch->elements.size(), 2u);
    EXPECT_EQ(ch->elements[0].name, "Jump");
    EXPECT_EQ(ch->elements[0].owner.get(), &outside) << "outer references are kept";
    EXPECT_EQ(ch->elements[1].owner.get(), copyChild);
    EXPECT_EQ(ch->anchor.get(), &outside.transform());
    EXPECT_EQ(ch->objects[0].get(), copyChild);
    EXPECT_EQ(ch->objects[1].get(), &outside);
    // The template is untouched.
    EXPECT_EQ(rootProbe.target.get(), &child);
}

// An inactive object does not awake its components, neither in the template nor in the copy, so
// the journal stays empty until the copy is activated. The copy keeps the template's name, which
// is why its entries begin with "T".
TEST(InstantiateTest, InactiveTemplateGivesInactiveCopyThatAwakesOnActivation) {
    std::vector<std::string> journal;  // outlives the world, whose shutdown still reports
    auto world = test::makeWorld();
    GameObject& tpl = world->createObject("T");
    tpl.setActive(false);
    Probe& p = tpl.addComponent<Probe>();
    p.journal = &journal;
    GameObject& copy = world->instantiate(tpl, &world->createObject("Parent").transform());
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(journal.empty());
    // Has to be set before the activation, because awake and onEnable write to it during that
    // call.
    copy.getComponent<Probe>()->journal = &journal;
    copy.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"T.awake", "T.onEnable"}));
    EXPECT_EQ(copy.transform().parent()->gameObject().name(), "Parent");
}

// Handles do not keep their target alive. They compare by the object they lead to, and a handle
// converted to the base type goes empty together with the others.
TEST(HandleTest, ReadsAsNoneOnceDestroyedAndComparesByTarget) {
    auto world = test::makeWorld();
    GameObject& a = world->createObject("A");
    Probe& p = a.addComponent<Probe>();
    Ref<Probe> r1(p), r2(&p);
    Ref<Component> asBase(r1);
    EXPECT_TRUE(r1 == r2);
    EXPECT_EQ(asBase.get(), &p);
    world->destroy(p);
    // The handles are checked once a frame has run after destroy(); a frame of zero length is
    // enough.
    world->runFrame(0.0);
    EXPECT_FALSE(r1);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(a.getComponent<Probe>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(a)) << "destroying a component leaves its object";
}

TEST(TransformTest, WorldPoseThroughParentsAndReparenting) {
    auto world = test::makeWorld();
    GameObject& parent = world->createObject("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quat::euler(0, 0, 90));
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = world->createObject("C", &parent.transform());
    child.transform().setLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then the parent's position: (1, 0, 0) x 2 = (2, 0, 0),
    // turned by 90 degrees about z to (0, 2, 0), plus (10, 0, 0) gives (10, 2, 0).
    Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(child.transform().up().x, -1.0f, 1e-5f);
    EXPECT_EQ(child.transform().lossyScale(), (Vec3{2, 2, 2}));
    Vec3 back = child.transform().inverseTransformPoint(p);
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);
    EXPECT_NEAR(parent.transform().inverseTransformPoint(p).x, 1.0f, 1e-5f);

    // With true the world pose is kept, so the local position of the now parentless child becomes
    // (10, 2, 0). Passing false below keeps those local numbers, and the child moves in the world
    // instead.
    child.transform().setParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().y, 2.0f, 1e-5f);
    EXPECT_EQ(world->find("C"), &child);
    child.transform().setParent(&parent.transform(), false);
    EXPECT_NEAR(child.transform().localPosition().y, 2.0f, 1e-5f) << "local values kept";
    EXPECT_EQ(world->find("P/C"), &child);

    Vec3 before = child.transform().position();
    // A world-space shift is not affected by the parent's own rotation and scale, so the child
    // moves by exactly 1 along x.
    parent.transform().translate({1, 0, 0}, Space::World);
    EXPECT_NEAR(child.transform().position().x, before.x + 1.0f, 1e-5f) << "moving a parent moves the subtree";
}

// Only b is watched, so moving a queues b and not a itself. Two moves before the queue is taken
// still give one entry, and taking it empties it.
TEST(TransformTest, MovedTransformsAreQueuedOnceWhileWatched) {
    auto world = test::makeWorld();
    GameObject& a = world->createObject("A");
    GameObject& b = world->createObject("B", &a.transform());
    b.transform().addWatch();
    a.transform().setPosition({1, 0, 0});
    a.transform().setPosition({2, 0, 0});
    auto moved = world->takeMovedTransforms();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].get(), &b.transform());
    EXPECT_TRUE(world->takeMovedTransforms().empty());
}

// Marking stops at stale subtrees without watches: a watched transform deep under stale
// ones is still queued on every move, also after it was reparented there.
TEST(TransformTest, WatchedTransformsUnderStaleOnesAreQueuedOnEveryMove) {
    auto world = test::makeWorld();
    GameObject& root = world->createObject("Root");
    GameObject& plain = world->createObject("Plain", &root.transform());
    GameObject& middle = world->createObject("Middle", &root.transform());
    GameObject& leaf = world->createObject("Leaf", &middle.transform());
    GameObject& other = world->createObject("Other");
    GameObject& moved = world->createObject("Moved", &other.transform());
    leaf.transform().addWatch();
    moved.transform().addWatch();
    for (int i = 1; i <= 3; ++i) {
        // After the first round the leaf's pose is already stale. Skipping it for that reason
        // would leave the second and third rounds without an entry.
        root.transform().setPosition({static_cast<float>(i), 0, 0});  // nothing reads poses between
        auto queued = world->takeMovedTransforms();
        ASSERT_EQ(queued.size(), 1u) << "move " << i;
        EXPECT_EQ(queued[0].get(), &leaf.transform());
    }
    EXPECT_NEAR(plain.transform().position().x, 3.0f, 1e-6f);
    EXPECT_NEAR(leaf.transform().position().x, 3.0f, 1e-6f);

    moved.transform().setParent(&plain.transform(), false);
    // Throws away whatever the reparenting queued, so the count below comes from the root's move
    // alone.
    world->takeMovedTransforms();
    root.transform().setPosition({5, 0, 0});
    auto queued = world->takeMovedTransforms();
    // The leaf and the newly attached transform, which is now reached through Plain, a branch that
    // had no watch before.
    ASSERT_EQ(queued.size(), 2u);
    other.transform().setPosition({9, 0, 0});
    EXPECT_TRUE(world->takeMovedTransforms().empty()) << "the old parent no longer counts the watch";
    EXPECT_NEAR(moved.transform().position().x, 5.0f, 1e-6f);
}

}  // namespace
}  // namespace qm
