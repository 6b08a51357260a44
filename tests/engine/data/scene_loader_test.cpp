/*
 * Builds scenes and prefabs from JSON in a temporary content directory and checks the objects,
 * references and problems that come out. The first tests call SceneLoader directly through the
 * fixture's load, while the scene manager tests go through world->scenes(), which adds scene
 * indices, strictness, surviving objects and loading across frames. Loading is meant to go on past
 * a bad piece, so most checks look at what was reported and also at what was still built. The
 * limits on object count and prefab nesting end a load that would grow too far.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/data/data_limits.h"
#include "engine/data/scene_loader.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace qm {
namespace {

using test::Holder;
using test::Probe;

class SceneLoaderTest : public ::testing::Test {
protected:
    // Declared before the world, so the directory is removed after the world that uses it is gone.
    test::TempDir dir;
    std::unique_ptr<World> world;
    DataProblems problems;

    // The world gets the directory as its content root when it is made, so paths such as
    // "prefabs/hero.json" are looked up there.
    void SetUp() override {
        WorldOptions options;
        options.contentDir = dir.path();
        world = test::makeWorld(std::move(options));
    }
    // Writes the text over scenes/x.json each time and returns the root objects. Problems pile up
    // in the fixture's list, so a test that loads twice has to clear it in between.
    std::vector<GameObject*> load(const std::string& json) {
        auto file = dir.write("scenes/x.json", json);
        SceneLoader loader(*world, problems);
        return loader.loadScene(file);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& p : problems.all()) out.push_back(p.text());
        return out;
    }
};

TEST_F(SceneLoaderTest, BuildsObjectsWithPropertiesFieldsAndReferences) {
    // Player refers to its own child and to Other, which comes later in the file, so references
    // can be bound only once the objects they name exist.
    auto roots = load(R"({
      // comments are allowed
      "objects": [
        {"name": "Player", "tag": "Player", "layer": "Player", "position": [1, 2], "rotation": [0, 0, 90],
         "scale": [2, 2, 1],
         "components": [{"type": "Probe", "speed": 3, "target": {"ref": "Player/Sprite"},
                         "peer": {"ref": "Other"}}],
         "children": [{"name": "Sprite", "active": false}]},
        {"name": "Other", "components": [{"type": "Probe"},
          {"type": "Holder", "enabled": false, "flag": true, "count": 4, "value": 0.25, "text": "跳跃",
           "v2": [1, 2], "v3": [1, 2, 3], "q": [0, 0, 0, 1], "color": [1, 0.5, 0], "mask": ["Default", 31],
           "mode": "Fast", "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "postWrapMode": "Loop"},
           "gradient": {"colorKeys": [{"color": [1, 0, 0], "time": 0}, {"color": [0, 0, 1], "time": 1}]},
           "elements": [{"name": "Jump", "threshold": 0.6, "owner": {"ref": "Player"}}],
           "numbers": [1, 2.5], "objects": [{"ref": "Player/Sprite"}, null],
           "anchor": {"ref": "Player"}, "probe": {"ref": "Player", "component": "Probe"}}]}
      ]})");
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.all().front().text());
    ASSERT_EQ(roots.size(), 2u);
    GameObject& player = *roots[0];
    EXPECT_EQ(player.layer(), 31);
    EXPECT_EQ(player.tag(), "Player");
    // A position of two numbers leaves z at 0.
    EXPECT_EQ(player.transform().position(), (Vec3{1, 2, 0}));
    // A turn of 90 degrees about z takes up from (0, 1, 0) to (-1, 0, 0); the tolerance absorbs
    // rounding.
    EXPECT_NEAR(player.transform().up().x, -1.0f, 1e-6f);
    // Sprite is inactive, and without true the lookup would skip it.
    GameObject* sprite = world->find("Player/Sprite", true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->activeSelf());
    Probe* p = player.getComponent<Probe>();
    EXPECT_FLOAT_EQ(p->speed, 3.0f);
    EXPECT_EQ(p->target.get(), sprite);
    EXPECT_EQ(p->peer.get(), roots[1]->getComponent<Probe>()) << "component refs take the first of the type";
    Holder* h = roots[1]->getComponent<Holder>();
    EXPECT_FALSE(h->enabled());
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->count, 4);
    EXPECT_EQ(h->text, "跳跃");
    EXPECT_EQ(h->v3, (Vec3{1, 2, 3}));
    // A colour of three numbers gets alpha 1.
    EXPECT_EQ(h->color, (Color{1, 0.5f, 0, 1}));
    // A mask may mix names and numbers: "Default" sets bit 0 and 31 sets bit 31.
    EXPECT_EQ(h->mask.value, (1u << 0) | (1u << 31));
    EXPECT_EQ(h->mode, test::Mode::Fast);
    // Both keys have tangents of 1, so the curve is the straight line from (0, 0) to (1, 1). With
    // Loop, 1.5 wraps round to 0.5 and gives the same value.
    EXPECT_FLOAT_EQ(h->curve.evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(h->curve.evaluate(1.5f), 0.5f) << "loops past the end";
    // Halfway from red to blue, the red channel has dropped from 1 to 0.5.
    EXPECT_FLOAT_EQ(h->gradient.evaluate(0.5f).r, 0.5f);
    ASSERT_EQ(h->elements.size(), 1u);
    EXPECT_EQ(h->elements[0].owner.get(), &player);
    EXPECT_EQ(h->numbers, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(h->objects[0].get(), sprite);
    // A null in the list keeps its place as an empty reference instead of being left out.
    EXPECT_FALSE(h->objects[1]);
    EXPECT_EQ(h->anchor.get(), &player.transform());
    EXPECT_EQ(h->probe.get(), p);
}

TEST_F(SceneLoaderTest, ReportsEveryProblemWithFileAndPathAndGoesOn) {
    auto roots = load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "speed": "fast"}, {"type": "Nope"},
                                     {"type": "Holder", "mode": "Warp", "bogus": 1, "mask": ["NoLayer"],
                                      "probe": {"ref": "Missing"}, "elements": [{"name": 3}]}]},
        {"name": "B", "layer": 40, "colour": 1}
      ]})");
    EXPECT_EQ(roots.size(), 2u) << "loading goes on without the bad pieces";
    auto m = messages();
    // Looks for the complete line, file and path included, but doesn't check the order of the
    // problems.
    auto has = [&](const std::string& text) { return std::find(m.begin(), m.end(), text) != m.end(); };
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/components/0/speed: expected a number"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/components/1/type: unknown component type 'Nope'"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/components/2/mode: expected one of Mode (Off, Slow, Fast) or its number"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/components/2/bogus: unknown field"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/components/2/mask: unknown layer 'NoLayer'"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/components/2/probe: dangling reference 'Missing'"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/components/2/elements/0/name: expected a string"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/1/layer: layer number out of range 0..31"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/1/colour: unknown key"));
    // Seven from A and two from B; the count shows that no fault sets off a follow-up problem.
    EXPECT_EQ(m.size(), 9u);
}

TEST_F(SceneLoaderTest, MalformedJsonNamesTheFile) {
    load("{\"objects\": [");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.all()[0].file, "content/scenes/x.json");
    EXPECT_NE(problems.all()[0].message.find("malformed JSON"), std::string::npos);
}

TEST_F(SceneLoaderTest, PrefabInstancesOverrideAndResolveTheirOwnReferences) {
    // The prefab refers to its child through its own name, Hero, which an instance may change.
    dir.write("prefabs/hero.json", R"({"name": "Hero", "layer": 31,
        "components": [{"type": "Probe", "speed": 2, "target": {"ref": "Hero/Body"}}],
        "children": [{"name": "Body"}]})");
    // The first instance renames, moves and extends the prefab; the second takes it as it is.
    auto roots = load(R"({"objects": [
        {"prefab": "prefabs/hero.json", "name": "P1", "position": [3, 0],
         "components": [{"type": "Probe", "speed": 9}, {"type": "Holder", "anchor": {"ref": "P1/Body"}}],
         "children": [{"name": "Extra"}]},
        {"prefab": "prefabs/hero.json"}]})");
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.all().front().text());
    ASSERT_EQ(roots.size(), 2u);
    GameObject& p1 = *roots[0];
    EXPECT_EQ(p1.name(), "P1");
    EXPECT_EQ(p1.layer(), 31);
    EXPECT_EQ(p1.transform().position().x, 3.0f);
    EXPECT_EQ(p1.getComponents<Probe>().size(), 1u) << "a listed type overrides, not adds";
    EXPECT_FLOAT_EQ(p1.getComponent<Probe>()->speed, 9.0f);
    // "Hero/Body" inside the prefab means this instance's own Body, even though the instance is
    // now P1 and another one is still called Hero. Overriding the speed leaves the target from the
    // prefab in place.
    EXPECT_EQ(p1.getComponent<Probe>()->target.get(), world->find("P1/Body"));
    // A component added by the scene uses the instance's new name in its reference.
    EXPECT_EQ(p1.getComponent<Holder>()->anchor.get(), &world->find("P1/Body")->transform());
    EXPECT_NE(world->find("P1/Extra"), nullptr);
    EXPECT_EQ(roots[1]->getComponent<Probe>()->target.get(), world->find("Hero/Body"));
}

TEST_F(SceneLoaderTest, SceneManagerLoadsByIndexKeepsSurvivorsAndReportsStrictFailure) {
    // The position in this list is the index that loadSceneNow takes; a scene can also be named by
    // its file name without folder and extension, as "b" below.
    world->project().scenes = {"scenes/a.json", "scenes/b.json"};
    dir.write("scenes/a.json", R"({"objects": [{"name": "A"}, {"name": "Keeper"}]})");
    dir.write("scenes/b.json", R"({"objects": [{"name": "B", "components": [{"type": "Unknown"}]}]})");
    ASSERT_TRUE(world->scenes().loadSceneNow(0));
    EXPECT_EQ(world->scenes().activeScene().buildIndex, 0);
    // Has to be marked before the next load, which removes the other objects of the old scene.
    world->dontDestroyOnLoad(*world->find("Keeper"));
    ASSERT_TRUE(world->scenes().loadSceneNow("b"));
    EXPECT_EQ(world->find("A"), nullptr);
    EXPECT_NE(world->find("Keeper"), nullptr);
    EXPECT_NE(world->find("B"), nullptr);
    // The unknown component type is a problem but doesn't stop the load while strict is off.
    EXPECT_EQ(world->scenes().lastProblems().size(), 1u);
    world->scenes().setStrict(true);
    // Index 1 is the same b.json that loaded a moment ago; with strict on, its one problem makes
    // the load fail.
    EXPECT_FALSE(world->scenes().loadSceneNow(1));
}

TEST_F(SceneLoaderTest, AsyncLoadReportsProgressAcrossFrames) {
    world->project().scenes = {"scenes/a.json"};
    dir.write("scenes/a.json", R"({"objects": [{"name": "A"}]})");
    auto op = world->scenes().loadSceneAsync(0);
    // Set before the first frame, so the load can't activate the scene before the test has watched
    // it wait.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 4; ++i) {
        world->runFrame(0.02);
        progress.push_back(op->progress());
    }
    // Progress stops at 0.9 for as long as activation is held back, and the scene's objects can't
    // be found yet.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.9f, 0.9f, 0.9f}));
    EXPECT_EQ(world->find("A"), nullptr);
    op->allowSceneActivation = true;
    world->runFrame(0.02);
    world->runFrame(0.02);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(world->find("A"), nullptr);
}

TEST_F(SceneLoaderTest, NumbersBeyondTheirTypeAreProblemsNotCasts) {
    // All of these parse as JSON numbers but don't fit their target: 1e39 is too big for a float
    // and 3e9 for an int. 4294967296 is 2^32, which would turn into the valid layer 0 if it were
    // cut to 32 bits. 1e7 fits a float but lies outside the world's range.
    load(R"({"objects": [
        {"name": "A", "position": [1e7, 0], "rotation": 1e39, "scale": [1, 1e300],
         "components": [{"type": "Probe", "speed": 1e300}, {"type": "Holder", "count": 3e9, "v2": [0, 1e39]}]},
        {"name": "B", "layer": 4294967296}
      ]})");
    auto m = messages();
    auto has = [&](const std::string& text) { return std::find(m.begin(), m.end(), text) != m.end(); };
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/position: position beyond the world's range of +-1000000"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/rotation: expected Euler degrees [x, y, z] or a turn about z"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/scale: expected [x, y] or [x, y, z]"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/components/0/speed: number out of range"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/components/1/count: number out of range"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/0/components/1/v2: expected [x, y]"));
    EXPECT_TRUE(has("content/scenes/x.json: /objects/1/layer: layer number out of range 0..31"));
    EXPECT_EQ(m.size(), 7u);
    // A refused position leaves the object at the origin; it isn't clamped to the edge of the
    // range.
    EXPECT_EQ(world->find("A")->transform().position(), Vec3::zero());
}

// A few kilobytes of prefabs that each hold ten of the next would build a million objects.
TEST_F(SceneLoaderTest, ObjectCountAndPrefabNestingHaveLimits) {
    // p1 to p5 each hold ten of the next and p6 holds none, so the full tree would be 1 + 10 + 100
    // + 1000 + 10000 + 100000 = 111111 objects, well over the limit of 50000.
    for (int i = 1; i <= 6; ++i) {
        std::string children;
        for (int k = 0; k < 10 && i < 6; ++k)
            children += std::string(k ? ", " : "") + "{\"prefab\": \"prefabs/p" + std::to_string(i + 1) + ".json\"}";
        dir.write("prefabs/p" + std::to_string(i) + ".json", "{\"name\": \"P\", \"children\": [" + children + "]}");
    }
    load(R"({"objects": [{"prefab": "prefabs/p1.json"}]})");
    // Reaching the limit is reported once, not once for each object left out.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.all()[0].message.find("more than 50000 objects"), std::string::npos) << problems.all()[0].text();
    // Objects built before the limit was reached stay in the world.
    EXPECT_EQ(world->objectCount(), DataLimits::kMaxObjectsPerLoad);

    // A chain of prefabs each holding the next, deeper than the nesting limit.
    for (int i = 0; i < DataLimits::kMaxPrefabNesting + 2; ++i)
        dir.write("prefabs/c" + std::to_string(i) + ".json",
                  "{\"name\": \"C\", \"children\": [{\"prefab\": \"prefabs/c" + std::to_string(i + 1) + ".json\"}]}");
    // The first load left its problem in the shared list, which would spoil the count below.
    problems.clear();
    load(R"({"objects": [{"prefab": "prefabs/c0.json"}]})");
    // The last file of the chain names one that is never written. The nesting limit ends the load
    // before that, so no problem about a file that can't be opened joins this one.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.all()[0].text().find("prefab instances nested deeper than 16 levels"), std::string::npos)
        << problems.all()[0].text();
}

TEST_F(SceneLoaderTest, AFileWithNoSceneFailsToLoadEvenWhenProblemsAreTolerated) {
    // None of these texts yields a list of objects: one is cut short, one is an array at the top,
    // one has a number for "objects" and one holds a number too big for a double. That fails the
    // load even with strict off, unlike the unknown key below.
    for (const char* text : {"{\"objects\": [", "[1]", "{\"objects\": 3}", "{\"objects\": [1e400]}"}) {
        dir.write("scenes/bad.json", text);
        EXPECT_FALSE(world->scenes().loadSceneNow("scenes/bad.json")) << text;
    }
    dir.write("scenes/partly.json", R"({"objects": [{"name": "A", "colour": 1}]})");
    EXPECT_TRUE(world->scenes().loadSceneNow("scenes/partly.json")) << "a scene with problems still loads";
}

}  // namespace
}  // namespace qm
