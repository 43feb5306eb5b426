/*
 * Plays the part of an ad network inside the game. Handles ask to load or show, the shared
 * Registry decides the outcome and queues it as an event, and Network::Update delivers events that
 * are due by calling the handle's callbacks. A full-screen ad goes from Show to an opening event,
 * then to a card that pauses the game, and ends with a closed event once the player closes the
 * card; in instant mode the card is skipped. Handles refer to each other's state through the
 * registry alone, by id, so they may be destroyed at any time, even from a callback.
 */
#include "game/ads/local_ad_network.h"

#include <cmath>
#include <deque>
#include <set>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace LocalAds {

namespace {
enum class EventKind { Loaded, Failed, Opening, Closed, Reward, ShowFailed };

const char* EventName(EventKind kind) {
    switch (kind) {
        case EventKind::Loaded:
            return "loaded";
        case EventKind::Failed:
            return "failed";
        case EventKind::Opening:
            return "opened";
        case EventKind::Closed:
            return "closed";
        case EventKind::Reward:
            return "reward";
        case EventKind::ShowFailed:
            return "showFailed";
    }
    return "?";
}

// Remember drops the oldest entry once the list is longer than this.
constexpr size_t kRecentEvents = 24;
}  // namespace

// The network's whole state, shared with the handles through weak pointers so a handle that
// outlives its network simply goes quiet.
struct Registry {
    // Names its handle by id, not by pointer, so an event whose handle has been destroyed can be
    // recognised and dropped.
    struct Event {
        int handle;
        EventKind kind;
        std::string message;
        double due;  // network clock, seconds
    };
    // The one full-screen card. `paid` makes sure the reward is queued once, however long the card
    // stays up.
    struct Card {
        bool shown = false;
        AdFormat format = AdFormat::Interstitial;
        int handle = 0;
        float elapsed = 0;  // seconds on screen
        bool paid = false;
    };

    // Starts at 1 so that 0 can mean "none" in `showing`.
    int nextId = 1;
    // Not owning: a handle enters its own address when constructed and Forget removes it.
    std::map<int, AdHandle*> handles;
    std::map<int, bool> loaded;   // handle -> an ad is loaded and unshown
    std::set<int> bannersWanted;  // banners asked to show
    std::vector<Event> queue;
    double clock = 0;  // summed every frame for a whole session: float would drift in hours
    // Copied from the Network each Update, because handles can reach the registry but not the
    // Network. It is 0 until the first Update.
    float loadSeconds = 0;

    RequestConfiguration configuration;
    std::map<std::string, bool> consent, ageRestricted;
    std::set<std::string> startedAdapters;
    std::function<void(const std::vector<AdapterStatus>&)> initDone;
    bool initPending = false;

    AdFill fill = AdFill::Always;
    AdAnswers answers;
    int flakyCount = 0;
    Card card;
    /// The full-screen ad between its Show and its close, 0 for none.
    int showing = 0;

    int loadsRequested = 0, loadsFailed = 0;
    int interstitialsShown = 0, rewardedShown = 0;
    std::deque<std::string> recent;

    // With no delay the event is due at once but still waits for Update to deliver it, so
    // callbacks never run inside the call that caused them.
    void Queue(int handle, EventKind kind, std::string message = {}, float delay = 0) {
        queue.push_back({handle, kind, std::move(message), clock + delay});
    }

    // Decides the outcome now and delivers it after loadSeconds: a load asked for at clock 10 with
    // a delay of 0.3 is due at 10.3. Until then the handle counts as not loaded, even if it held
    // an ad before.
    void Load(AdHandle& h) {
        ++loadsRequested;
        loaded[h.id()] = false;
        std::string reason;
        // Failures ordered through the answers come before the fill mode and use up one of the
        // count per load.
        if (answers.loadFails > 0) {
            --answers.loadFails;
            reason = "no fill (told to fail this load)";
        } else if (fill == AdFill::Never) {
            // The counter moves on only for loads that reach this test in flaky mode: the 1st and
            // 2nd fill, the 3rd fails, the 4th and 5th fill, the 6th fails.
            reason = "no fill (the network never fills)";
        } else if (fill == AdFill::Flaky && ++flakyCount % 3 == 0) {
            reason = "no fill (flaky network)";
        }
        if (!reason.empty()) ++loadsFailed;
        Queue(h.id(), reason.empty() ? EventKind::Loaded : EventKind::Failed, reason, loadSeconds);
    }

