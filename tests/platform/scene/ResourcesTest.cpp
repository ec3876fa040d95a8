/*
 * Loads sprites, textures, sounds, meshes and data assets from a test content folder through
 * Resources, and checks both the loaded values and the wording of refusals. The fixture registers
 * the two data asset classes and sets the content root before each test, then empties the cache
 * afterwards. Successful loads go through the typed Load, while ErrorOf collects the message of a
 * load that must fail. The last test reaches the same loading through reflected component fields.
 */
#include <gtest/gtest.h>

#include <BuildPaths.h>
#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/LogCapture.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Image.h"

namespace cab {

// Covers the field kinds a data asset may meet: plain values, another asset, a scene reference
// that has to be refused, and a link to another catalog, through which a chain of assets can lead
// back to its start.
class TestCatalog final : public DataAsset {
public:
    std::vector<int> numbers;
    AssetRef<Sprite> icon;
    Ref<SceneObject> owner;  // data assets may not point into a scene
    AssetRef<TestCatalog> next;
    CAB_RECORD(TestCatalog) {
        t.Field("numbers", &TestCatalog::numbers);
        t.Field("icon", &TestCatalog::icon);
        t.Field("owner", &TestCatalog::owner);
        t.Field("next", &TestCatalog::next);
    }
};

class OtherAsset final : public DataAsset {
public:
    int value = 0;
    CAB_RECORD(OtherAsset) { t.Field("value", &OtherAsset::value); }
};

namespace {

class ResourcesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterDataAsset<TestCatalog>();
        RegisterDataAsset<OtherAsset>();
        Resources::SetContentRoot(CABINORA_TEST_DATA "/ui-content");
    }
    // Assets cached by one test must not satisfy a load in the next.
    void TearDown() override {
        Resources::SetContentRoot(Resources::ContentRoot());  // clears the cache
        EngineFixture::TearDown();
    }
    // Uses the overload that hands its message back to the caller. A load that unexpectedly
    // succeeds fails the test here, naming the path, and the returned text is then whatever the
    // call left in it.
    template <class T>
    static std::string ErrorOf(std::string_view path) {
        std::string error;
        EXPECT_EQ(Resources::Load(typeid(T), path, error), nullptr) << path;
        return error;
    }
};

TEST_F(ResourcesTest, SpriteLoadsWithItsPixelSizeAndSharesTheCachedTexture) {
    AssetRef<Sprite> star = Resources::Load<Sprite>("Sprites/filledstar");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->size(), Vector2(6, 4));
    EXPECT_EQ(star->name, "filledstar");
    EXPECT_EQ(star->path, "Sprites/filledstar");
    // These compare pointers, not contents: a second load must give the same object, and the
    // sprite must share the texture that a direct load returns.
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/filledstar"), star);
    EXPECT_EQ(Resources::Load<Texture>("Sprites/filledstar"), star->texture);

    std::string error;
    const auto& pixels = star->texture->Pixels(&error);
    EXPECT_EQ(error, "");
    // 6 x 4 pixels of 4 bytes each are 96 bytes, so bytes 4 to 7 hold the second pixel.
    ASSERT_EQ(pixels.size(), 6u * 4u * 4u);
    // Second pixel of the top row, as the fixture script writes it: (255, 40, 0, 255).
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 4, pixels.begin() + 8),
              (std::vector<uint8_t>{255, 40, 0, 255}));
}

TEST_F(ResourcesTest, MissingBrokenAndEscapingPathsAreRefusedWithTheirPath) {
    LogCapture log;
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/nothing"), nullptr);
    // Exactly one error line, naming both the path asked for and the file looked for.
    EXPECT_EQ(log.Find(LogLevel::Error, "Sprites/nothing", "nothing.png").size(), 1u);

    EXPECT_NE(ErrorOf<Sprite>("Sprites/broken").find("not a readable PNG or JPEG"), std::string::npos);
    // The first path climbs out and comes back to a sprite that exists, and is still refused:
    // leaving the folder at all is the fault, not where the path ends. The others are absolute,
    // climb from the middle, or are empty.
    for (const char* bad :
         {"../ui-content/Sprites/filledstar", "/etc/hostname", "Sprites/../../data/x", ""}) {
        SCOPED_TRACE(bad);
        std::string e = ErrorOf<Texture>(bad);
        EXPECT_TRUE(e.find("content folder") != std::string::npos || e.find("empty") != std::string::npos)
            << e;
    }
    // An unknown built-in name must be answered with the names that do exist.
    EXPECT_NE(ErrorOf<Mesh>("builtin:teapot").find("builtin:box"), std::string::npos);
}

