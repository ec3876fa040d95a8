/*
 * Checks what serving a passenger earns. GiveReward turns the time left into coins, adds them to
 * the balance, stores it at once and refreshes the labels; IncreaseExp passes a point to the
 * experience manager and shows the resulting numbers. The reward component replaces the in-memory
 * balance with the stored one when it is created, so tests fill the store, and add a manager or
 * extra labels, before they call Start.
 */
#include "progression/Game_Reward.h"

#include "ProgressionFixture.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"

namespace {

class Game_RewardTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        cab::SceneObject* o = nullptr;
        reward = Inactive<Game_Reward>("Reward", o);
        reward->RewardMaxAmount = 50;
        reward->RewardMinAmount = 20;
        reward->InGameRewardCount = Child<cab::Text>("InGameCoins");
        reward->GameOverRewardCount = Child<cab::Text>("GameOverCoins");
        reward->ExpAmount = Child<cab::Text>("Xp");
        reward->GOExpAmount = Child<cab::Text>("GOXp");
        reward->ExpLevel = Child<cab::Text>("Level");
        reward->GOExpLevel = Child<cab::Text>("GOLevel");
        reward->MaxLevelCap = Child<cab::Text>("Cap");
        reward->GOMaxLevelCap = Child<cab::Text>("GOCap");
        object = o;
    }
    // Activation and one tick take the component through its whole start, with the labels from
    // SetUp already assigned.
    void Start() {
        object->SetActive(true);
        world.Tick();
    }

    Game_Reward* reward = nullptr;
    cab::SceneObject* object = nullptr;
};

TEST_F(Game_RewardTest, CoinsByTimeLeftOnThePassengersClock) {
    struct Case {
        float timeLeft;
        int paid;
    };
    cab::SettingsStore::SetInt(SavedKeys::Coins, 100);
    Start();
    int expected = 100;
    // The limit of 25 s belongs to the lower reward: 25.0 pays 20 and 25.1 pays 50. From 100 the
    // balance runs 120, 170, 190, 240.
    for (Case c : {Case{25.0f, 20}, Case{25.1f, 50}, Case{0.0f, 20}, Case{90.0f, 50}}) {
        reward->GiveReward(c.timeLeft);
        expected += c.paid;
        EXPECT_EQ(ConstantClass::TotalAmountCoins, expected) << c.timeLeft << " s left";
        EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::Coins), expected) << "stored at once";
        EXPECT_EQ(reward->InGameRewardCount->text, std::to_string(expected));
        EXPECT_EQ(reward->GameOverRewardCount->text, std::to_string(expected));
    }
}

TEST_F(Game_RewardTest, CreationReplacesTheInMemoryBalanceWithTheStoredOne) {
    // A balance other than 0 has to be in memory first, or the 0 after Start would prove nothing.
    ASSERT_EQ(ConstantClass::TotalAmountCoins, 10000);
    Start();
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 0) << "a fresh install has no coins stored";
    EXPECT_EQ(reward->InGameRewardCount->text, "0");
    EXPECT_EQ(Game_Reward::instance.Get(), reward);
}

TEST_F(Game_RewardTest, ExperiencePointGoesThroughTheManagerAndTheLabelsShowTheStore) {
    cab::SceneObject* m = Object("XP");
    m->tag = "Manager";
    m->SetActive(false);
    auto* exp = m->AddComponent<EXPManager>();
    exp->CurrentLevel = 4;
    exp->CurrentXP = 1;
    exp->LevelUpXP = 2;
    exp->baseXP = 7;
    // The manager is activated before the reward component, so its level and points are there for
    // the first labels.
    m->SetActive(true);
    Start();
    EXPECT_EQ(reward->ExpLevel->text, "4") << "shown before the first frame";
    // The label shows the first total that brings a level-up, which is LevelUpXP + 1: 3 for a
    // threshold of 2, and later 8 for the new threshold of 7.
    EXPECT_EQ(reward->MaxLevelCap->text, "3") << "the level comes when the points pass 2";

    // 1 + 1 = 2 only reaches the threshold, so the level stays and LevelExp is still 10.
    reward->IncreaseExp();
    EXPECT_EQ(reward->ExpAmount->text, "2");
    EXPECT_EQ(reward->GOExpAmount->text, "2");
    EXPECT_EQ(reward->LevelExp, 10);

    // 2 + 1 = 3 passes 2, which gives level 5 and leaves 1 point.
    reward->IncreaseExp();  // passes the threshold: a level-up
    EXPECT_EQ(reward->ExpLevel->text, "5");
    EXPECT_EQ(reward->GOExpLevel->text, "5");
    EXPECT_EQ(reward->ExpAmount->text, "1");
    EXPECT_EQ(reward->GOMaxLevelCap->text, "8");
    EXPECT_EQ(reward->LevelExp, 20) << "each level-up adds 10";
    EXPECT_EQ(reward->FlightLevelUps, 1) << "the result panel announces it";
}

// The result panel shows what the flight earned and why some serves paid less.
TEST_F(Game_RewardTest, TheFlightsEarningsAndTheirReasonAreShown) {
    reward->GOFlightCoins = Object("FlightCoins")->AddComponent<cab::Text>();
    reward->GOCoinsWhy = Object("Why")->AddComponent<cab::Text>();
    cab::SettingsStore::SetInt(SavedKeys::Coins, 500);
    Start();
    // 30 and 40 seconds count as quick and 25 as late, so the flight earns 2 x 50 + 20 = 120. The
    // 500 coins already stored are not part of it.
    reward->GiveReward(30);
    reward->GiveReward(25);
    reward->GiveReward(40);
    EXPECT_EQ(reward->FlightCoins, 2 * reward->RewardMaxAmount + reward->RewardMinAmount);
    EXPECT_EQ(reward->GOFlightCoins->text, "+" + std::to_string(reward->FlightCoins) + " coins this flight");
    EXPECT_EQ(reward->GOCoinsWhy->text, "2 quick serves x " + std::to_string(reward->RewardMaxAmount) +
                                            ", 1 late x " + std::to_string(reward->RewardMinAmount) +
                                            " (25 s or less left)");
}

TEST_F(Game_RewardTest, ServeWithoutAnExperienceManagerKeepsTheCoinsAndSaysSo) {
    Start();
    reward->GiveReward(30);
    reward->IncreaseExp();
    // The 50 coins are stored by GiveReward before IncreaseExp runs, so a missing manager costs
    // the player no coins.
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::Coins), 50);
    EXPECT_EQ(reward->ExpAmount->text, "0");
}

}  // namespace

namespace {

TEST_F(Game_RewardTest, CoinsStopAtTheLargestBalanceInsteadOfTurningNegative) {
    cab::SettingsStore::SetInt(SavedKeys::Coins, 2147483647);
    Start();
    // Ten seconds left would pay 20 more, but the balance is already the largest int, so it stays
    // there in memory and in the store.
    reward->GiveReward(10.0f);
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 2147483647);
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::Coins), 2147483647);
}

}  // namespace