    // An "unavailable" answer hides a loaded ad without spending it, so the ad is there again once
    // the answer changes.
    bool IsLoaded(const AdHandle& h) const {
        auto it = loaded.find(h.id());
        if (it == loaded.end() || !it->second) return false;
        if (h.format() == AdFormat::Rewarded && answers.rewarded == RewardedAnswer::Unavailable)
            return false;
        if (h.format() == AdFormat::Interstitial &&
            answers.interstitial == InterstitialAnswer::Unavailable)
            return false;
        return true;
    }

    /// A full-screen show: opens it, or answers that it failed to display (told to, or another
    /// full-screen ad is up). Either way the loaded ad is spent.
    void Show(AdHandle& h, bool failing, int& shownCount) {
        loaded[h.id()] = false;
        if (failing || showing) {
            Queue(h.id(), EventKind::ShowFailed,
                  showing ? "another full-screen ad is on screen" : "failed to display (told to)");
            return;
        }
        // Claimed here, before the card is up, so a second Show in the same frame is turned down.
        showing = h.id();
        ++shownCount;
        Queue(h.id(), EventKind::Opening);
    }

    void Forget(int id) {
        // Gone before its card came up: nothing will close it.
        if (showing == id && !card.shown) showing = 0;
        handles.erase(id);
        loaded.erase(id);
        bannersWanted.erase(id);
    }

    // A banner must be both asked for and loaded, so one shown early appears when its load
    // arrives, and a reload hides it until the new ad is in.
    bool BannerVisible() const {
        for (int id : bannersWanted) {
            auto it = loaded.find(id);
            if (it != loaded.end() && it->second) return true;
        }
        return false;
    }

    void Remember(const std::string& what) {
        recent.push_back(what);
        while (recent.size() > kRecentEvents) recent.pop_front();
    }
};

// --- Handles ---

AdHandle::AdHandle(std::weak_ptr<Registry> registry, AdFormat format, std::string unitId)
    : registry_(std::move(registry)), format_(format), unitId_(std::move(unitId)) {
    // The registry keeps this object's address, so the handle has to stay where it is in memory
    // until Destroy.
    if (auto r = registry_.lock()) {
        id_ = r->nextId++;
        r->handles[id_] = this;
    }
}

// Harmless after an explicit Destroy: Live then finds no entry and nothing more happens.
AdHandle::~AdHandle() {
    Destroy();
}

// The common gate for handle calls: null when the network is gone or this handle was destroyed,
// which turns the call into a no-op.
std::shared_ptr<Registry> AdHandle::Live() const {
    auto r = registry_.lock();
    if (r && r->handles.count(id_)) return r;
    return nullptr;
}

void AdHandle::LoadAd(const AdRequest& /*request*/) {
    if (auto r = Live()) r->Load(*this);
}

bool AdHandle::IsLoaded() const {
    auto r = Live();
    return r && r->IsLoaded(*this);
}

void AdHandle::Destroy() {
    if (auto r = Live()) r->Forget(id_);
}

void RewardedAd::Show() {
    auto r = Live();
    // A show without a ready ad is ignored and raises no event; a show told to fail does raise
    // one.
    if (!r || !r->IsLoaded(*this)) return;
    r->Show(*this, r->answers.rewarded == RewardedAnswer::Fail, r->rewardedShown);
}

void InterstitialAd::Show() {
    auto r = Live();
    if (!r || !r->IsLoaded(*this)) return;
    r->Show(*this, r->answers.interstitial == InterstitialAnswer::Fail, r->interstitialsShown);
}

