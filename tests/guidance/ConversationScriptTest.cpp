/*
 * Drives a ConversationScript through its fields, its buttons and world ticks, and checks who is
 * shown as speaking and which events fire. SetUp builds the component on an inactive object, fills
 * in its references, then activates it and ticks once. A test queues conversations with Add, opens
 * one by index with StartTalk and moves through it with Press. Shown condenses the four speaker
 * objects into one string, and the bound events land in the fixture's recorder, where their order
 * can be compared.
 */
#include "guidance/ConversationScript.h"

#include "GuidanceFixture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

class ConversationScriptTest : public GuidanceFixture {
protected:
    void SetUp() override {
        GuidanceFixture::SetUp();
        // Created inactive so that every reference below is set before activation, which already
        // touches both speakers' objects.
        talk = Object("Dialogue", nullptr, false)->AddComponent<ConversationScript>();
        cab::SceneObject* panel = Object("Panel", &talk->gameObject(), false);
        talk->ConversationUI = panel;
        talk->Player_1_Image = Child<cab::Image>("Portrait1", panel);
        talk->Player_2_Image = Child<cab::Image>("Portrait2", panel);
        talk->Player1_Text_Image = Object("Bubble1", panel);
        talk->Player2_Text_Image = Object("Bubble2", panel);
        talk->Player1_Text_Panel = Child<cab::Text>("Text", talk->Player1_Text_Image.Get());
        talk->Player2_Text_Panel = Child<cab::Text>("Text", talk->Player2_Text_Image.Get());
        talk->Next_Button = Child<cab::Button>("Next", panel);
        talk->Skip_Button = Child<cab::Button>("Skip", panel);
        talk->OnCompleteEvent = Notes("script done");
        talk->gameObject().SetActive(true);  // activation hides both speakers
        world->Tick();                       // Start: the buttons are wired
    }
    // The reference points into a vector, so a further Add may reallocate and leave it dangling;
    // index conversationText once more than one conversation is queued. The first portrait belongs
    // to speaker one, the second to speaker two.
    ConversationText& Add(std::vector<std::string> lines, const std::string& name) {
        ConversationText c;
        c.People = {Portrait(name + "-purser"), Portrait(name + "-attendant")};
        c.Text = std::move(lines);
        c.OnCompleteEvent = Notes(name + " done");
        talk->conversationText.push_back(std::move(c));
        return talk->conversationText.back();
    }
    static cab::AssetRef<cab::Sprite> Portrait(const std::string& name) {
        auto s = std::make_shared<cab::Sprite>();
        s->name = name;
        return s;
    }
    // Which speaker is shown, and what they say.
    std::string Shown() const {
        // A speaker counts as shown when bubble and portrait are both on, but as hidden when both
        // are off. With Bubble1, Portrait1 and a leftover Portrait2 on, `one` and `anyTwo` both
        // hold, so the result is "mixed" and the comparison fails.
        bool one = talk->Player1_Text_Image->activeSelf() && talk->Player_1_Image->gameObject().activeSelf();
        bool two = talk->Player2_Text_Image->activeSelf() && talk->Player_2_Image->gameObject().activeSelf();
        bool anyOne =
            talk->Player1_Text_Image->activeSelf() || talk->Player_1_Image->gameObject().activeSelf();
        bool anyTwo =
            talk->Player2_Text_Image->activeSelf() || talk->Player_2_Image->gameObject().activeSelf();
        if (one && !anyTwo) return "1: " + talk->Player1_Text_Panel->text;
        if (two && !anyOne) return "2: " + talk->Player2_Text_Panel->text;
        if (!anyOne && !anyTwo) return "none";
        return "mixed";
    }
    // A failed ASSERT leaves just this helper, so the calling test still runs its remaining lines.
    void Press(cab::Button* b) { ASSERT_TRUE(b->Click()); }

    ConversationScript* talk = nullptr;
};

