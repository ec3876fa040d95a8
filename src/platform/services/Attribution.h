#pragma once
// The attribution service: it is told what every ad earned.
#include <string>

#include "platform/services/TextParameters.h"

namespace cab::services {

struct AdRevenue {
    std::string source;  // the kind of mediation that paid
    double revenue = 0.0;
    std::string currency = "USD";  // ISO 4217
    std::string network;
    std::string adUnit;
    std::string placement;
    TextParameters parameters;  // extra callback parameters
};

class Attribution {
public:
    virtual ~Attribution() = default;
    // A report without source, with a negative or non-finite revenue or a currency that is not
    // three capital letters is dropped.
    virtual void TrackAdRevenue(const AdRevenue& report) = 0;
};

}  // namespace cab::services
