/*
 * Gathers the type registration of the game's folders behind one call and, after the folders' own
 * functions have run, registers ResumeOffer directly, since it lives in the app folder.
 */
#include "app/GameHost.h"
#include "app/ResumeOffer.h"
#include "foundation/FoundationTypes.h"
#include "galley/GalleyTypes.h"
#include "guidance/GuidanceTypes.h"
#include "progression/ProgressionTypes.h"
#include "service/ServiceTypes.h"
#include "services/ServicesTypes.h"
#include "state/StateTypes.h"

namespace cab::app {

void RegisterGameTypes() {
    RegisterStateTypes();
    RegisterFoundationTypes();
    RegisterServiceTypes();
    RegisterGalleyTypes();
    RegisterProgressionTypes();
    RegisterGuidanceTypes();
    RegisterServicesTypes();
    cab::Register<ResumeOffer>();
}

}  // namespace cab::app
