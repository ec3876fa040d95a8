/*
 * Tests the way of a config value from its registered default through a fetch to activation, and
 * the ways a fetch can end. Fetched values stay aside until Activate() is called, and each value
 * read says whether it is remote, a default or neither. The fixture's tests call Make() first,
 * which registers the defaults, and then mostly Fetch(), which starts a fetch, moves the manual
 * clock and waits for the service. The conversion tests at the end need no service and fix how
 * stored text reads as a bool, an integer or a double.
 */
#include "platform/services/LocalRemoteConfig.h"

#include <cmath>

#include "ServiceTestSupport.h"

namespace cab::services::testing {
namespace {

RemoteConfigSettings TestSettings() {
    RemoteConfigSettings s;
    // Each value here differs from its default in kDefaults, so the value alone shows which side
    // served it. OpenAd is missing, which lets a test see a default survive activation.
    s.values = {{"FloorID", "false"}, {"AdDelay", "30"}, {"AdIds", "remote-ids"}, {"OpenWorldModeTest", "2"}};
    s.fetchLatency = 0.8;
    s.throttleWindow = 60.0;
    return s;
}

// The defaults the game registers.
const std::map<std::string, ConfigDefault> kDefaults = {{"FloorID", true},
                                                        {"OpenAd", true},
                                                        {"AdDelay", 60LL},
                                                        {"AdIds", "scene-ids"},
                                                        {"OpenWorldModeTest", 1LL}};

class LocalRemoteConfigTest : public ServiceFixture {
protected:
    void Make(const RemoteConfigSettings& s = TestSettings()) {
        config_ = std::make_unique<LocalRemoteConfig>(s);
        config_->SetDefaults(kDefaults);
    }

    // Starts a fetch, lets `seconds` pass and returns how it ended (none when it has not).
    std::optional<FetchTaskState> Fetch(double cacheExpiration, double seconds) {
        // The callback shares ownership of the inbox because it can run after this function has
        // returned: with 0.7 s of a 0.8 s latency gone, the fetch is still pending and a local
        // inbox would no longer exist when it ends.
        auto done = std::make_shared<Inbox<FetchTaskState>>();
        config_->FetchAsync(cacheExpiration, [done, this](FetchTaskState s) {
            EXPECT_TRUE(config_->IsServiceThread());
            done->Push(s);
        });
        clock_->Advance(seconds);
        config_->Pump();
        // Waiting for idle first means that an empty inbox below stands for a fetch whose time has
        // not come, not for a callback that is merely late. It is EXPECT because ASSERT needs a
        // function that returns void.
        EXPECT_TRUE(config_->WaitIdle(kWait));
        if (done->Size() == 0) return std::nullopt;
        return done->Items()[0];
    }

