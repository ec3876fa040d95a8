// `cabinora sim --campaign`: one player's flights in order from an empty data folder, the real
// menus between them (shop, crafting, the mode selection's offers) and the flights themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AutomationHarness.h"

namespace {

bool HasLine(const e2e::ProgramResult& r, const std::string& start, const std::string& rest) {
    return std::any_of(r.out.begin(), r.out.end(), [&](const std::string& line) {
        return line.rfind(start, 0) == 0 && line.find(rest) != std::string::npos;
    });
}

// Flight 6 opens flight 7 only with all fifteen stars of flights 1 to 5; a player who skipped some
// of those by video flies them again for their stars and climbs on.
TEST(CampaignSim, EightFlightsReachEveryItemAndReplayForTheStarsPastFlightSix) {
    e2e::ProgramResult r = e2e::RunCabinora({"sim", "--campaign", "--flights", "8", "--seed", "3"}, 240);
    EXPECT_EQ(r.exitCode, 0) << r.err;  // 3 would mean an item out of reach
    EXPECT_TRUE(HasLine(r, "1 ", "done")) << "the first flight is flown and completed";
    EXPECT_TRUE(HasLine(r, "6    Blanket", "coins"));
    EXPECT_TRUE(HasLine(r, "13   Meal Box", "flight 1 craft"));
    EXPECT_TRUE(HasLine(r, "2     ", "flight 2")) << "the second flight opens after the first";
    EXPECT_TRUE(HasLine(r, "", "replayed for stars"));
    EXPECT_TRUE(HasLine(r, "7     ", "flight ")) << "the seventh flight opens";
    EXPECT_FALSE(HasLine(r, "7     ", "never"));
}

TEST(CampaignSim, TooFewFlightsToReachEveryItemSayItAndFail) {
    e2e::ProgramResult r = e2e::RunCabinora({"sim", "--campaign", "--flights", "1"}, 120);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(HasLine(r, "6    Blanket", "never"));
}

}  // namespace
