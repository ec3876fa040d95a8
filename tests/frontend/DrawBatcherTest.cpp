// Putting HUD commands together: fewer draws, and the same picture (every shape drawn once, with
// its own texture, program and clip, and after everything it overlaps that came before it).
#include <gtest/gtest.h>

#include <imgui.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/DrawBatcher.h"

namespace cab::frontend {
namespace {

void PlainOn(const ImDrawList*, const ImDrawCmd*) {}
void OpaqueOn(const ImDrawList*, const ImDrawCmd*) {}
void Foreign(const ImDrawList*, const ImDrawCmd*) {}

const FillCallbacks kFills{&PlainOn, nullptr, &OpaqueOn, nullptr};

ImTextureID Tex(int n) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(n));
}

// One shape as drawn: which one (its colour's red), how, and where.
struct Drawn {
    int id;
    std::string mode;  // gui, plain, opaque
    int alpha;
    ImTextureID texture;
    ImVec4 clip;
    float x0, y0, x1, y1;
};

class DrawBatcherTest : public ::testing::Test {
public:
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        list_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        list_->_ResetForNewFrame();
        list_->PushClipRect(ImVec2(0, 0), ImVec2(1280, 720));
        list_->PushTextureID(Tex(1));
    }
    void TearDown() override {
        list_.reset();
        ImGui::DestroyContext(ctx_);
    }

    // A rectangle of its own colour (red = id), with `texture`, `alpha` opaque.
    void Quad(int id, float x0, float y0, float x1, float y1, int texture = 1, int alpha = 255) {
        list_->PushTextureID(Tex(texture));
        StartShape(*list_);
        list_->PrimReserve(6, 4);
        list_->PrimRect(ImVec2(x0, y0), ImVec2(x1, y1), IM_COL32(id, 0, 0, alpha));
        list_->PopTextureID();
    }
    void Plain(bool on) { list_->AddCallback(on ? &PlainOn : ImDrawCallback_ResetRenderState, nullptr); }

    // Replays the list: the shapes in the order they are drawn, and the walls met.
    std::vector<Drawn> Replay(int* draws = nullptr, int* walls = nullptr) const {
        std::vector<Drawn> out;
        std::string mode = "gui";
        int d = 0, w = 0;
        for (const ImDrawCmd& c : list_->CmdBuffer) {
            if (c.UserCallback == ImDrawCallback_ResetRenderState) {
                mode = "gui";
            } else if (c.UserCallback == &PlainOn) {
                mode = "plain";
            } else if (c.UserCallback == &OpaqueOn) {
                mode = "opaque";
            } else if (c.UserCallback) {
                ++w;
                out.push_back({-1, "wall", 0, nullptr, {}, 0, 0, 0, 0});
            } else if (c.ElemCount > 0) {
                ++d;
                for (unsigned i = 0; i < c.ElemCount; i += 6) {
                    const ImDrawVert& a = list_->VtxBuffer[c.VtxOffset + list_->IdxBuffer[c.IdxOffset + i]];
                    const ImDrawVert& b =
                        list_->VtxBuffer[c.VtxOffset + list_->IdxBuffer[c.IdxOffset + i + 2]];
                    out.push_back({static_cast<int>(a.col & 0xFF), mode, static_cast<int>(a.col >> 24),
                                   c.TextureId, c.ClipRect, a.pos.x, a.pos.y, b.pos.x, b.pos.y});
                }
            }
        }
        if (draws) *draws = d;
        if (walls) *walls = w;
        return out;
    }

    // Every shape of `before` drawn once in `after`, the same way, and in the same order as
    // every shape it overlaps; nothing moved across a wall.
    static void ExpectSamePicture(const std::vector<Drawn>& before, const std::vector<Drawn>& after) {
        ASSERT_EQ(before.size(), after.size());
        std::map<int, size_t> at;
        std::vector<int> wallsBefore(before.size()), wallsAfter(after.size());
        int wb = 0, wa = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i].id < 0) ++wa;
            wallsAfter[i] = wa;
            if (after[i].id >= 0) at[after[i].id] = i;
        }
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i].id < 0) ++wb;
            wallsBefore[i] = wb;
        }
        for (size_t i = 0; i < before.size(); ++i) {
            const Drawn& s = before[i];
            if (s.id < 0) continue;
            ASSERT_TRUE(at.count(s.id)) << "shape " << s.id << " is no longer drawn";
            const Drawn& t = after[at[s.id]];
            // A plain fill may be drawn opaque, when it is.
            EXPECT_EQ(t.mode, s.mode == "plain" && s.alpha == 255 ? "opaque" : s.mode) << "shape " << s.id;
            EXPECT_EQ(t.texture, s.texture) << "shape " << s.id;
            EXPECT_EQ(t.clip.x, s.clip.x) << "shape " << s.id;
            EXPECT_EQ(t.clip.z, s.clip.z) << "shape " << s.id;
            EXPECT_EQ(wallsAfter[at[s.id]], wallsBefore[i]) << "shape " << s.id << " moved across a wall";
            for (size_t j = i + 1; j < before.size(); ++j) {
                const Drawn& u = before[j];
                if (u.id < 0) continue;
                const bool overlap = s.x0 < u.x1 && u.x0 < s.x1 && s.y0 < u.y1 && u.y0 < s.y1;
                if (overlap) {
                    EXPECT_LT(at[s.id], at[u.id]) << "shape " << u.id << " now drawn under shape " << s.id;
                }
            }
        }
    }

    ImGuiContext* ctx_ = nullptr;
    std::unique_ptr<ImDrawList> list_;
};

