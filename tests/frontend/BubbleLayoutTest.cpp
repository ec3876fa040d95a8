// The bubbles' places on screen: inside the safe area, off the HUD's panels, clear of each other.
#include "frontend/BubbleLayout.h"

#include <gtest/gtest.h>

namespace cab::frontend {
namespace {

const GuiBox kScreen{{0, 0}, {1280, 720}};

TEST(BubbleLayoutTest, ABubbleAtTheEdgeIsBroughtInsideTheSafeArea) {
    const GuiBox bubble{{-60, 300}, {140, 380}};
    auto places = BubbleLayout::Place({bubble}, kScreen, {});
    ASSERT_EQ(places.size(), 1u);
    EXPECT_TRUE(bubble.Moved(places[0].offset).Inside(kScreen));
    EXPECT_FLOAT_EQ(places[0].offset.x, 60);
    EXPECT_FLOAT_EQ(places[0].offset.y, 0);
    EXPECT_FLOAT_EQ(places[0].alpha, 1);
}

TEST(BubbleLayoutTest, OverlappingBubblesStackAndKeepOffThePanels) {
    const GuiBox galley{{260, 600}, {1020, 720}};
    const std::vector<GuiBox> bubbles = {{{400, 300}, {600, 380}},   // nearest
                                         {{450, 320}, {650, 400}},   // behind it, overlapping
                                         {{500, 560}, {700, 640}}};  // under the galley panel
    auto places = BubbleLayout::Place(bubbles, kScreen, {galley});
    ASSERT_EQ(places.size(), 3u);
    std::vector<GuiBox> placed;
    for (size_t i = 0; i < bubbles.size(); ++i) {
        EXPECT_FLOAT_EQ(places[i].alpha, 1) << i;
        placed.push_back(bubbles[i].Moved(places[i].offset));
        EXPECT_TRUE(placed.back().Inside(kScreen)) << i;
        EXPECT_FALSE(placed.back().Overlaps(galley)) << i;
    }
    EXPECT_FLOAT_EQ(places[0].offset.x, 0) << "the nearest keeps its place";
    EXPECT_FLOAT_EQ(places[0].offset.y, 0);
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].Overlaps(placed[j])) << i << " " << j;
    EXPECT_LT(places[1].offset.y, 0) << "the one behind stacks upwards";
}

TEST(BubbleLayoutTest, ABubbleWithNoFreePlaceIsFaded) {
    const GuiBox small{{0, 0}, {220, 100}};
    auto places = BubbleLayout::Place({{{10, 10}, {210, 90}}, {{20, 10}, {220, 90}}}, small, {});
    ASSERT_EQ(places.size(), 2u);
    EXPECT_FLOAT_EQ(places[0].alpha, 1);
    EXPECT_FLOAT_EQ(places[1].alpha, BubbleLayout::kFaded);
}

// Moving off what it covers one thing at a time can go back and forth between two panels (here the
// strips above and below); a free gap within reach (right of the panel it starts on) is still found.
TEST(BubbleLayoutTest, ABubbleBoxedInBetweenPanelsFindsTheNearestGap) {
    const GuiBox screen{{0, 0}, {640, 480}};
    const std::vector<GuiBox> panels = {{{80, 180}, {400, 300}},  // under the bubble
                                        {{0, 0}, {640, 180}},     // above
                                        {{0, 300}, {640, 480}}};  // below
    const GuiBox bubble{{100, 200}, {250, 260}};
    auto places = BubbleLayout::Place({bubble}, screen, panels);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_FLOAT_EQ(places[0].alpha, 1) << "faded though the right of the cabin is free";
    const GuiBox placed = bubble.Moved(places[0].offset);
    EXPECT_TRUE(placed.Inside(screen));
    for (const GuiBox& p : panels) EXPECT_FALSE(placed.Overlaps(p));
    EXPECT_LE(glm::length(places[0].offset), BubbleLayout::kSearchReach);

    // Nothing free within reach: faded where it was.
    const std::vector<GuiBox> closed = {{{80, 180}, {640, 300}}, panels[1], panels[2]};
    places = BubbleLayout::Place({bubble}, screen, closed);
    EXPECT_FLOAT_EQ(places[0].alpha, BubbleLayout::kFaded);
}

}  // namespace
}  // namespace cab::frontend
