#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/ads/ad_types.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The game's own ad network: the operations an ad SDK offers (initialise, configure requests,
// consent, create, load, show, hide and destroy ads, and their events), served from this
// process. In the window an ad is a full-screen card; headless runs play it out at once.
//
//     auto video = network->CreateRewardedAd("local-rewarded");
//     video->OnAdLoaded = [] { ... };
//     video->OnUserEarnedReward = [] { ... };
//     video->LoadAd({});
//     ...
//     if (video->IsLoaded()) video->Show();
//
// Events never fire inside the call that causes them: the network queues them and raises them
// from its own Update, so a handler may destroy the very ad that raised it.
namespace LocalAds {

class Network;
struct Registry;

/// One ad of one unit id. Destroying the handle (or Destroy) ends it: its queued events are
/// dropped and no handler is called again.
class AdHandle {
public:
    virtual ~AdHandle();
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

    /// Asks for an ad; the answer comes as OnAdLoaded or OnAdFailedToLoad.
    void LoadAd(const AdRequest& request);
    /// An ad has loaded and has not been shown yet (and the network has one ready).
    bool IsLoaded() const;
    /// No further events; IsLoaded false.
    void Destroy();
    const std::string& unitId() const { return unitId_; }
    AdFormat format() const { return format_; }
    int id() const { return id_; }

    std::function<void()> OnAdLoaded;
    /// With the network's reason.
    std::function<void(const std::string&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    /// A loaded ad could not be displayed when shown, with the network's reason; it is spent,
    /// and no other event follows for that show.
    std::function<void(const std::string&)> OnAdFailedToShow;

protected:
    AdHandle(std::weak_ptr<Registry> registry, AdFormat format, std::string unitId);
    std::shared_ptr<Registry> Live() const;

private:
    friend class Network;
    std::weak_ptr<Registry> registry_;
    AdFormat format_;
    std::string unitId_;
    int id_ = 0;
};

/// A full-screen video that pays when it has played to its end.
class RewardedAd : public AdHandle {
public:
    /// Shows the loaded video (answered by OnAdOpening or OnAdFailedToShow); nothing happens
    /// when none is loaded.
    void Show();
    std::function<void()> OnUserEarnedReward;

private:
    friend class Network;
    using AdHandle::AdHandle;
};

/// A full-screen ad that can be closed after a short while.
class InterstitialAd : public AdHandle {
public:
    void Show();

private:
    friend class Network;
    using AdHandle::AdHandle;
};

/// A strip at the edge of the screen. It stays hidden until Show (then appears once loaded).
/// A tap on it raises OnAdOpening (the player left for the advertiser) and then OnAdClosed.
class BannerView : public AdHandle {
public:
    void Show();
    void Hide();
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    friend class Network;
    BannerView(std::weak_ptr<Registry> registry, std::string unitId, AdSize size,
               AdPosition position);
    AdSize size_;
    AdPosition position_;
};

/// One mediated network's state after initialisation.
struct AdapterStatus {
    std::string name;
    bool ready = false;
    std::string description;
};

/// The scene nodes the network draws with, authored by the scene: a full-screen card for
/// interstitials and videos, and the banner strip. All optional (tests run without them).
struct AdViews {
    engine::Node* card = nullptr;
    engine::ui::Text* cardTitle = nullptr;
    /// "Reward in 5" / "Close in 2" / "Reward earned".
    engine::ui::Text* cardCountdown = nullptr;
    engine::ui::Button* cardClose = nullptr;
    engine::Node* banner = nullptr;
    engine::ui::Button* bannerButton = nullptr;
};

/// The ad network. Put it on a node of its own; the ad manager gets a pointer to it.
class Network : public engine::Behaviour<Network> {
public:
    /// Seconds a rewarded video plays before it pays.
    float rewardedSeconds = 5;
    /// Seconds before an interstitial can be closed.
    float interstitialCloseAfter = 2;
    /// Seconds a load takes in the window; 0 answers on the next frame.
    float loadSeconds = 0.3f;
    /// Play shown ads out at once by their answers instead of showing a card (headless runs).
    bool instant = false;
    /// The names of the mediated networks reported by Initialize.
    std::vector<std::string> adapters{"local-house", "local-partner-a", "local-partner-b"};
    AdViews views;

    Network();
    /// Copies share nothing: a copy is a network of its own.
    Network(const Network& other);
    ~Network() override;

    void Start() override;
    /// Raises the queued events and runs the shown card.
    void Update() override;
    /// A shown card pauses the game; the network runs on under it, as an ad SDK does.
    bool RunsWhilePaused() const override { return true; }
    /// Gives the game back if the network goes while its card is up.
    void OnDisable() override;

    // --- The SDK's operations ---
    /// Reports every adapter's status to `done` (from Update, like every event).
    void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done);
    void SetRequestConfiguration(const RequestConfiguration& configuration);
    const RequestConfiguration& requestConfiguration() const;
    /// Consent as told to one mediated network.
    void SetConsent(const std::string& adapter, bool given);
    void SetAgeRestrictedUser(const std::string& adapter, bool restricted);
    /// Starts one mediated network on its own (some need it after the consent calls).
    void InitializeAdapter(const std::string& adapter);
    bool HasConsent(const std::string& adapter) const;
    bool IsAgeRestricted(const std::string& adapter) const;
    bool IsAdapterStarted(const std::string& adapter) const;

    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId);
    std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId);
    std::unique_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position);

    // --- How it answers (the command line and the control channel) ---
    void SetFill(AdFill fill);
    AdFill fill() const;
    void SetAnswers(const AdAnswers& answers);
    const AdAnswers& answers() const;

    // --- What happened (state report, tests) ---
    /// A banner is on screen.
    bool bannerShown() const;
    /// A card is on screen (window mode).
    bool cardShown() const;
    int interstitialsShown() const;
    int rewardedShown() const;
    int loadsRequested() const;
    int loadsFailed() const;
    /// The last events raised, oldest first ("rewarded.loaded", "banner.opened", ...).
    std::vector<std::string> recentEvents() const;

    /// A tap on the banner (its button does this).
    void TapBanner();
    /// The card's close button.
    void CloseCard();

private:
    void ShowCardFor(AdFormat format, int handleId);
    void RunCard(float dt);
    void RefreshViews();

    std::shared_ptr<Registry> registry_;
    /// This network has paused the engine for its card.
    bool pausedGame_ = false;
};

}  // namespace LocalAds
