/*
 * Simulates ad mediation as state changes under mutex_ followed by delayed worker tasks. A request
 * is journalled and checked, then schedules a task that takes the lock again and goes on only if
 * its id or generation still matches. Full-screen ads go from Idle to Loading to Ready and back to
 * Idle when shown, and showing_ admits one at a time across the formats. Banner views instead run
 * their own retry and refresh loops. Events are posted to the worker rather than emitted under the
 * lock, so a handler may call back into the service. Loads, shows and new banners are refused
 * until Initialize has completed with an accepted key.
 */
#include "platform/services/LocalAdMediation.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/Clock.h"

namespace cab::services {

namespace {

// How long after the first report a repeated reward report comes.
constexpr double kRepeatedRewardDelay = 1.0;

nlohmann::json InfoFields(const AdInfo& info) {
    return {{"format", FormatName(info.format)}, {"ad_unit", info.adUnitId}, {"network", info.networkName},
            {"placement", info.placement},       {"revenue", info.revenue},  {"currency", info.currency}};
}

nlohmann::json UnitFields(AdFormat format, const std::string& adUnitId) {
    return {{"format", FormatName(format)}, {"ad_unit", adUnitId}};
}

// Takes the first object by value, so the caller's fields stay unchanged. A key present in both
// ends up with the value from the second.
nlohmann::json With(nlohmann::json fields, const nlohmann::json& more) {
    fields.update(more);
    return fields;
}

// Called before the lock and the first journal entry, so a banner format leaves no trace and
// changes no state.
void RequireFullScreen(AdFormat format, const char* operation) {
    if (!IsFullScreen(format))
        throw std::invalid_argument(fmt::format("{}: {} is a banner format; use the banner operations",
                                                operation, FormatName(format)));
}

}  // namespace

// The body reads settings_, not the parameter, which has been moved from by then. A given seed
// makes the sequence of draws repeatable; without one, random_device supplies it.
LocalAdMediation::LocalAdMediation(MediationSettings settings, std::optional<std::uint32_t> seed)
    : LocalService("ads"), settings_(std::move(settings)), random_(seed ? *seed : std::random_device{}()) {
    ServiceJournal::AddSecret(settings_.sdkKey);
    nlohmann::json formats = nlohmann::json::object();
    for (AdFormat f : kAllAdFormats) {
        auto& s = settings_.Format(f);
        formats[std::string(FormatName(f))] = {
            {"fill_rate", s.fillRate}, {"latency", s.loadLatency}, {"duration", s.duration}};
    }
    journal_.Record("started",
                    {{"name", settings_.name}, {"init_delay", settings_.initDelay}, {"ads", formats}});
}

// Stops the worker while this class's members still exist. Its tasks capture this and use mutex_,
// the maps and events_, whereas worker_ belongs to the LocalService base, which is destroyed only
// after those members.
LocalAdMediation::~LocalAdMediation() {
    worker_.Stop();
}

void LocalAdMediation::SetHasUserConsent(bool consent) {
    std::lock_guard lock(mutex_);
    consent_ = consent;
    journal_.Record("consent_set", {{"consent", consent}});
}

void LocalAdMediation::SetSdkKey(std::string key) {
    // Registered before the journal entry below, and the key is moved into sdkKey_ only after Mask
    // has read it.
    ServiceJournal::AddSecret(key);
    std::lock_guard lock(mutex_);
    journal_.Record("sdk_key_set", {{"sdk_key", Mask(key)}});
    sdkKey_ = std::move(key);
}

void LocalAdMediation::SetTestDeviceAdvertisingIds(std::vector<std::string> ids) {
    std::lock_guard lock(mutex_);
    // Advertising ids identify a person's device: only their number is written down.
    journal_.Record("test_devices_set", {{"count", ids.size()}});
    testDevices_ = std::move(ids);
}

// Calls made during the start-up delay join the attempt under way: three calls before FinishInit
// give one scheduled task and three callbacks. After a failed attempt both flags are false, so the
// next call starts a new one.
void LocalAdMediation::Initialize(InitCallback onInitialized) {
    std::lock_guard lock(mutex_);
    journal_.Record("initialize_requested", {{"consent", consent_}, {"test_devices", testDevices_.size()}});
    if (initialized_) {
        const SdkConfiguration config{true, consent_, !testDevices_.empty()};
        // Posted rather than called here, because mutex_ is held and the callback may well use the
        // service. The configuration is a snapshot taken at this call.
        if (onInitialized) worker_.Post([cb = std::move(onInitialized), config] { cb(config); });
        return;
    }
    if (onInitialized) initCallbacks_.push_back(std::move(onInitialized));
    if (!initializing_) {
        initializing_ = true;
        worker_.PostAfter(settings_.initDelay, [this] { FinishInit(); });
    }
}

// Key, consent and test devices are read when the delay ends, not when Initialize was called, so
// values set in between still count.
void LocalAdMediation::FinishInit() {
    std::vector<InitCallback> callbacks;
    SdkConfiguration config;
    {
        std::lock_guard lock(mutex_);
        // The real service refuses an app it does not know; so does this one.
        std::string refusal;
        if (sdkKey_.empty())
            refusal = "no SDK key was set";
        else if (!settings_.sdkKey.empty() && sdkKey_ != settings_.sdkKey)
            refusal = "the SDK key is not the configured one";
        initializing_ = false;
        initialized_ = refusal.empty();
        config = {initialized_, consent_, !testDevices_.empty()};
        // The swap empties the list, so each callback runs once. A callback that calls Initialize
        // again after a refusal queues into the fresh list instead of the one being walked.
        callbacks.swap(initCallbacks_);
        if (initialized_)
            journal_.Record("initialized", {{"consent", consent_}, {"test_device", config.isTestDevice}});
        else
            journal_.Record("initialize_failed", {{"reason", refusal}});
    }
    // Runs after the lock is released: std::mutex is not recursive, so a callback asking
    // IsInitialized would otherwise block forever. Callbacks run on failure too, with
    // isSuccessfullyInitialized false.
    for (auto& cb : callbacks) cb(config);
}

bool LocalAdMediation::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// Describes one new ad. With networks configured this consumes a draw from random_, so an extra
// call shifts the later results of a seeded run.
AdInfo LocalAdMediation::NewInfo(AdFormat format, const std::string& adUnitId) {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.format = format;
    info.formatText = std::string(FormatText(format));
    if (settings_.networks.empty()) {
        info.networkName = "LocalNetwork";
    } else {
        // Both bounds are inclusive: three networks give indexes 0 to 2. The empty list is handled
        // above because size() - 1 would wrap around to the largest size_t.
        std::uniform_int_distribution<std::size_t> pick(0, settings_.networks.size() - 1);
        info.networkName = settings_.networks[pick(random_)];
    }
    info.revenue = settings_.Format(format).revenue;
    info.currency = "USD";
    return info;
}

// Only journals and reports; load states are the caller's business. The event is posted because
// callers hold mutex_, which a handler starting another load would need.
void LocalAdMediation::FailLoad(AdFormat format, const std::string& adUnitId, AdErrorCode code,
                                const std::string& message) {
    journal_.Record("load_failed",
                    With(UnitFields(format, adUnitId), {{"error", ErrorName(code)}, {"message", message}}));
    worker_.Post([this, format, adUnitId, error = AdError{code, message}] {
        Events(format).loadFailed.Emit(adUnitId, error);
    });
}

// Fills the info by hand instead of through NewInfo: no ad was shown, so the network stays empty,
// the revenue 0, and no random draw is spent.
void LocalAdMediation::FailDisplay(AdFormat format, const std::string& adUnitId, const std::string& placement,
                                   AdErrorCode code, const std::string& message) {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.format = format;
    info.formatText = std::string(FormatText(format));
    info.placement = placement;
    journal_.Record("display_failed",
                    With(UnitFields(format, adUnitId),
                         {{"placement", placement}, {"error", ErrorName(code)}, {"message", message}}));
    worker_.Post([this, info, error = AdError{code, message}] {
        Events(info.format).displayFailed.Emit(info, error);
    });
}

void LocalAdMediation::LoadAd(AdFormat format, const std::string& adUnitId) {
    RequireFullScreen(format, "LoadAd");
    std::lock_guard lock(mutex_);
    journal_.Record("load_requested", UnitFields(format, adUnitId));
    if (!initialized_)
        return FailLoad(format, adUnitId, AdErrorCode::NotInitialized, "the service is not initialised");
    if (adUnitId.empty())
        return FailLoad(format, adUnitId, AdErrorCode::InvalidRequest, "the ad unit id is empty");
    // Looked up only after the checks, since operator[] creates an entry. A new one starts Idle
    // with generation 0, so its first load carries generation 1.
    const Key key{format, adUnitId};
    auto& ad = fullScreen_[key];
    if (ad.state != LoadState::Idle) {
        journal_.Record(
            "load_skipped",
            With(UnitFields(format, adUnitId),
                 {{"reason", ad.state == LoadState::Loading ? "already loading" : "already ready"}}));
        return;
    }
    const auto& unit = settings_.Format(format);
    ad.state = LoadState::Loading;
    const auto generation = ++ad.generation;
    // Drawn now, in call order, so that a seed gives the same fills whatever the threads do.
    const bool filled = std::bernoulli_distribution(unit.fillRate)(random_);
    // Built even when the load will not be filled, so the number of draws per load does not depend
    // on the outcome. The fill is drawn before the network, and swapping the two would change what
    // a seed gives.
    ad.info = NewInfo(format, adUnitId);
    worker_.PostAfter(unit.loadLatency,
                      [this, key, generation, filled] { FinishLoad(key, generation, filled); });
}

// Acts only if the unit is still loading under the same generation. No fill returns the unit to
// Idle, so the caller may request it again; nothing retries a full-screen load by itself.
void LocalAdMediation::FinishLoad(Key key, std::uint64_t generation, bool filled) {
    std::lock_guard lock(mutex_);
    auto it = fullScreen_.find(key);
    if (it == fullScreen_.end() || it->second.generation != generation ||
        it->second.state != LoadState::Loading)
        return;
    if (!filled) {
        it->second.state = LoadState::Idle;
        return FailLoad(key.first, key.second, AdErrorCode::NoFill, "no fill");
    }
    it->second.state = LoadState::Ready;
    journal_.Record("loaded", InfoFields(it->second.info));
    worker_.Post([this, info = it->second.info] { Events(info.format).loaded.Emit(info); });
}

bool LocalAdMediation::IsAdReady(AdFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    // Uses find so that asking about an unknown unit does not create an entry for it.
    auto it = fullScreen_.find({format, adUnitId});
    return initialized_ && it != fullScreen_.end() && it->second.state == LoadState::Ready;
}

void LocalAdMediation::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    RequireFullScreen(format, "ShowAd");
    std::lock_guard lock(mutex_);
    journal_.Record("show_requested", With(UnitFields(format, adUnitId), {{"placement", placement}}));
    if (!initialized_)
        return FailDisplay(format, adUnitId, placement, AdErrorCode::NotInitialized,
                           "the service is not initialised");
    // Checked before readiness and before any state change, so an ad refused here stays Ready and
    // can be shown once the current one is gone.
    if (showing_)
        return FailDisplay(format, adUnitId, placement, AdErrorCode::AlreadyShowing,
                           "another ad is on screen");
    auto it = fullScreen_.find({format, adUnitId});
    if (it == fullScreen_.end() || it->second.state != LoadState::Ready)
        return FailDisplay(format, adUnitId, placement, AdErrorCode::NotReady,
                           "no ad is ready for this ad unit");

