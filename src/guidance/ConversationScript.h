#pragma once
// A two-speaker dialogue panel: a portrait and a speech bubble per speaker, Next and Skip. It holds
// several conversations, each started by index with StartTalk; lines alternate between the speakers,
// the first speaker opening, and only the speaker of the current line is shown. Next past the last
// line ends the conversation (its own completion event, then the component's); Skip closes it at
// once with only the conversation's event. A conversation left without either resumes where it
// stopped.
#include <vector>

#include "guidance/ConversationText.h"
#include "platform/core/Ref.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"

namespace cab {
class Button;
class Image;
class Text;
}  // namespace cab

class ConversationScript : public cab::Component {
public:
    cab::Ref<cab::SceneObject> ConversationUI;
    cab::Ref<cab::Image> Player_1_Image;
    cab::Ref<cab::Image> Player_2_Image;
    cab::Ref<cab::SceneObject> Player1_Text_Image;
    cab::Ref<cab::SceneObject> Player2_Text_Image;
    cab::Ref<cab::Text> Player1_Text_Panel;
    cab::Ref<cab::Text> Player2_Text_Panel;
    cab::Ref<cab::Button> Next_Button;
    cab::Ref<cab::Button> Skip_Button;
    std::vector<ConversationText> conversationText;
    int CurrentIndex = 0;
    bool player = false;
    bool boss = false;
    cab::BoundEvent OnCompleteEvent;
    int i = 0;

    void OnEnable() override;
    void Start() override;

    void StartTalk(int Index);
    void DisplayText();
    void Next();
    void Skip();
    void DisableObjects();

    CAB_COMPONENT(ConversationScript, cab::Component);

private:
    ConversationText* Current();
};
