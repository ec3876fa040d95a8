// Rich text markup and word wrapping, measured with a fixed-width stand-in for the font.
#include <gtest/gtest.h>

#include "frontend/TextLayout.h"

namespace cab::frontend {
namespace {

// Every character is half the font size wide; lines are the font size tall.
Vector2 Mono(std::string_view s, const TextStyle& st) {
    return {float(s.size()) * st.size * 0.5f, st.size};
}

// Puts a block back into one string with a bar wherever the line changes, so wrapping can be
// compared at a glance. Runs on one line must have exactly the same y. The starting -1 means no
// run yet and keeps a bar from leading.
std::string Joined(const TextBlock& b) {
    std::string out;
    float y = -1;
    for (const auto& r : b.runs) {
        if (y >= 0 && r.position.y != y) out += "|";
        out += r.text;
        y = r.position.y;
    }
    return out;
}

TEST(RichText, TagsOpenAndCloseStyles) {
    TextStyle base;
    base.size = 10;
    auto runs =
        ParseRichText("a<b>b<color=red>c</color></b><size=20>d</size><link=\"shop\">e</link>", base, true, 2);
    // One run for each stretch of a single style: a, b, c, d and e. The tags themselves leave no
    // runs.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_EQ(runs[2].style.color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(runs[2].style.bold);
    // 20 from the tag times the scale of 2 passed in; the base size of 10 plays no part.
    EXPECT_FLOAT_EQ(runs[3].style.size, 40);  // size tags scale like the label
    EXPECT_FALSE(runs[3].style.bold);
    EXPECT_EQ(runs[4].style.link, "shop");
}

TEST(RichText, UnknownOrBrokenTagsStayText) {
    TextStyle base;
    struct Case {
        const char* in;
        // Text of all runs put together: a tag that is understood disappears from it, one that is
        // not stays as typed.
        const char* out;
    } cases[] = {
        {"a < b", "a < b"},
        {"<MANAGER>x", "<MANAGER>x"},
        {"<color=nope>x</color>", "<color=nope>x"},  // a bad colour opens nothing; its close closes nothing
        {"<size=-3>x", "<size=-3>x"},
        {"tail <b", "tail <b"},
        {"</b></i>x", "x"},  // stray closes are dropped without harm
    };
    for (const auto& c : cases) {
        std::string all;
        for (const auto& r : ParseRichText(c.in, base, true)) all += r.text;
        EXPECT_EQ(all, c.out) << c.in;
    }
    // With markup switched off even well-formed tags are plain text, in a single run.
    auto plain = ParseRichText("<b>x</b>", base, false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "<b>x</b>");
}

TEST(RichText, Colours) {
    Color c;
    ASSERT_TRUE(ParseColor("#FF000080", c));
    EXPECT_FLOAT_EQ(c.r, 1);
    // Hex 80 is 128 of 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    // In the three-digit form a single f must reach the full 1, not 15 of 255.
    ASSERT_TRUE(ParseColor("#0f0", c));
    EXPECT_FLOAT_EQ(c.g, 1);
    // Quotes around a name and capitals in it are both accepted.
    ASSERT_TRUE(ParseColor("\"Yellow\"", c));
    EXPECT_FALSE(ParseColor("#12345", c));
    EXPECT_FALSE(ParseColor("#GG0000", c));
    EXPECT_FALSE(ParseColor("", c));
}

TEST(TextLayout, WrapsAtWordsAndBreaksOnNewlines) {
    TextStyle s;
    s.size = 10;  // 5 px a character
    auto b =
        LayoutText(ParseRichText("one two three\nfour", s, true), {50, 100}, TextAnchor::UpperLeft, Mono);
    // The box holds ten characters. "one two three" needs 65 px, so it breaks before the last
    // word. "three four" would fit in exactly 50, so only the newline can part those two. Spaces
    // at a break are dropped.
    EXPECT_EQ(Joined(b), "one two|three|four");
    // Three lines of 10 each.
    EXPECT_FLOAT_EQ(b.size.y, 30);
    // A word wider than the box gets its own line rather than vanishing.
    b = LayoutText(ParseRichText("a enormousword b", s, true), {30, 100}, TextAnchor::UpperLeft, Mono);
    EXPECT_EQ(Joined(b), "a|enormousword|b");
}

TEST(TextLayout, AlignsInTheBox) {
    TextStyle s;
    s.size = 10;
    auto runs = ParseRichText("ab", s, true);
    struct Case {
        TextAnchor a;
        // Expected top-left corner of the run. The text is 10 by 10 in a box of 100, leaving 90 to
        // spare: none of it goes before the text, half (45) or all, with y growing downwards.
        float x, y;
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},
                 {TextAnchor::MiddleCenter, 45, 45},
                 {TextAnchor::LowerRight, 90, 90},
                 {TextAnchor::UpperRight, 90, 0},
                 {TextAnchor::MiddleLeft, 0, 45}};
    for (const auto& c : cases) {
        auto b = LayoutText(runs, {100, 100}, c.a, Mono);
        ASSERT_EQ(b.runs.size(), 1u);
        EXPECT_FLOAT_EQ(b.runs[0].position.x, c.x) << int(c.a);
        EXPECT_FLOAT_EQ(b.runs[0].position.y, c.y) << int(c.a);
    }
}

TEST(TextLayout, LinksKeepTheirOwnRuns) {
    TextStyle s;
    s.size = 10;
    auto b = LayoutText(ParseRichText("see <link=terms>terms</link> now", s, true), {500, 20},
                        TextAnchor::UpperLeft, Mono);
    // The whole text is 65 px wide in a box of 500, so the split into three comes from the link
    // and not from wrapping.
    ASSERT_EQ(b.runs.size(), 3u);
    EXPECT_EQ(b.runs[1].text, "terms");
    EXPECT_EQ(b.runs[1].style.link, "terms");
    // "see " with its space is four characters of 5 px, and the link's five make its extent 25.
    EXPECT_FLOAT_EQ(b.runs[1].position.x, 20);
    EXPECT_FLOAT_EQ(b.runs[1].extent.x, 25);
}

TEST(TextLayout, EmptyTextIsNothing) {
    TextStyle s;
    auto b = LayoutText(ParseRichText("", s, true), {100, 100}, TextAnchor::MiddleCenter, Mono);
    EXPECT_TRUE(b.runs.empty());
}

}  // namespace
}  // namespace cab::frontend