    // Idle already at display time, so the next ad for this unit can load while this one is on
    // screen. The showing keeps its own copy of the info, which that load would overwrite.
    it->second.state = LoadState::Idle;  // an ad is shown once
    Showing s;
    s.id = nextShowingId_++;
    s.info = it->second.info;
    s.info.placement = placement;
    s.duration = settings_.Format(format).duration;
    s.endsAt = Clock::Get().Now() + s.duration;
    // With a duration of 30 shown at 100, the end is due at 130. Even with a duration of 0 the
    // task finds showing_ set, because FinishShow waits for the lock held here until this method
    // returns.
    s.endTask = worker_.PostAt(s.endsAt, [this, id = s.id] { FinishShow(id, false); });
    journal_.Record("displayed", With(InfoFields(s.info), {{"duration", s.duration}}));
    journal_.Record("revenue_paid", InfoFields(s.info));
    worker_.Post([this, info = s.info] {
        auto& e = Events(info.format);
        e.displayed.Emit(info);
        e.revenuePaid.Emit(info);
    });
    showing_ = std::move(s);
}

// Common end of a showing, reached from the timer or from CloseShownAd. The id lets only the first
// of them count: a close meant for showing 5 returns false if 5 has ended and 6 is on screen.
bool LocalAdMediation::FinishShow(std::uint64_t showingId, bool byPlayer) {
    std::lock_guard lock(mutex_);
    if (!showing_ || showing_->id != showingId) return false;
    // The clock decides, not who closed the ad. For an end at 130, a close at 129.9 earns no
    // reward, while a player's close at 130 or later does.
    const bool watched = Clock::Get().Now() >= showing_->endsAt;
    const AdInfo info = showing_->info;
    // Only a player's close has a timer left to cancel; otherwise this call is that timer's own
    // task.
    if (byPlayer) worker_.Cancel(showing_->endTask);
    showing_.reset();
    std::optional<AdReward> reward;
    if (info.format == AdFormat::Rewarded && watched) {
        reward = AdReward{settings_.rewardLabel, settings_.rewardAmount};
        journal_.Record("reward_earned",
                        With(InfoFields(info), {{"label", reward->label}, {"amount", reward->amount}}));
        // With the configured chance the same reward is reported again a second later, under the
        // same ad info. A listener that adds 10 on each report would then count 20 for one ad.
        if (std::bernoulli_distribution(settings_.rewardRepeatRate)(random_)) {
            journal_.Record("reward_repeated", InfoFields(info));
            worker_.PostAt(Clock::Get().Now() + kRepeatedRewardDelay, [this, info, again = *reward] {
                Events(info.format).rewardEarned.Emit(info, again);
            });
        }
    }
    journal_.Record(
        "hidden", With(InfoFields(info), {{"closed_by", byPlayer ? "player" : "end"}, {"watched", watched}}));
    // Reward and hidden share one task, which fixes their order: a listener knows about the reward
    // by the time the ad closes.
    worker_.Post([this, info, reward] {
        auto& e = Events(info.format);
        if (reward) e.rewardEarned.Emit(info, *reward);
        e.hidden.Emit(info);
    });
    return true;
}