TEST_F(ResourcesTest, WavClipReadsItsLengthFromTheHeader) {
    AssetRef<AudioClip> clip = Resources::Load<AudioClip>("Sounds/beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_EQ(clip->frequency, 8000);
    EXPECT_EQ(clip->channels, 1);
    // The sprite exists only as another kind of file for this loader: the asset type picks the
    // extension, so the message names filledstar.wav.
    EXPECT_NE(ErrorOf<AudioClip>("Sprites/filledstar").find("filledstar.wav"), std::string::npos);
    std::string error;
    // Skips the lookup by extension and feeds PNG bytes straight to the WAV reader, which must
    // notice the missing RIFF header.
    EXPECT_EQ(AudioClip::FromWavFile(CABINORA_TEST_DATA "/ui-content/Sprites/filledstar.png", error),
              nullptr);
    EXPECT_NE(error.find("RIFF"), std::string::npos);
}

TEST_F(ResourcesTest, BuiltinMeshesAreClosedOutwardFacingTriangleLists) {
    for (const char* name : {"builtin:box", "builtin:cylinder", "builtin:sphere", "builtin:quad"}) {
        SCOPED_TRACE(name);
        AssetRef<Mesh> m = Resources::Load<Mesh>(name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->path, name);
        ASSERT_GT(m->triangleCount(), 0u);
        ASSERT_EQ(m->indices.size() % 3, 0u);
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uvs.size(), m->vertices.size());
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
            // Checked before the indices are used, since a bad one would read past the vertices
            // below.
            ASSERT_LT(std::max({a, b, c}), m->vertices.size());
            // The cross product points to the side from which a, b, c run counter-clockwise:
            // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). Its length is twice the area, so a
            // collapsed triangle gives almost zero.
            Vector3 n = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
            ASSERT_GT(glm::length(n), 1e-6f) << "triangle " << i / 3 << " has no area";
            // The sum of the corner normals is enough, because only the sign of the dot product
            // matters. A negative value means the winding and the shading normals disagree.
            Vector3 outward = m->normals[a] + m->normals[b] + m->normals[c];
            ASSERT_GT(glm::dot(n, outward), 0) << "triangle " << i / 3 << " faces inwards";
        }
        Bounds b = m->bounds();
        EXPECT_NEAR(b.max.x, 0.5f, 1e-5f);
        EXPECT_NEAR(b.min.y, -0.5f, 1e-5f);
    }
}

TEST_F(ResourcesTest, DataAssetLoadsItsRegisteredClassWithAssetFields) {
    AssetRef<TestCatalog> cat = Resources::Load<TestCatalog>("TestCatalog");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cat->icon, Resources::Load<Sprite>("Sprites/filledstar"));
    EXPECT_EQ(Resources::Load<TestCatalog>("data/TestCatalog"),
              Resources::Load<TestCatalog>("data/TestCatalog"));
    // Loading through the base class must still create the class named in the file, not a bare
    // DataAsset.
    EXPECT_NE(std::dynamic_pointer_cast<const TestCatalog>(Resources::Load<DataAsset>("TestCatalog")),
              nullptr);
}

TEST_F(ResourcesTest, BadDataAssetsAreRefusedSayingWhereAndWhy) {
    // WithReference appears twice because its message must give both the place and the reason; the
    // second round also shows that a refused asset is refused again.
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"WithReference", "/fields/owner"},
        {"WithReference", "cannot refer to scene objects"},
        {"MissingIcon", "Sprites/nothing"},
        {"NotJson", "not valid JSON"},
        {"UnknownType", "unknown data asset type \"NoSuchCatalog\""},
        {"Loop", "refers back to itself"},
        {"Nowhere", "Nowhere.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string e = ErrorOf<TestCatalog>(c.path);
        EXPECT_NE(e.find(c.expected), std::string::npos) << e;
    }
    // The file itself is valid, but asking for it as another registered class must fail and name
    // both classes.
    EXPECT_NE(ErrorOf<OtherAsset>("TestCatalog").find("holds a TestCatalog, not a OtherAsset"),
              std::string::npos);
}

TEST_F(ResourcesTest, SceneAssetFieldsLoadThroughResources) {
    Image* image = world->CreateObject("Star")->AddComponent<Image>();
    WriteField(*image, "sprite", "Sprites/filledstar");
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->size(), Vector2(6, 4));
    // Reading the field back gives the path string it was written from, so an asset field survives
    // a round trip through JSON.
    EXPECT_EQ(image->GetClass().FindField("sprite")->Read(static_cast<Object*>(image)),
              Json("Sprites/filledstar"));
    // In a field a missing asset throws instead of leaving a null sprite, and the error keeps the
    // path.
    try {
        WriteField(*image, "sprite", "Sprites/nothing");
        ADD_FAILURE() << "a missing sprite was accepted";
    } catch (const ReflectError& e) {
        EXPECT_NE(std::string(e.what()).find("Sprites/nothing"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace cab
