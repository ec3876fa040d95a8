/*
 * Looks up the shared ad facade for placement components; callers must test the result, which can
 * be null.
 */
#include "services/PlacementSupport.h"

#include <string>

#include "platform/core/Debug.h"
#include "services/AdsManagerWrapper.h"

AdsManagerWrapper* LiveFacade(std::string_view caller) {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
    if (!ads)
        cab::Debug::LogError(std::string(caller) + ": no AdsManagerWrapper in this run, no ad requested");
    return ads;
}