std::optional<ShownAd> LocalAdMediation::CurrentlyShown() const {
    std::lock_guard lock(mutex_);
    if (!showing_) return std::nullopt;
    const auto& i = showing_->info;
    // Clamped because the end task may run slightly late: with an end at 130 and the clock at
    // 130.2, the countdown shows 0 rather than -0.2.
    return ShownAd{i.format,      i.adUnitId,         i.placement,
                   i.networkName, showing_->duration, std::max(0.0, showing_->endsAt - Clock::Get().Now())};
}

bool LocalAdMediation::CloseShownAd() {
    // Copies the id and releases the lock, since FinishShow takes the same mutex. If the ad ends
    // in between, FinishShow finds another id or none and returns false.
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        if (!showing_) return false;
        id = showing_->id;
    }
    return FinishShow(id, true);
}

void LocalAdMediation::CreateBanner(AdFormat format, const std::string& adUnitId, BannerPosition position) {
    if (IsFullScreen(format))
        throw std::invalid_argument(
            fmt::format("CreateBanner: {} is not a banner format", FormatName(format)));
    std::lock_guard lock(mutex_);
    journal_.Record("banner_create_requested",
                    With(UnitFields(format, adUnitId), {{"position", PositionName(position)}}));
    if (!initialized_)
        return FailLoad(format, adUnitId, AdErrorCode::NotInitialized, "the service is not initialised");
    if (adUnitId.empty())
        return FailLoad(format, adUnitId, AdErrorCode::InvalidRequest, "the ad unit id is empty");
    // Views are keyed by ad unit id alone, so one id cannot be both a banner and an MREC. For an
    // existing view try_emplace changes nothing; the same format just moves it, without a new
    // load.
    auto [it, created] = banners_.try_emplace(adUnitId);
    Banner& b = it->second;
    if (!created) {
        if (b.view.format != format)
            return FailLoad(format, adUnitId, AdErrorCode::InvalidRequest,
                            fmt::format("the ad unit is already a {} view", FormatName(b.view.format)));
        b.view.position = position;
        journal_.Record("banner_moved",
                        With(UnitFields(format, adUnitId), {{"position", PositionName(position)}}));
        return;
    }
    b.view.format = format;
    b.view.adUnitId = adUnitId;
    b.view.position = position;
    StartBannerLoad(adUnitId, b);
}