    std::unique_ptr<LocalRemoteConfig> config_;
};

TEST_F(LocalRemoteConfigTest, DefaultsServeUntilAFetchIsActivated) {
    Make();
    EXPECT_TRUE(config_->GetBool("FloorID").value);
    EXPECT_EQ(config_->GetBool("FloorID").source, ValueSource::Default);
    EXPECT_EQ(config_->GetLong("AdDelay").value, 60);
    EXPECT_DOUBLE_EQ(config_->GetDouble("OpenWorldModeTest").value, 1.0);
    EXPECT_EQ(config_->GetString("AdIds").value, "scene-ids");

    // An unknown key is no error: it reads as empty text, zero or false, and only the source
    // Static tells it from a real value.
    auto missing = config_->GetValue("NoSuchKey");
    EXPECT_EQ(missing.source, ValueSource::Static);
    EXPECT_EQ(missing.text, "");
    EXPECT_EQ(config_->GetLong("NoSuchKey").value, 0);
    EXPECT_FALSE(config_->GetBool("NoSuchKey").value);
    EXPECT_EQ(config_->Info().lastFetchStatus, FetchStatus::Pending);
}

TEST_F(LocalRemoteConfigTest, FetchThenActivateMakesTheRemoteValuesActive) {
    Make();
    const double start = clock_->Now();
    // EXPECT_FALSE asks whether the optional is empty, not which state it holds.
    EXPECT_FALSE(Fetch(60.0, 0.7)) << "a fetch takes its latency";
    EXPECT_EQ(config_->Info().lastFetchStatus, FetchStatus::Pending);
    config_->Pump();

    // The last 0.1 s is stepped by hand, since calling Fetch() again would request another fetch
    // instead of finishing this one.
    clock_->Advance(0.1);
    config_->Pump();
    ASSERT_TRUE(config_->WaitIdle(kWait));
    auto info = config_->Info();
    EXPECT_EQ(info.lastFetchStatus, FetchStatus::Success);
    // The fetch time is the moment the answer came, not the moment of the request.
    EXPECT_DOUBLE_EQ(info.fetchTime, start + 0.8);
    EXPECT_EQ(config_->GetLong("AdDelay").source, ValueSource::Default) << "fetched is not active yet";

    EXPECT_TRUE(config_->Activate());
    EXPECT_FALSE(config_->Activate()) << "nothing new the second time";
    EXPECT_EQ(config_->GetLong("AdDelay").value, 30);
    EXPECT_EQ(config_->GetLong("AdDelay").source, ValueSource::Remote);
    EXPECT_FALSE(config_->GetBool("FloorID").value);
    EXPECT_EQ(config_->GetString("AdIds").value, "remote-ids");
    EXPECT_EQ(config_->GetBool("OpenAd").source, ValueSource::Default) << "not served: the default stays";
}

TEST_F(LocalRemoteConfigTest, AFetchWithinTheCacheExpiryReusesTheLastOne) {
    Make();
    // An empty optional is unequal to every state, so a fetch that has not ended fails this line
    // too.
    ASSERT_EQ(Fetch(60.0, 0.8), FetchTaskState::Completed);
    const double fetched = config_->Info().fetchTime;
    ASSERT_EQ(Fetch(60.0, 0.0), FetchTaskState::Completed) << "no latency: the service is not asked";
    EXPECT_DOUBLE_EQ(config_->Info().fetchTime, fetched);
}

TEST_F(LocalRemoteConfigTest, ARepeatedFetchWithinTheWindowIsThrottled) {
    Make();
    const double first = clock_->Now();
    // An expiry of 0 keeps the cached result from being reused, so the second fetch below meets
    // the throttle and not the cache.
    ASSERT_EQ(Fetch(0.0, 0.8), FetchTaskState::Completed);
    ASSERT_TRUE(config_->Activate());

    ASSERT_EQ(Fetch(0.0, 10.0), FetchTaskState::Faulted);
    auto info = config_->Info();
    EXPECT_EQ(info.lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(info.lastFailureReason, FetchFailureReason::Throttled);
    // The window of 60 s runs from the start of the first fetch, not from its answer 0.8 s later.
    EXPECT_DOUBLE_EQ(info.throttledEndTime, first + 60.0);
    EXPECT_FALSE(config_->Activate()) << "a throttled fetch brings nothing to activate";

    // Exactly the end of the window, so that instant already counts as outside it.
    clock_->SetNow(first + 60.0);
    ASSERT_EQ(Fetch(0.0, 0.8), FetchTaskState::Completed) << "after the window the service answers again";
}

TEST_F(LocalRemoteConfigTest, AFailedFetchLeavesTheDefaults) {
    auto s = TestSettings();
    s.fetchFails = true;
    Make(s);
    // A failing fetch takes the full latency as well; it is reported through the callback like a
    // success.
    ASSERT_EQ(Fetch(60.0, 0.8), FetchTaskState::Faulted);
    EXPECT_EQ(config_->Info().lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(config_->Info().lastFailureReason, FetchFailureReason::Error);
    EXPECT_FALSE(config_->Activate());
    EXPECT_EQ(config_->GetLong("AdDelay").value, 60);
    EXPECT_EQ(config_->GetLong("AdDelay").source, ValueSource::Default);
}

TEST_F(LocalRemoteConfigTest, ACancelledFetchChangesNothing) {
    auto s = TestSettings();
    s.fetchCancelled = true;
    Make(s);
    ASSERT_EQ(Fetch(60.0, 0.8), FetchTaskState::Cancelled);
    // Pending is also the status before any fetch, so a cancelled one is recorded neither as a
    // success nor as a failure.
    EXPECT_EQ(config_->Info().lastFetchStatus, FetchStatus::Pending);
    EXPECT_FALSE(config_->Activate());
}

TEST_F(LocalRemoteConfigTest, AnImpossibleCacheExpiryIsInvalid) {
    Make();
    // NaN has a case of its own because it compares false with everything, so a plain test for
    // values below zero would let it through.
    for (double expiry : {-1.0, std::nan("")}) {
        // With no time passing, the answer shows that a bad expiry is refused without the fetch
        // latency.
        ASSERT_EQ(Fetch(expiry, 0.0), FetchTaskState::Faulted);
        EXPECT_EQ(config_->Info().lastFailureReason, FetchFailureReason::Invalid);
    }
}

TEST(RemoteValueConversion, ReadsTextTheWayTheServiceDoes) {
    struct Case {
        const char* text;
        bool asBool;
        long long asLong;
        double asDouble;
    };
    // Surrounding blanks are ignored, so " 42 " reads as 42. Integers are cut toward zero: 1.9
    // gives 1 and -2.5 gives -2. Exponents count for integers too, so 1e3 gives 1000, but 1e300
    // does not fit and gives 0 while the double keeps it. Trailing letters spoil the whole number:
    // "12abc" is 0, not 12. As a bool, a number other than 1 is false, as 42 and +7 show.
    const Case cases[] = {
        {"true", true, 0, 0.0},     {"On", true, 0, 0.0},         {"1", true, 1, 1.0},
        {"0", false, 0, 0.0},       {"no", false, 0, 0.0},        {"abc", false, 0, 0.0},
        {"", false, 0, 0.0},        {" 42 ", false, 42, 42.0},    {"1.9", false, 1, 1.9},
        {"-2.5", false, -2, -2.5},  {"1e3", false, 1000, 1000.0}, {"+7", false, 7, 7.0},
        {"1e300", false, 0, 1e300}, {"12abc", false, 0, 0.0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        RemoteValue v{c.text, ValueSource::Remote};
        EXPECT_EQ(v.AsBool(), c.asBool);
        EXPECT_EQ(v.AsLong(), c.asLong);
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.asDouble);
    }
}

TEST(RemoteValueConversion, DefaultsAreStoredAsText) {
    EXPECT_EQ(DefaultText(true), "true");
    EXPECT_EQ(DefaultText(60LL), "60");
    EXPECT_EQ(DefaultText(1.5), "1.5");
    EXPECT_EQ(DefaultText(std::string("x")), "x");
    // The game writes its defaults as literals: a text must not turn into a bool, nor 1 into a double.
    ConfigDefault text = "ids";
    ConfigDefault number = 1;
    // A literal is a pointer, and C++ prefers the built-in conversion from pointer to bool over
    // the one to std::string, so this choice needs a check.
    EXPECT_TRUE(std::holds_alternative<std::string>(text));
    EXPECT_TRUE(std::holds_alternative<long long>(number));
}

}  // namespace
}  // namespace cab::services::testing
