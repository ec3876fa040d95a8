/*
 * Sends one valid and four invalid revenue reports to LocalAttribution, then checks its counters
 * and the JSON lines it wrote.
 */
#include "platform/services/LocalAttribution.h"

#include <cmath>

#include "ServiceTestSupport.h"

namespace cab::services::testing {
namespace {

class LocalAttributionTest : public ServiceFixture {};

TEST_F(LocalAttributionTest, ReportsAreWrittenAndBadOnesDropped) {
    LocalAttribution attribution;
    AdRevenue good{"local_mediation",
                   0.02,
                   "USD",
                   "NetA",
                   "rewarded-1",
                   "LevelUp",
                   {{"ad_unit", "rewarded-1"}, {"ad_type", "REWARDED"}}};
    attribution.TrackAdRevenue(good);

    // Each bad report is a copy of the good one with a single field changed, so four drops mean
    // that each fault is enough by itself. Lower-case "usd" is refused, not converted.
    auto noSource = good;
    noSource.source.clear();
    auto negative = good;
    negative.revenue = -0.5;
    auto infinite = good;
    infinite.revenue = INFINITY;
    auto badCurrency = good;
    badCurrency.currency = "usd";
    for (auto& bad : {noSource, negative, infinite, badCurrency}) attribution.TrackAdRevenue(bad);

    EXPECT_EQ(attribution.SentCount(), 1);
    EXPECT_EQ(attribution.DroppedCount(), 4);
    auto lines = Lines("attribution.jsonl", "ad_revenue");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["network"], "NetA");
    // Parameters are written as a list in the order given, so index 1 is ad_type.
    EXPECT_EQ(lines[0]["parameters"][1]["value"], "REWARDED");
}

}  // namespace
}  // namespace cab::services::testing