// Needs mutex_ held, and serves both the first load and the retries. Raising the generation marks
// this load as the current one for the tasks that follow.
void LocalAdMediation::StartBannerLoad(const std::string& adUnitId, Banner& banner) {
    const auto& unit = settings_.Format(banner.view.format);
    banner.loading = true;
    const auto generation = ++banner.loadGeneration;
    const bool filled = std::bernoulli_distribution(unit.fillRate)(random_);
    banner.info = NewInfo(banner.view.format, adUnitId);
    worker_.PostAfter(unit.loadLatency, [this, adUnitId, generation, filled] {
        FinishBannerLoad(adUnitId, generation, filled);
    });
}

void LocalAdMediation::FinishBannerLoad(const std::string& adUnitId, std::uint64_t generation, bool filled) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(adUnitId);
    if (it == banners_.end() || it->second.loadGeneration != generation) return;
    Banner& b = it->second;
    b.loading = false;
    if (!filled) {
        FailLoad(b.view.format, adUnitId, AdErrorCode::NoFill, "no fill");
        // Banner views keep trying on their own, as the real ones do.
        worker_.PostAfter(settings_.bannerRetry, [this, adUnitId, generation] {
            // The task runs later, when the outer lock is long gone, and StartBannerLoad expects
            // mutex_ to be held.
            std::lock_guard retryLock(mutex_);
            auto again = banners_.find(adUnitId);
            if (again != banners_.end() && again->second.loadGeneration == generation &&
                !again->second.view.loaded)
                StartBannerLoad(adUnitId, again->second);
        });
        return;
    }
    b.view.loaded = true;
    journal_.Record("loaded", InfoFields(b.info));
    worker_.Post([this, info = b.info] { Events(info.format).loaded.Emit(info); });
    // Covers a view shown before its ad arrived; ShowBanner covers the opposite order. Either way
    // the impression waits for both visible and loaded.
    if (b.view.visible) BannerImpression(adUnitId, b);
}

