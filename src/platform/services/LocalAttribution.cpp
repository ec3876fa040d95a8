/*
 * Checks each ad revenue report and writes it to a journal, either as accepted or as dropped with
 * a reason. TrackAdRevenue settles the verdict first, then updates one counter and the journal
 * under mutex_. The count getters take the same lock, so they can be called from other threads.
 */
#include "platform/services/LocalAttribution.h"

#include <cctype>
#include <cmath>

namespace cab::services {

namespace {

// Upper case only: "USD" passes, "usd" and "US" do not. The casts matter because std::isupper is
// undefined for negative char values.
bool CurrencyCode(const std::string& c) {
    return c.size() == 3 && std::isupper(static_cast<unsigned char>(c[0])) &&
           std::isupper(static_cast<unsigned char>(c[1])) && std::isupper(static_cast<unsigned char>(c[2]));
}

}  // namespace

LocalAttribution::LocalAttribution() : journal_("attribution", "attribution.jsonl") {
    journal_.Record("started");
}

void LocalAttribution::TrackAdRevenue(const AdRevenue& r) {
    std::string reason;
    // The first failed check gives the reason. Zero revenue passes; NaN needs the isfinite test,
    // since NaN < 0.0 is false.
    if (r.source.empty())
        reason = "the source is empty";
    else if (!std::isfinite(r.revenue) || r.revenue < 0.0)
        reason = "the revenue is not a number of 0 or more";
    else if (!CurrencyCode(r.currency))
        reason = "the currency is not a three-letter code";
    std::lock_guard lock(mutex_);
    if (!reason.empty()) {
        ++dropped_;
        journal_.Record("dropped", {{"source", r.source}, {"reason", reason}});
        return;
    }
    ++sent_;
    auto parameters = nlohmann::json::array();
    for (auto& [name, value] : r.parameters) parameters.push_back({{"name", name}, {"value", value}});
    journal_.Record("ad_revenue", {{"source", r.source},
                                   {"revenue", r.revenue},
                                   {"currency", r.currency},
                                   {"network", r.network},
                                   {"ad_unit", r.adUnit},
                                   {"placement", r.placement},
                                   {"parameters", parameters}});
}

int LocalAttribution::SentCount() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

int LocalAttribution::DroppedCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace cab::services