TEST_F(ConversationScriptTest, ThreeLinesAlternateFromTheFirstSpeakerAndEndWithBothEventsInOrder) {
    Add({"Welcome aboard.", "Thank you, purser.", "Let's get to work."}, "brief");
    talk->StartTalk(0);
    EXPECT_TRUE(talk->ConversationUI->activeSelf());
    EXPECT_EQ(Shown(), "1: Welcome aboard.");
    Press(talk->Next_Button.Get());
    EXPECT_EQ(Shown(), "2: Thank you, purser.");
    Press(talk->Next_Button.Get());
    EXPECT_EQ(Shown(), "1: Let's get to work.");
    EXPECT_TRUE(Notes().empty());
    // The third press has no line left to show, so it closes the panel, fires the conversation's
    // event before the script's own, and sets i back to 0.
    Press(talk->Next_Button.Get());
    EXPECT_EQ(Notes(), (std::vector<std::string>{"brief done", "script done"}));
    EXPECT_FALSE(talk->ConversationUI->activeSelf());
    EXPECT_EQ(Shown(), "none");
    EXPECT_EQ(talk->i, 0);
}

TEST_F(ConversationScriptTest, SkipOnTheSecondLineEndsWithTheConversationsEventOnlyAndStartsOverNextTime) {
    Add({"one", "two", "three"}, "brief");
    talk->StartTalk(0);
    Press(talk->Next_Button.Get());
    ASSERT_EQ(Shown(), "2: two");
    Press(talk->Skip_Button.Get());
    EXPECT_FALSE(talk->ConversationUI->activeSelf());
    EXPECT_EQ(Shown(), "none");
    EXPECT_EQ(Notes(), (std::vector<std::string>{"brief done"}));
    talk->StartTalk(0);
    EXPECT_EQ(Shown(), "1: one");
}

TEST_F(ConversationScriptTest, EachConversationBringsItsOwnPortraits) {
    Add({"a"}, "first");
    Add({"b", "c"}, "second");
    talk->StartTalk(1);
    EXPECT_EQ(talk->Player_1_Image->sprite->name, "second-purser");
    EXPECT_EQ(talk->Player_2_Image->sprite->name, "second-attendant");
    Press(talk->Skip_Button.Get());
    talk->StartTalk(0);
    EXPECT_EQ(talk->Player_1_Image->sprite->name, "first-purser");
    EXPECT_EQ(talk->Player_2_Image->sprite->name, "first-attendant");
}

TEST_F(ConversationScriptTest, AConversationLeftHalfWayResumesWhereItStopped) {
    Add({"one", "two", "three"}, "brief");
    talk->StartTalk(0);
    Press(talk->Next_Button.Get());
    // StartTalk keeps i: one Next moved it to 1, so the restart shows the second line. Finishing
    // or skipping is what brings the first line back.
    talk->StartTalk(0);
    EXPECT_EQ(Shown(), "2: two");
}

TEST_F(ConversationScriptTest, AConversationWithoutLinesEndsAtOnce) {
    Add({}, "empty");
    talk->StartTalk(0);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"empty done", "script done"}));
    EXPECT_FALSE(talk->ConversationUI->activeSelf());
}

TEST_F(ConversationScriptTest, NextAndSkipDoNothingWhileTheComponentsObjectIsInactive) {
    Add({"one", "two"}, "brief");
    talk->StartTalk(0);
    talk->gameObject().SetActive(false);
    // Called directly rather than through the buttons, so it is the component's own check that
    // refuses them.
    talk->Next();
    talk->Skip();
    EXPECT_EQ(talk->i, 0);
    EXPECT_TRUE(Notes().empty());
    talk->gameObject().SetActive(true);  // activation hides both speakers
    EXPECT_EQ(Shown(), "none");
}

TEST_F(ConversationScriptTest, AConversationThatStartsTheNextOneHandsOverCleanly) {
    Add({"one"}, "first");
    Add({"two", "three"}, "second");
    // The first conversation's completion event calls StartTalk(1) while Next is still ending the
    // first. Closing the panel after that event would hide the conversation just opened.
    talk->conversationText[0].OnCompleteEvent.Add(*talk, "StartTalk", 1);
    talk->StartTalk(0);
    Press(talk->Next_Button.Get());
    EXPECT_EQ(Shown(), "1: two");
    EXPECT_TRUE(talk->ConversationUI->activeSelf());
}

TEST_F(ConversationScriptTest, AnIndexWithoutAConversationIsRefused) {
    Add({"one"}, "only");
    talk->StartTalk(3);
    EXPECT_FALSE(talk->ConversationUI->activeSelf());
    EXPECT_EQ(talk->CurrentIndex, 0);
}

}  // namespace
