/*
 * Runs a two-speaker dialogue from a list of conversations. StartTalk picks one and fills the
 * portraits, DisplayText shows line i or ends the conversation, and Next and Skip, wired to the
 * buttons in Start, move through it or close it. CurrentIndex and i are the shared position; i
 * goes back to 0 when a conversation ends or is skipped, not when one starts.
 */
#include "guidance/ConversationScript.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void ConversationScript::Reflect(cab::TypeBuilder<ConversationScript>& t) {
    t.Field("ConversationUI", &ConversationScript::ConversationUI);
    t.Field("Player_1_Image", &ConversationScript::Player_1_Image);
    t.Field("Player_2_Image", &ConversationScript::Player_2_Image);
    t.Field("Player1_Text_Image", &ConversationScript::Player1_Text_Image);
    t.Field("Player2_Text_Image", &ConversationScript::Player2_Text_Image);
    t.Field("Player1_Text_Panel", &ConversationScript::Player1_Text_Panel);
    t.Field("Player2_Text_Panel", &ConversationScript::Player2_Text_Panel);
    t.Field("Next_Button", &ConversationScript::Next_Button);
    t.Field("Skip_Button", &ConversationScript::Skip_Button);
    t.Field("conversationText", &ConversationScript::conversationText);
    t.Field("CurrentIndex", &ConversationScript::CurrentIndex);
    t.Field("player", &ConversationScript::player);
    t.Field("boss", &ConversationScript::boss);
    t.Field("OnCompleteEvent", &ConversationScript::OnCompleteEvent);
    t.Field("i", &ConversationScript::i);
    t.Method("StartTalk", &ConversationScript::StartTalk);
    t.Method("Next", &ConversationScript::Next);
    t.Method("Skip", &ConversationScript::Skip);
}

namespace {

void SetActive(const cab::Ref<cab::SceneObject>& object, bool active) {
    if (cab::SceneObject* o = object.Get()) o->SetActive(active);
}

void SetActive(const cab::Ref<cab::Image>& image, bool active) {
    if (cab::Image* im = image.Get()) im->gameObject().SetActive(active);
}

}  // namespace

// CurrentIndex is also a registered field, so it is range-checked on each use. The pointer leads
// into conversationText and is good only while that vector is unchanged.
ConversationText* ConversationScript::Current() {
    if (CurrentIndex < 0 || CurrentIndex >= static_cast<int>(conversationText.size())) return nullptr;
    return &conversationText[static_cast<size_t>(CurrentIndex)];
}

// Each enabling hides both portraits and bubbles, so nothing shows until DisplayText turns on the
// speaker of the current line.
void ConversationScript::OnEnable() {
    DisableObjects();
}

void ConversationScript::Start() {
    // The buttons may outlive this component: their listeners reach it through a handle.
    cab::Ref<ConversationScript> self(this);
    if (cab::Button* next = Next_Button.Get())
        next->onClick.AddListener([self] {
            if (ConversationScript* s = self.Get()) s->Next();
        });
    if (cab::Button* skip = Skip_Button.Get())
        skip->onClick.AddListener([self] {
            if (ConversationScript* s = self.Get()) s->Skip();
        });
}

void ConversationScript::StartTalk(int Index) {
    // A bad index is refused before anything changes, so the panel and the current conversation
    // stay as they were.
    if (Index < 0 || Index >= static_cast<int>(conversationText.size())) {
        cab::Debug::LogError("ConversationScript on " + gameObject().Path() + ": no conversation " +
                             std::to_string(Index) + " among its " + std::to_string(conversationText.size()));
        return;
    }
    // The panel is opened before DisplayText: if this component sits beneath it, activation runs
    // OnEnable, which would otherwise hide the line just shown.
    if (cab::SceneObject* panel = ConversationUI.Get(); panel && !panel->activeSelf()) panel->SetActive(true);
    CurrentIndex = Index;
    const ConversationText& c = conversationText[static_cast<size_t>(Index)];
    // A conversation names fewer than two portraits: the missing side shows none.
    if (cab::Image* first = Player_1_Image.Get()) first->sprite = c.People.size() > 0 ? c.People[0] : nullptr;
    if (cab::Image* second = Player_2_Image.Get())
        second->sprite = c.People.size() > 1 ? c.People[1] : nullptr;
    DisplayText();
}

void ConversationScript::DisplayText() {
    ConversationText* c = Current();
    if (!c) return;
    const int lines = static_cast<int>(c->Text.size());
    // With three lines, i runs 0, 1, 2; the next Next makes it 3 and lands here.
    if (i >= lines) {
        // Ended (or started with no lines): Next past the last line.
        SetActive(ConversationUI, false);
        // The events may start another conversation; `i` is reset before that can begin.
        const cab::BoundEvent own = c->OnCompleteEvent;
        // Hiding also comes before the events, or it would blank the first line of a conversation
        // they start.
        DisableObjects();
        i = 0;
        own.Invoke();
        OnCompleteEvent.Invoke();
        return;
    }
    cab::Text* target = nullptr;
    // The opening line hides nothing: DisableObjects has already cleared the second speaker on
    // enabling or at the previous end.
    if (i == 0) {
        SetActive(Player1_Text_Image, true);
        SetActive(Player_1_Image, true);
        target = Player1_Text_Panel.Get();
    } else if (i % 2 == 1) {
        SetActive(Player_1_Image, false);
        SetActive(Player1_Text_Image, false);
        SetActive(Player_2_Image, true);
        SetActive(Player2_Text_Image, true);
        target = Player2_Text_Panel.Get();
    } else {
        SetActive(Player_2_Image, false);
        SetActive(Player2_Text_Image, false);
        SetActive(Player_1_Image, true);
        SetActive(Player1_Text_Image, true);
        target = Player1_Text_Panel.Get();
    }
    if (target) target->SetText(c->Text[static_cast<size_t>(i)]);
}

void ConversationScript::Next() {
    // The buttons can lie outside this object, so clicks are ignored while it is inactive;
    // otherwise i would advance unseen.
    if (!gameObject().activeInHierarchy()) return;
    i += 1;
    DisplayText();
}

void ConversationScript::Skip() {
    if (!gameObject().activeInHierarchy()) return;
    SetActive(ConversationUI, false);
    DisableObjects();
    ConversationText* c = Current();
    // Copied for the same reason as in DisplayText; when CurrentIndex is out of range an empty
    // event takes its place.
    const cab::BoundEvent own = c ? c->OnCompleteEvent : cab::BoundEvent{};
    // Reset before the event, so a conversation started by a listener opens at its first line.
    i = 0;
    own.Invoke();
}

void ConversationScript::DisableObjects() {
    SetActive(Player1_Text_Image, false);
    SetActive(Player2_Text_Image, false);
    SetActive(Player_1_Image, false);
    SetActive(Player_2_Image, false);
}