// What a HUD draws: panels (plain fills) each with an icon and a caption over it.
TEST_F(DrawBatcherTest, PanelsWithIconsAndCaptionsTakeOneDrawPerWayOfDrawing) {
    const auto first = static_cast<unsigned>(list_->IdxBuffer.Size);
    for (int k = 0; k < 4; ++k) {
        const float x = 10 + k * 100.0f;  // panels side by side, touching
        Plain(true);
        Quad(10 + k, x, 10, x + 100, 60, 1, k % 2 ? 200 : 255);  // the panel, every second see-through
        Plain(false);
        Quad(20 + k, x + 5, 15, x + 25, 35, 2 + k);  // its icon, a picture of its own
        Quad(30 + k, x + 30, 15, x + 90, 30, 1);     // its caption, in the font's texture
    }
    int draws = 0;
    const auto before = Replay(&draws);
    EXPECT_EQ(draws, 12);
    const BatchStats stats = Rebatch(*list_, first, kFills);
    const auto after = Replay(&draws);
    ExpectSamePicture(before, after);
    // Opaque panels, see-through panels, four icons and the captions.
    EXPECT_EQ(draws, 7);
    EXPECT_EQ(stats.drawsBefore, 12);
    EXPECT_EQ(stats.drawsAfter, 7);
    int opaque = 0;
    for (const Drawn& d : after) opaque += d.mode == "opaque";
    EXPECT_EQ(opaque, 2);
}

TEST_F(DrawBatcherTest, NothingMovesUnderWhatItOverlapsOrAcrossAWall) {
    struct Case {
        const char* name;
        std::function<void(DrawBatcherTest&)> draw;
        int drawsAfter;
    };
    const std::vector<Case> cases = {
        {"a stack of two textures taking turns",
         [](DrawBatcherTest& t) {
             for (int k = 0; k < 4; ++k) t.Quad(k + 1, 10 + k * 5.0f, 10, 60 + k * 5.0f, 60, 1 + k % 2);
         },
         4},
        {"the same texture in different clip rectangles",
         [](DrawBatcherTest& t) {
             t.Quad(1, 10, 10, 20, 20);
             t.list_->PushClipRect(ImVec2(100, 0), ImVec2(200, 100));
             t.Quad(2, 110, 10, 120, 20);
             t.list_->PopClipRect();
             t.Quad(3, 30, 10, 40, 20);
         },
         2},
        {"someone else's callback between two of a kind",
         [](DrawBatcherTest& t) {
             t.Quad(1, 10, 10, 20, 20);
             t.Quad(2, 30, 10, 40, 20, 2);
             t.list_->AddCallback(&Foreign, nullptr);
             t.Quad(3, 50, 10, 60, 20);
         },
         3},
        {"an opaque fill over a see-through one, and plain under text",
         [](DrawBatcherTest& t) {
             t.Plain(true);
             t.Quad(1, 10, 10, 100, 100, 1, 100);
             t.Quad(2, 20, 20, 90, 90, 1, 255);
             t.Quad(3, 200, 10, 300, 100, 1, 100);
             t.Plain(false);
             t.Quad(4, 30, 30, 80, 40, 1);
             t.Plain(true);
             t.Quad(5, 40, 35, 60, 60, 1, 255);
             t.Plain(false);
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto first = static_cast<unsigned>(list_->IdxBuffer.Size);
        c.draw(*this);
        const auto before = Replay();
        Rebatch(*list_, first, kFills);
        int draws = 0, walls = 0;
        const auto after = Replay(&draws, &walls);
        ExpectSamePicture(before, after);
        EXPECT_EQ(draws, c.drawsAfter);
    }
}

TEST_F(DrawBatcherTest, TheListTakesMoreShapesAfterwardsAndEndsInImGuisOwnState) {
    Quad(1, 0, 0, 10, 10);  // somebody else's, before the part put together
    list_->AddDrawCmd();
    const auto first = static_cast<unsigned>(list_->IdxBuffer.Size);
    Plain(true);
    Quad(2, 10, 10, 50, 50);
    Plain(false);
    Quad(3, 60, 10, 70, 20, 3);
    Plain(true);
    Quad(4, 100, 10, 150, 50);
    Plain(false);
    Rebatch(*list_, first, kFills);
    Quad(5, 200, 200, 210, 210);  // drawn after, in ImGui's state
    list_->AddCallback(&Foreign, nullptr);
    const auto after = Replay();
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[0].id, 1);
    EXPECT_EQ(after[4].id, 5);
    EXPECT_EQ(after[4].mode, "gui");
    EXPECT_EQ(after[4].x0, 200);  // its own vertices, where the open command expects them
    EXPECT_EQ(after[5].mode, "wall");
    EXPECT_EQ(list_->IdxBuffer.Size, 5 * 6);
}

// ImGui folds an empty command into an empty one before it (here on a clip rectangle pushed), so
// the first fill switch can land in a command that was in the list already.
TEST_F(DrawBatcherTest, AFillSwitchInTheCommandBeforeStillCounts) {
    Quad(1, 0, 0, 10, 10);
    list_->AddDrawCmd();  // left open and empty by somebody else
    const auto first = static_cast<unsigned>(list_->IdxBuffer.Size);
    list_->AddDrawCmd();
    list_->PushClipRect(ImVec2(0, 0), ImVec2(1280, 720));
    Plain(true);
    Quad(2, 20, 20, 60, 60, 1, 128);
    Plain(false);
    Quad(3, 30, 30, 40, 40);  // text over the fill
    list_->PopClipRect();
    const auto before = Replay();
    Rebatch(*list_, first, kFills);
    const auto after = Replay();
    ExpectSamePicture(before, after);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[2].id, 3);
    EXPECT_EQ(after[2].mode, "gui");
}

}  // namespace
}  // namespace cab::frontend