BannerView::BannerView(std::weak_ptr<Registry> registry, std::string unitId, AdSize size,
                       AdPosition position)
    : AdHandle(std::move(registry), AdFormat::Banner, std::move(unitId)),
      size_(size),
      position_(position) {}

void BannerView::Show() {
    if (auto r = Live()) r->bannersWanted.insert(id());
}

void BannerView::Hide() {
    if (auto r = Live()) r->bannersWanted.erase(id());
}

// --- Network ---

Network::Network() : registry_(std::make_shared<Registry>()) {}

// A copy takes the settings and adapter names but gets a fresh registry: handles, queued events,
// counters and answers stay with the original. The views and the pause flag are not copied either.
Network::Network(const Network& other)
    : engine::Behaviour<Network>(other),
      rewardedSeconds(other.rewardedSeconds),
      interstitialCloseAfter(other.interstitialCloseAfter),
      loadSeconds(other.loadSeconds),
      instant(other.instant),
      adapters(other.adapters),
      registry_(std::make_shared<Registry>()) {}

Network::~Network() = default;

void Network::Start() {
    if (views.cardClose) views.cardClose->onClick.AddListener([this] { CloseCard(); });
    if (views.bannerButton) views.bannerButton->onClick.AddListener([this] { TapBanner(); });
    // Brings the views in line with the state before the first Update.
    RefreshViews();
}

// The order matters: the clock moves first, then the card, whose reward can join this frame's
// events, then the due events, and last the views, which show what the callbacks changed.
void Network::Update() {
    Registry& r = *registry_;
    r.loadSeconds = instant ? 0 : loadSeconds;
    // The network's clock is the wall's: it runs on while its card pauses the game.
    const float dt = engine().time().unscaledDeltaTime;
    r.clock += dt;

    if (r.initPending) {
        // Cleared before the callback, so an Initialize made inside it is kept for the next frame.
        r.initPending = false;
        std::vector<AdapterStatus> statuses;
        for (const std::string& name : adapters)
            statuses.push_back({name, true, "local adapter ready"});
        // Called through a copy, because the callback may replace initDone while it runs.
        if (auto done = r.initDone) done(statuses);
    }

    // Rewarded and interstitial shows start their card (or play out) once their opening event
    // is raised below; a card advances here.
    RunCard(dt);

    // Due events are taken out before any callback runs, so callbacks can queue new ones freely;
    // those wait for the next Update. Events keep the order they were queued in, and the small
    // margin absorbs rounding in the summed clock.
    std::vector<Registry::Event> due, later;
    for (auto& e : r.queue) (e.due <= r.clock + 1e-6 ? due : later).push_back(std::move(e));
    r.queue = std::move(later);
    for (const Registry::Event& e : due) {
        // Done before the handle lookup so that a destroyed handle still frees the screen, and
        // before OnAdClosed so that its callback can show the next ad.
        if (e.kind == EventKind::Closed && e.handle == r.showing) r.showing = 0;
        // Looked up anew for each event, since an earlier callback may have destroyed the handle.
        auto it = r.handles.find(e.handle);
        if (it == r.handles.end()) continue;  // destroyed meanwhile: its events die with it
        AdHandle& h = *it->second;
        const AdFormat format = h.format();
        r.Remember(std::string(AdFormatName(format)) + "." + EventName(e.kind));
        // Copy the handler: it may destroy the handle it belongs to.
        switch (e.kind) {
            case EventKind::Loaded: {
                // Set before the callback, so that it can call Show right away.
                r.loaded[h.id()] = true;
                if (auto f = h.OnAdLoaded) f();
                break;
            }
            case EventKind::Failed: {
                engine().log().Debug("ad network: " + std::string(AdFormatName(format)) + " " +
                                     h.unitId() + ": " + e.message);
                if (auto f = h.OnAdFailedToLoad) f(e.message);
                break;
            }
            case EventKind::Opening: {
                // Read before the callback, after which `h` may no longer exist.
                const int id = h.id();
                if (auto f = h.OnAdOpening) f();
                // Banners open only through a tap, which has no card.
                if (format != AdFormat::Banner) ShowCardFor(format, id);
                break;
            }
            case EventKind::Closed: {
                if (auto f = h.OnAdClosed) f();
                break;
            }
            case EventKind::Reward: {
                if (auto* video = dynamic_cast<RewardedAd*>(&h))
                    if (auto f = video->OnUserEarnedReward) f();
                break;
            }
            case EventKind::ShowFailed: {
                engine().log().Debug("ad network: " + std::string(AdFormatName(format)) + " " +
                                     h.unitId() + " not shown: " + e.message);
                if (auto f = h.OnAdFailedToShow) f(e.message);
                break;
            }
        }
    }
    RefreshViews();
}

