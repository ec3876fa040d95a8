// Bounded random mutations of a valid scene: each one either loads or is refused whole with one
// error, and never crashes, hangs or leaves objects behind.
#include <gtest/gtest.h>

#include <BuildPaths.h>
#include <random>

#include "platform/physics/Collider.h"
#include "platform/scene/SceneLoader.h"
#include "support/SceneTestTypes.h"

using namespace cab;

namespace {

// Fragments that upset a parser or a reference path: unbalanced brackets, a number too large for a
// double, comment openers, an escaped NUL and pieces of object paths.
const std::vector<std::string> kTokens = {"}",       "]",     "{",         "[",  ",",  ":",  "\"",
                                          "null",    "1e999", "-",         "#",  "/",  "./", "..",
                                          "\\u0000", "true",  "\"Probe\"", "#1", "//", "/*"};

// Makes one to three edits to the raw text: overwrite a character, erase a run, copy a run
// elsewhere or insert a token. The result is often no longer JSON, which exercises the parser's
// errors. Emptiness is checked before each edit because an erase can remove everything.
std::string MutateText(std::string s, std::mt19937& rng) {
    // Gives an index from 0 to n - 1, and 0 for an empty range, where n - 1 would wrap around.
    auto pick = [&](size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    int edits = 1 + static_cast<int>(pick(3));
    for (int e = 0; e < edits && !s.empty(); ++e) {
        size_t at = pick(s.size());
        switch (pick(4)) {
            case 0:
                // 32 to 126, the printable ASCII characters.
                s[at] = static_cast<char>(32 + pick(95));
                break;
            case 1:
                // erase and substr both stop at the end of the string, so a run that is too long
                // needs no check.
                s.erase(at, 1 + pick(20));
                break;
            case 2:
                s.insert(at, s.substr(pick(s.size()), 1 + pick(40)));
                break;
            default:
                s.insert(at, kTokens[pick(kTokens.size())]);
        }
    }
    return s;
}

// Returns well-formed JSON that is often wrong for its place: -2147483649 is one below the 32-bit
// int range and 1e308 is too large for a float, while the objects resemble references, listeners,
// prefabs and components.
Json RandomValue(std::mt19937& rng) {
    static const std::vector<Json> pool = {
        nullptr,
        true,
        false,
        0,
        -1,
        1.5,
        1e308,
        -2147483649LL,
        "",
        "x",
        "Cabin",
        "./Bubble",
        ".",
        "Passenger#9",
        "Cabin/Row#1/Seat#1",
        "Angry",
        "Pictures/x",
        Json::array(),
        Json::object(),
        Json::parse("[1, 2, 3]"),
        Json::parse(R"({"path": "Cabin", "component": "Probe"})"),
        Json::parse(R"([{"target": "Cabin", "method": "SetActive", "arg": true}])"),
        Json::parse(R"({"prefab": "Passenger"})"),
        Json::parse(R"({"prefab": "Loop"})"),
        Json::parse(R"({"name": "N"})"),
        Json::parse(R"({"type": "Probe", "fields": {"count": 1}})")};
    return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
}

// Lists a pointer to each value in the document, parents before their children, so the root is
// entry 0.
void CollectPointers(const Json& j, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
    out.push_back(at);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) CollectPointers(it.value(), at / it.key(), out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) CollectPointers(j[i], at / i, out);
}

// Changes one place in the parsed tree: replaces a value, removes it, or else renames a key or
// repeats an array element. The output is still valid JSON, so these cases get past the parser to
// the scene checks.
Json MutateStructure(Json j, std::mt19937& rng) {
    std::vector<Json::json_pointer> all;
    CollectPointers(j, Json::json_pointer(), all);
    // Starts at 1 to leave out the root, which has no parent to be erased from; the document must
    // therefore hold at least one value below it.
    auto at = all[std::uniform_int_distribution<size_t>(1, all.size() - 1)(rng)];
    switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
        case 0:
            j[at] = RandomValue(rng);
            break;
        case 1: {
            Json& parent = j[at.parent_pointer()];
            if (parent.is_object())
                parent.erase(at.back());
            else if (parent.is_array())
                parent.erase(std::stoul(at.back()));
            break;
        }
        default: {
            Json& parent = j[at.parent_pointer()];
            if (parent.is_object()) {
                // Taken as a copy, because the erase destroys the original. A key "count" comes
                // back as "countx", which tests unknown names and missing ones together.
                Json v = parent[at.back()];
                parent.erase(at.back());
                parent[at.back() + "x"] = v;
            } else if (parent.is_array()) {
                parent.push_back(parent[std::stoul(at.back())]);
            }
        }
    }
    return j;
}

TEST(SceneFuzz, MutatedScenesLoadOrAreRefusedWhole) {
    scene_test::RegisterTypes();
    Register<BoxCollider>();
    Register<SphereCollider>();
    scene_test::InstallPictureLoader();
    World world;
    SceneLoader loader(CABINORA_TEST_DATA);
    const std::string base = SceneLoader::ReadText(loader.scenesDir() / "Fixture.json");
    // The last argument lets the parser skip comments in the fixture, so the structural mutants
    // carry none; the text mutants keep them.
    const Json baseJson = Json::parse(base, nullptr, true, true);
    // A fixed seed repeats the same mutations on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240611);
    int loaded = 0, refused = 0;
    for (int i = 0; i < 600; ++i) {
        // Odd rounds edit the text and even ones the structure, 300 of each, always starting from
        // the untouched base so that mutations don't pile up.
        std::string text = i % 2 ? MutateText(base, rng) : MutateStructure(baseJson, rng).dump();
        size_t before = world.ObjectCount();
        try {
            auto roots = loader.Build(loader.ParseScene(text, "fuzz.json"), world);
            ++loaded;
            // Destroyed at once, so the next round's count doesn't include this scene.
            for (SceneObject* r : roots) world.DestroyImmediate(r);
        } catch (const SceneLoadError& e) {
            ++refused;
            EXPECT_EQ(world.ObjectCount(), before) << e.what();
            EXPECT_FALSE(e.error().message.empty());
            // The fault is named in the mutated file or in a prefab it instanced.
            EXPECT_TRUE(e.error().file == "fuzz.json" || e.error().file.find("prefabs") != std::string::npos)
                << e.what();
        }
        // Runs a frame after refusals too, so anything a failed build left registered would be
        // touched here.
        world.Tick();
    }
    EXPECT_EQ(world.ObjectCount(), 0u);
    // The mutations reach both outcomes often enough to mean something.
    EXPECT_GT(loaded, 50);
    EXPECT_GT(refused, 200);
    // The loader is global, so the one installed above is removed before other tests run.
    SetAssetLoader(nullptr);
}

}  // namespace
