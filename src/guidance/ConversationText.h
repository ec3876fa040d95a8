#pragma once
// One two-speaker conversation, authored in the scene data: the speakers' portraits (entry 0 the
// first speaker, entry 1 the second), the lines in order (even indices the first speaker's, odd the
// second's), and the event that lets the scene go on when it ends or is skipped.
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/ClassInfo.h"
#include "platform/render/Sprite.h"
#include "platform/scene/BoundEvent.h"

class ConversationText {
public:
    std::vector<cab::AssetRef<cab::Sprite>> People;
    std::vector<std::string> Text;
    cab::BoundEvent OnCompleteEvent;

    CAB_RECORD(ConversationText) {
        t.Field("People", &ConversationText::People);
        t.Field("Text", &ConversationText::Text);
        t.Field("OnCompleteEvent", &ConversationText::OnCompleteEvent);
    }
};