// Follows the opening event. In instant mode the reward is queued ahead of the close, so callbacks
// see them in that order on the next Update.
void Network::ShowCardFor(AdFormat format, int handleId) {
    Registry& r = *registry_;
    if (instant) {
        // Played out at once by the answers in force.
        if (format == AdFormat::Rewarded && r.answers.rewarded == RewardedAnswer::Earn)
            r.Queue(handleId, EventKind::Reward);
        r.Queue(handleId, EventKind::Closed);
        return;
    }
    r.card = {true, format, handleId, 0, false};
    if (views.cardTitle)
        views.cardTitle->SetText(format == AdFormat::Rewarded ? "Rewarded video" : "Advert");
}

void Network::RunCard(float dt) {
    Registry& r = *registry_;
    if (!r.card.shown) return;
    r.card.elapsed += dt;
    std::string line;
    if (r.card.format == AdFormat::Rewarded) {
        if (!r.card.paid && r.card.elapsed >= rewardedSeconds) {
            r.card.paid = true;
            r.Queue(r.card.handle, EventKind::Reward);
        }
        line = r.card.paid ? "Reward earned"
                           : "Reward in " + std::to_string(static_cast<int>(
                                                std::ceil(rewardedSeconds - r.card.elapsed)));
    } else {
        // With interstitialCloseAfter 2 and 0.5 elapsed the text is "Close in 2"; at 2 it turns to
        // "Tap to close" and the button below is enabled.
        const float left = interstitialCloseAfter - r.card.elapsed;
        line = left > 0 ? "Close in " + std::to_string(static_cast<int>(std::ceil(left)))
                        : "Tap to close";
    }
    if (views.cardCountdown) views.cardCountdown->SetText(line);
    if (views.cardClose)
        views.cardClose->SetInteractable(r.card.format == AdFormat::Rewarded ||
                                         r.card.elapsed >= interstitialCloseAfter);
}

// Hides the card and lifts the pause at once, but `showing` stays set until Update handles the
// closed event, so a Show made in between is answered with a failure.
void Network::CloseCard() {
    Registry& r = *registry_;
    if (!r.card.shown) return;
    if (r.card.format == AdFormat::Interstitial && r.card.elapsed < interstitialCloseAfter)
        return;  // not closable yet
    r.card.shown = false;
    r.Queue(r.card.handle, EventKind::Closed);
    RefreshViews();
}

// Lifts the pause if this network set it, because a disabled network would not do so later. If the
// card is still up, the next RefreshViews pauses the game again.
void Network::OnDisable() {
    if (!pausedGame_) return;
    pausedGame_ = false;
    engine().SetPaused(false);
}

// Takes the visible banner with the lowest id, as the set is ordered, and queues its opening and
// closing together.
void Network::TapBanner() {
    Registry& r = *registry_;
    for (int id : r.bannersWanted) {
        auto it = r.loaded.find(id);
        if (it == r.loaded.end() || !it->second) continue;
        // The player leaves for the advertiser and comes straight back.
        r.Queue(id, EventKind::Opening);
        r.Queue(id, EventKind::Closed);
        return;
    }
}

