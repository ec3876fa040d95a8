// Order generation: one random pick per period, only idle passengers with orders left call.
#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "platform/LogCapture.h"

namespace servicetest {
namespace {

class OrderGeneration : public ServiceWorld {
protected:
    void AddPassengers(int n) {
        for (int i = 0; i < n; ++i) AddPassenger(i, {{"Tea?", "Tea", 2}, {"Water?", "Water", 1}}, 1000);
        Tick();
    }
    int Calling() const {
        int n = 0;
        for (const Passenger& p : passengers) n += p.customer->CurrentStateID == 1;
        return n;
    }
    // Start delay 2 s, then every 3 s (see the fixture).
    void StartPicking() { orders->SetEnabled(true); }
};

TEST_F(OrderGeneration, RepeatingPicksMakeIdlePassengersCallAndSkipBusyOnes) {
    AddPassengers(3);
    StartPicking();
    Seconds(1.9f);
    EXPECT_EQ(Calling(), 0) << "nothing before the start delay";
    Seconds(0.2f);
    ASSERT_EQ(Calling(), 1);
    const int first = orders->randomnumbergenerated;
    EXPECT_TRUE(passengers[first].customer->StartTimer);
    EXPECT_EQ(ui->newOrder, 1);

    // Each later pick adds a caller only when it lands on an idle passenger: never more than one
    // per period, and a busy passenger is never called twice.
    int previous = 1;
    for (int period = 0; period < 12; ++period) {
        Seconds(3);
        const int now = Calling();
        EXPECT_LE(now - previous, 1);
        EXPECT_GE(now, previous);
        previous = now;
    }
    EXPECT_EQ(previous, 3) << "twelve draws over three passengers reach everyone (seeded)";
    EXPECT_EQ(ui->newOrder, 3);
}

TEST_F(OrderGeneration, PassengersWithCompleteListsAreNeverCalled) {
    AddPassengers(2);
    for (Passenger& p : passengers) {
        p.customer->MyCurrentOrderIndex = 2;
        p.customer->isOrderListCompleted = true;
    }
    StartPicking();
    Seconds(20);
    EXPECT_EQ(Calling(), 0);
    EXPECT_EQ(ui->newOrder, 0);
    EXPECT_TRUE(orders->IsInvoking("SelectCustomerForOrder")) << "picking goes on regardless";
}

TEST_F(OrderGeneration, RestartingResetsThePhaseToFiveSeconds) {
    AddPassengers(1);
    StartPicking();
    Seconds(2.1f);
    ASSERT_EQ(Calling(), 1);
    passengers[0].customer->ResetObjects();
    Seconds(2.5f);  // half way to the next pick
    orders->StartGnrting_Orders();
    Seconds(4.9f);
    EXPECT_EQ(Calling(), 0) << "the old period's pick is gone";
    Seconds(0.2f);
    EXPECT_EQ(Calling(), 1);
}

TEST_F(OrderGeneration, TutorialSchedulesNothing) {
    AddPassengers(1);
    ConstantClass::isTutorial = true;
    StartPicking();
    Tick();
    orders->StartGnrting_Orders();
    EXPECT_FALSE(orders->IsInvoking("SelectCustomerForOrder"));
    Seconds(10);
    EXPECT_EQ(Calling(), 0);
}

TEST_F(OrderGeneration, EmptyOrMissingPassengerListIsLoggedAndPicksNothing) {
    ConstantClass::LevelNumber = 0;  // the fixture's level 0 has no passengers
    cab::LogCapture log;
    StartPicking();
    Tick();
    EXPECT_FALSE(orders->IsInvoking("SelectCustomerForOrder"));
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "passenger list of level index 0 is empty").size(), 1u);

    ConstantClass::LevelNumber = 4;
    orders->StartGnrting_Orders();
    orders->SelectCustomerForOrder();
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "no passenger list for level index 4").size(), 2u);
}

}  // namespace
}  // namespace servicetest