void LocalAdMediation::BannerImpression(const std::string& adUnitId, Banner& banner) {
    journal_.Record("displayed", InfoFields(banner.info));
    journal_.Record("revenue_paid", InfoFields(banner.info));
    worker_.Post([this, info = banner.info] {
        auto& e = Events(info.format);
        e.displayed.Emit(info);
        e.revenuePaid.Emit(info);
    });
    // Impression and refresh call each other in a chain. With a refresh of 30, a view on screen
    // for 95 seconds is paid at 0, 30, 60 and 90. A refresh of 0 or less gives one impression per
    // showing.
    if (settings_.bannerRefresh > 0.0)
        worker_.PostAfter(settings_.bannerRefresh,
                          [this, adUnitId, g = banner.showGeneration] { RefreshBanner(adUnitId, g); });
}

void LocalAdMediation::RefreshBanner(const std::string& adUnitId, std::uint64_t showGeneration) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(adUnitId);
    // Showing, hiding and showing again takes the generation from 1 to 3, so a refresh left over
    // from 1 stops here. Without this check two chains would run and the view would be paid twice
    // per interval.
    if (it == banners_.end() || it->second.showGeneration != showGeneration || !it->second.view.visible)
        return;
    // A refresh swaps in a new ad directly: the fill rate is not drawn and no loaded event is
    // sent.
    it->second.info = NewInfo(it->second.view.format, adUnitId);
    BannerImpression(adUnitId, it->second);
}

