/*
 * Registers the guidance components, and the plain records they hold in their lists, with the
 * platform's class registry in a single call.
 */
#include "guidance/GuidanceTypes.h"

#include "guidance/BeforeGamePlay.h"
#include "guidance/ConversationScript.h"
#include "guidance/ConversationText.h"
#include "guidance/CutSceneManager.h"
#include "guidance/CutSceneState.h"
#include "guidance/StateText.h"
#include "guidance/TUTManager.h"
#include "guidance/TUTTrigger.h"
#include "guidance/TutElement.h"
#include "platform/core/ClassInfo.h"

// A new guidance component or record needs its own line here and its include above.
void RegisterGuidanceTypes() {
    cab::Register<TutElement>();
    cab::Register<TUTManager>();
    cab::Register<TUTTrigger>();
    cab::Register<BeforeGamePlay>();
    cab::Register<StateText>();
    cab::Register<CutSceneState>();
    cab::Register<CutSceneManager>();
    cab::Register<ConversationText>();
    cab::Register<ConversationScript>();
}