void Network::RefreshViews() {
    Registry& r = *registry_;
    if (views.card && views.card->activeSelf() != r.card.shown) views.card->SetActive(r.card.shown);
    // Nothing in the game moves behind a full-screen ad, as on a phone.
    if (pausedGame_ != r.card.shown) {
        // The engine is told on a change of the card and not every frame, so a pause set elsewhere
        // is not overwritten while no card comes or goes.
        pausedGame_ = r.card.shown;
        engine().SetPaused(pausedGame_);
    }
    const bool banner = r.BannerVisible();
    if (views.banner && views.banner->activeSelf() != banner) views.banner->SetActive(banner);
}

// Only stores the callback, which runs in the next Update. A second call before then replaces the
// first.
void Network::Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) {
    registry_->initDone = std::move(done);
    registry_->initPending = true;
}

void Network::SetRequestConfiguration(const RequestConfiguration& configuration) {
    registry_->configuration = configuration;
}

const RequestConfiguration& Network::requestConfiguration() const {
    return registry_->configuration;
}

void Network::SetConsent(const std::string& adapter, bool given) {
    registry_->consent[adapter] = given;
}

void Network::SetAgeRestrictedUser(const std::string& adapter, bool restricted) {
    registry_->ageRestricted[adapter] = restricted;
}

void Network::InitializeAdapter(const std::string& adapter) {
    registry_->startedAdapters.insert(adapter);
}

// An adapter that was never given a value counts as having no consent.
bool Network::HasConsent(const std::string& adapter) const {
    auto it = registry_->consent.find(adapter);
    return it != registry_->consent.end() && it->second;
}

bool Network::IsAgeRestricted(const std::string& adapter) const {
    auto it = registry_->ageRestricted.find(adapter);
    return it != registry_->ageRestricted.end() && it->second;
}

bool Network::IsAdapterStarted(const std::string& adapter) const {
    return registry_->startedAdapters.count(adapter) > 0;
}

// The caller owns the handle; its weak link to the registry does not keep the network's state
// alive.
std::unique_ptr<RewardedAd> Network::CreateRewardedAd(const std::string& unitId) {
    return std::unique_ptr<RewardedAd>(new RewardedAd(registry_, AdFormat::Rewarded, unitId));
}

std::unique_ptr<InterstitialAd> Network::CreateInterstitialAd(const std::string& unitId) {
    return std::unique_ptr<InterstitialAd>(
        new InterstitialAd(registry_, AdFormat::Interstitial, unitId));
}

std::unique_ptr<BannerView> Network::CreateBannerView(const std::string& unitId, AdSize size,
                                                      AdPosition position) {
    return std::unique_ptr<BannerView>(new BannerView(registry_, unitId, size, position));
}

void Network::SetFill(AdFill fill) {
    registry_->fill = fill;
}

AdFill Network::fill() const {
    return registry_->fill;
}

void Network::SetAnswers(const AdAnswers& answers) {
    registry_->answers = answers;
}

// loadFails here is what is left of the count, since each load it fails takes one off.
const AdAnswers& Network::answers() const {
    return registry_->answers;
}

// Answers from the registry and not from the views, so it works when no banner node is set.
bool Network::bannerShown() const {
    return registry_->BannerVisible();
}

bool Network::cardShown() const {
    return registry_->card.shown;
}

// Counts shows that were accepted, from the moment of Show; refused ones are not included.
int Network::interstitialsShown() const {
    return registry_->interstitialsShown;
}

int Network::rewardedShown() const {
    return registry_->rewardedShown;
}

int Network::loadsRequested() const {
    return registry_->loadsRequested;
}

int Network::loadsFailed() const {
    return registry_->loadsFailed;
}

// Returns a copy, oldest event first.
std::vector<std::string> Network::recentEvents() const {
    return {registry_->recent.begin(), registry_->recent.end()};
}

}  // namespace LocalAds