void LocalAdMediation::ShowBanner(const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) {
        journal_.Record("banner_show_refused",
                        {{"ad_unit", adUnitId}, {"reason", "no banner view for this ad unit"}});
        return;
    }
    Banner& b = it->second;
    // A repeated show returns before the generation and the impression, so it neither pays again
    // nor starts a second refresh chain.
    if (b.view.visible) return;
    b.view.visible = true;
    ++b.showGeneration;
    journal_.Record("banner_shown", UnitFields(b.view.format, adUnitId));
    if (b.view.loaded) BannerImpression(adUnitId, b);
}

void LocalAdMediation::HideBanner(const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(adUnitId);
    if (it == banners_.end() || !it->second.view.visible) {
        journal_.Record("banner_hide_ignored", {{"ad_unit", adUnitId}, {"reason", "not on screen"}});
        return;
    }
    Banner& b = it->second;
    b.view.visible = false;
    // Voids the pending refresh. The view keeps its loaded ad, so the next ShowBanner yields an
    // impression at once without loading.
    ++b.showGeneration;
    journal_.Record("banner_hidden", UnitFields(b.view.format, adUnitId));
    worker_.Post([this, info = b.info] { Events(info.format).hidden.Emit(info); });
}

void LocalAdMediation::DestroyBanner(const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    const bool wasVisible = it->second.view.visible;
    // Copied before the erase, which destroys the entry that the journal line and the hidden event
    // still need.
    const AdInfo info = it->second.info;
    banners_.erase(it);
    journal_.Record("banner_destroyed", UnitFields(info.format, adUnitId));
    if (wasVisible) worker_.Post([this, info] { Events(info.format).hidden.Emit(info); });
}

void LocalAdMediation::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                               const std::string& value) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) {
        journal_.Record("banner_parameter_refused",
                        {{"ad_unit", adUnitId}, {"key", key}, {"reason", "no banner view"}});
        return;
    }
    // Setting a key again replaces its value. Parameters live in the view, so they survive moves
    // and reloads but go with DestroyBanner.
    it->second.view.extraParameters[key] = value;
    journal_.Record("banner_parameter_set", {{"ad_unit", adUnitId}, {"key", key}, {"value", value}});
}

// Returns copies ordered by ad unit id, so the window can draw them without the lock. Hidden and
// still empty views are included; their visible and loaded flags tell them apart.
std::vector<BannerView> LocalAdMediation::Banners() const {
    std::lock_guard lock(mutex_);
    std::vector<BannerView> views;
    for (auto& [unit, b] : banners_) views.push_back(b.view);
    return views;
}

}  // namespace cab::services
