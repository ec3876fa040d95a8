// The outside services' settings (remote configuration values, ad and analytics settings): any
// text is applied over the defaults or refused with errors naming the place.
#include "FuzzSupport.h"
#include "platform/services/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpOnce();
    cab::services::ServiceSettings settings = cab::services::ServiceSettings::Defaults();
    settings.ApplyText(fuzz::Text(data, size), "services.json");
    return 0;
}
