// The ad manager against the local ad network: callbacks, retries, the banner and remove-ads.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "game/ads/ads_control.h"
#include "game/ads/local_ad_network.h"
#include "game/ads/manager_ads.h"
#include "tests/state_temp_dir.h"

namespace {

// Drives a ManagerAds and a LocalAds::Network in a real engine without renderer or audio, a
// sixtieth of a second per frame. Make builds both components in a new engine; a test then scripts
// the network with SetAnswers, runs frames so that start-up and the first loads happen, asks for
// an advert and runs more frames for its answer. Time advances just when a test runs a frame, so a
// value read straight after a call shows what happened inside that call. Make replaces the engine
// and the network's counters with it, while the data folder stays.
constexpr float kFrame = 1.0f / 60;

struct AdsFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    LocalAds::Network* network = nullptr;
    // Both components belong to the engine's scene, so these pointers are good until the next
    // Make, which sets them anew.
    ManagerAds* ads = nullptr;
    // Addresses the manager asked to open, in order. Make does not clear the list.
    std::vector<std::string> opened;

    AdsFixture() { Make(); }

    /// A fresh run on the same data folder (the remove-ads choice survives it).
    void Make(bool instant = true) {
        // The old engine goes before the new one is constructed. Assigning over it instead would
        // build the second while the first still had the same data folder.
        ads = nullptr;
        network = nullptr;
        engine.reset();
        engine::EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.dataDir = dir.path();
        engine = std::make_unique<engine::Engine>(c);
        engine::Scene& s = engine->scene();
        engine::Node& managers = s.CreateNode("Managers");
        network = s.CreateNode("AdNetwork", &managers).AddComponent<LocalAds::Network>();
        // No frame has run yet, so this and the manager's fields below are in place before
        // start-up reads them. A test that changes a start-up option must likewise do so between
        // Make and its first frame.
        network->instant = instant;
        ads = s.CreateNode("ManagerAds", &managers).AddComponent<ManagerAds>();
        ads->network = network;
        ads->ID_REWARD = "unit/rewarded";
        ads->ID_FULL = "unit/interstitial";
        ads->ID_BANNER = "unit/banner";
        ads->ID_MORE = "Dev+Id";
        ads->packageId = "org.example.cups";
        ads->storeDetailsUrl = "https://store.example/details?id=";
        ads->storeDeveloperUrl = "https://store.example/developer?id=";
        ads->consentAdapters = {"partner-a", "partner-b"};
        ads->maxAdContent = ManagerAds::MaxAdContent::G;
        ads->forChildren = LocalAds::TagForChildDirectedTreatment::True;
        // The banner's cool-down in seconds, 60 frames here; the tapped-banner test counts its
        // frames against it.
        ads->timeToAutoShow = 1;
        ads->isAutoShowBannerAfterCloseAds = true;
        // Stands in for the system's browser and reports success, so a test sees the exact address
        // and nothing is opened.
        ads->openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        ads->analytics = LocalAds::Analytics(dir / "analytics.jsonl");
    }

    void Frame() { engine->RunFrame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Starts up and lets every first load answer.
    void Started(int32_t loadFails = 0) {
        // Answers not named here take their defaults. The failures are set before the first frame
        // because the loads go out at start-up, and they are used up in the order the loads are
        // asked for: video, interstitial, banner.
        network->SetAnswers({.loadFails = loadFails});
        Frames(3);
    }
    /// Rewarded loads asked so far (interstitial and banner load once at start).
    int RewardedLoads() const { return network->loadsRequested() - 2; }
};

struct Calls {
    std::vector<std::pair<bool, long>> got;  // value, frame
    // The callback keeps a pointer to this object and a reference to the engine, so both must
    // outlive the show it is given to.
    std::function<void(bool)> Callback(engine::Engine& e) {
        return [this, &e](bool v) { got.emplace_back(v, e.frame()); };
    }
};

TEST_F(AdsFixture, StartUpConfiguresConsentsThenLoadsVideoInterstitialAndBanner) {
    Started();
    const auto& config = network->requestConfiguration();
    EXPECT_EQ(config.tagForChildDirectedTreatment, LocalAds::TagForChildDirectedTreatment::True);
    EXPECT_EQ(config.maxAdContentRating.value, "G");
    EXPECT_TRUE(network->HasConsent("partner-a"));
    EXPECT_TRUE(network->HasConsent("partner-b"));
    EXPECT_TRUE(network->IsAgeRestricted("partner-a"));
    EXPECT_TRUE(network->IsAdapterStarted("partner-a"));
    // Consent reaches both partners, but the age restriction is expected on the first and not on
    // the second, so the two settings do not go to the same set of adapters.
    EXPECT_FALSE(network->IsAgeRestricted("partner-b"));
    // The whole list is compared, so this fixes the order of the first loads and also that nothing
    // else was reported. The retry tests rely on that order when they share out failures.
    EXPECT_EQ(
        network->recentEvents(),
        (std::vector<std::string>{"rewarded.loaded", "interstitial.loaded", "banner.loaded"}));
    EXPECT_TRUE(ads->IsRewardVideoAvailable());
    EXPECT_TRUE(ads->IsInterstitialAvailable());
    EXPECT_FALSE(network->bannerShown()) << "isStartBanner is off";
}

TEST_F(AdsFixture, RewardedWithNothingLoadedAnswersFalseInsideTheCall) {
    Calls before;
    ads->ShowRewardedVideo(before.Callback(*engine));  // before start-up: no handle at all
    ASSERT_EQ(before.got.size(), 1u);
    EXPECT_FALSE(before.got[0].first);

    Started();
    // Set after the loads succeeded, so this covers a network that has nothing to offer, as
    // opposed to the manager that has not started above.
    network->SetAnswers({.rewarded = LocalAds::RewardedAnswer::Unavailable});
    Calls none;
    ads->ShowRewardedVideo(none.Callback(*engine));
    ASSERT_EQ(none.got.size(), 1u);
    EXPECT_FALSE(none.got[0].first);
    // Room for a late second answer, which would leave the caller called twice.
    Frames(5);
    EXPECT_EQ(none.got.size(), 1u);
    EXPECT_EQ(network->rewardedShown(), 0);
}

TEST_F(AdsFixture, EachRewardedOutcomeCallsBackOnceAFrameAfterTheNetwork) {
    struct Case {
        LocalAds::RewardedAnswer answer;
        bool earned;
    };
    for (Case c : {Case{LocalAds::RewardedAnswer::Earn, true},
                   Case{LocalAds::RewardedAnswer::Close, false}}) {
        SCOPED_TRACE(LocalAds::RewardedAnswerName(c.answer));
        // A new engine for each case, so that the count of shown videos starts from zero and the
        // first case's replacement video plays no part in the second.
        Make();
        Started();
        network->SetAnswers({.rewarded = c.answer});
        Calls calls;
        ads->ShowRewardedVideo(calls.Callback(*engine));
        EXPECT_TRUE(calls.got.empty()) << "a loaded video answers later";
        Frames(10);
        ASSERT_EQ(calls.got.size(), 1u);
        EXPECT_EQ(calls.got[0].first, c.earned);
        EXPECT_EQ(network->rewardedShown(), 1);
        EXPECT_TRUE(ads->IsRewardVideoAvailable()) << "the next video was requested";
    }
}

TEST_F(AdsFixture, RewardThenCloseFromTheSameVideoGivesOneTrue) {
    // The network's card plays to its end (pays), then the player closes it.
    Make(/*instant=*/false);
    // Half a second is 30 frames. The 2 and 40 frames run below come to 42, so the reward has been
    // earned well before the card is closed.
    network->rewardedSeconds = 0.5f;
    Started();
    Calls calls;
    ads->ShowRewardedVideo(calls.Callback(*engine));
    Frames(2);
    ASSERT_TRUE(network->cardShown());
    Frames(40);
    EXPECT_TRUE(calls.got.empty()) << "paid, but the game waits while the video is on screen";
    network->CloseCard();
    Frames(5);
    ASSERT_EQ(calls.got.size(), 1u) << "one answer, at the close";
    EXPECT_TRUE(calls.got[0].first);
    EXPECT_FALSE(network->cardShown());
}

TEST_F(AdsFixture, ClosingTheCardBeforeItsEndForfeits) {
    Make(/*instant=*/false);
    network->rewardedSeconds = 5;
    Started();
    Calls calls;
    ads->ShowRewardedVideo(calls.Callback(*engine));
    Frames(60);  // one second of five
    network->CloseCard();
    // With the 60 frames before the close this makes 460, past the 300 that the whole video would
    // take, so a reward still ticking behind the closed card would show up as a second or a true
    // answer.
    Frames(400);
    ASSERT_EQ(calls.got.size(), 1u);
    EXPECT_FALSE(calls.got[0].first);
}

TEST_F(AdsFixture, RewardedRetriesStopAfterTenAndResetOnALoad) {
    struct Case {
        int32_t fails;
        int loads;    // rewarded loads asked in all
        int retries;  // currentRetryRewardedVideo at the end
        bool available;
    };
    // The interstitial's and the banner's first loads take two of the failures (when there are
    // three or more): 12 leaves the video 10 failures, the last one it retries.
    for (Case c : {Case{1, 2, 0, true}, Case{12, 11, 0, true}, Case{13, 11, 10, false},
                   Case{30, 11, 10, false}}) {
        SCOPED_TRACE("failures " + std::to_string(c.fails));
        Make();
        // Started is not used because three frames are too few for the retries. With 12 failures
        // the first round uses three, one of them the video's; nine retries then fail and the
        // tenth loads, which makes 11 loads and sets the counter back to 0. With 13 the tenth
        // retry fails too, and the counter stays at 10.
        network->SetAnswers({.loadFails = c.fails});
        // Enough frames for the first load and ten retries, with some left over to show that an
        // eleventh retry does not follow.
        Frames(30);
        EXPECT_EQ(RewardedLoads(), c.loads);
        EXPECT_EQ(ads->currentRetryRewardedVideo, c.retries);
        EXPECT_EQ(ads->IsRewardVideoAvailable(), c.available);
    }
}

TEST_F(AdsFixture, AskingForAVideoAfterTheRetriesRanOutLoadsAgain) {
    // Two failures go to the interstitial and the banner, eleven to the video: its retries run
    // out, and the network is back before the player asks.
    Started(13);
    Frames(30);
    ASSERT_FALSE(ads->IsRewardVideoAvailable());
    // Confirms that the manager has given up, so the load counted below can come just from the
    // player's request.
    ASSERT_EQ(ads->currentRetryRewardedVideo, ads->maxRetryCount);
    const int loads = RewardedLoads();
    Calls first;
    ads->ShowRewardedVideo(first.Callback(*engine));
    ASSERT_EQ(first.got.size(), 1u);
    EXPECT_FALSE(first.got[0].first) << "nothing to show yet";
    // The request is refused inside the call but starts one load, so the player's next try can
    // succeed. Without it a long outage would end rewarded videos until the next launch.
    EXPECT_EQ(RewardedLoads(), loads + 1);
    Frames(3);
    ASSERT_TRUE(ads->IsRewardVideoAvailable());
    Calls second;
    ads->ShowRewardedVideo(second.Callback(*engine));
    Frames(5);
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_TRUE(second.got[0].first);
}

TEST_F(AdsFixture, InterstitialCallsBackOnCloseOrAtOnceAndAFailedLoadIsNotRetried) {
    Started();
    int closed = 0;
    ads->ShowInterstitial([&] { ++closed; });
    // A loaded interstitial never answers inside the call; the callback waits for the close.
    EXPECT_EQ(closed, 0);
    Frames(5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(network->interstitialsShown(), 1);
    EXPECT_FALSE(ads->isCanShowFull);

    // isCanShowFull is still false from the show before, and this one plays all the same:
    // ShowInterstitial does not hold itself back on that flag.
    ads->ShowInterstitial();  // no callback, loaded: shows, nothing to call
    Frames(5);
    EXPECT_EQ(network->interstitialsShown(), 2);

    // The reload after that close fails: no interstitial for the rest of the run.
    Make();
    // The banner's load comes third and succeeds. The video recovers by its retry, while the
    // interstitial has none.
    network->SetAnswers({.loadFails = 2});  // rewarded (retried) and interstitial
    Frames(30);
    // Taken once the video's retry has settled, so that any later load would have to come from the
    // interstitial.
    const int loads = network->loadsRequested();
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    int atOnce = 0;
    ads->ShowInterstitial([&] { ++atOnce; });
    EXPECT_EQ(atOnce, 1) << "called inside the call";
    // With neither an advert nor a callback there is nothing to do, and the call must cope with
    // the empty function.
    ads->ShowInterstitial();
    Frames(30);
    EXPECT_EQ(atOnce, 1);
    // Unlike a video, an interstitial that failed to load is not asked for again, either by itself
    // or by the two requests above.
    EXPECT_EQ(network->loadsRequested(), loads);
    EXPECT_EQ(network->interstitialsShown(), 0);
}

TEST_F(AdsFixture, AShowThatFailsToDisplayAnswersAsAnUnwatchedAdAndTheNextOneLoads) {
    for (bool instant : {true, false}) {
        SCOPED_TRACE(instant ? "played out at once" : "in the window");
        Make(instant);
        Started();
        // Changed after start-up, so the first loads have succeeded and it is the display that
        // fails. No load failures are set, which lets the replacements arrive.
        network->SetAnswers({.rewarded = LocalAds::RewardedAnswer::Fail,
                             .interstitial = LocalAds::InterstitialAnswer::Fail});
        Calls video;
        int closed = 0;
        ads->ShowRewardedVideo(video.Callback(*engine));
        ads->ShowInterstitial([&] { ++closed; });
        Frames(30);  // the answers, and the replacements' loads
        ASSERT_EQ(video.got.size(), 1u) << "the caller is answered, not left waiting";
        EXPECT_FALSE(video.got[0].first) << "no reward for a video never seen";
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(network->cardShown());
        // A failed show must not leave the game paused, since there is no card whose closing would
        // resume it.
        EXPECT_FALSE(engine->paused());
        EXPECT_TRUE(ads->isCanShowFull) << "no advert was seen: no gap before the next";

        // The failed ads were spent and replaced: the next shows play.
        network->SetAnswers({});
        ASSERT_TRUE(ads->IsRewardVideoAvailable());
        ASSERT_TRUE(ads->IsInterstitialAvailable());
        Calls next;
        ads->ShowRewardedVideo(next.Callback(*engine));
        Frames(2);
        if (!instant) {
            // Runs the video to its end and five frames beyond, so that closing the card pays.
            // When the network plays at once there is no card to close.
            Frames(int(network->rewardedSeconds * 60) + 5);
            network->CloseCard();
        }
        Frames(5);
        ASSERT_EQ(next.got.size(), 1u);
        EXPECT_TRUE(next.got[0].first);
        EXPECT_EQ(video.got.size(), 1u) << "the failed show's caller is not called again";
    }
}

TEST_F(AdsFixture, AVideoAskedForWhileAnAdvertIsOnScreenIsAnsweredFalse) {
    Make(/*instant=*/false);
    Started();
    int closed = 0;
    ads->ShowInterstitial([&] { ++closed; });
    Frames(2);
    ASSERT_TRUE(network->cardShown());
    Calls video;
    ads->ShowRewardedVideo(video.Callback(*engine));
    // Waits out the interstitial's close delay before closing it. The video's answer is checked
    // after that, so the test does not fix the moment at which the refusal comes.
    Frames(int(network->interstitialCloseAfter * 60) + 5);
    network->CloseCard();
    Frames(5);
    ASSERT_EQ(video.got.size(), 1u);
    EXPECT_FALSE(video.got[0].first);
    EXPECT_EQ(closed, 1) << "the advert keeps its own caller";
}

TEST_F(AdsFixture, ATappedBannerStaysAwayForItsCoolDown) {
    // Read at start-up, so it has to be set before the first frame.
    ads->isStartBanner = true;
    Started();
    ASSERT_TRUE(network->bannerShown());
    network->TapBanner();
    Frames(2);
    EXPECT_FALSE(network->bannerShown());
    EXPECT_FALSE(ads->isCanShowBanner);
    // A request during the cool-down shows nothing.
    ads->ShowBanner();
    Frames(30);  // half the one-second cool-down
    EXPECT_FALSE(network->bannerShown());
    // With the 2 and 30 frames before, 72 have passed since the tap, or 1.2 seconds against a
    // cool-down of one. No further ShowBanner is made, so the banner comes back by itself.
    Frames(40);
    EXPECT_TRUE(ads->isCanShowBanner);
    EXPECT_TRUE(network->bannerShown()) << "shown again by the cool-down's end";
}

TEST_F(AdsFixture, RemovedAdsStopTheBannerAndInterstitialsForGoodButVideosStillPlay) {
    ads->isStartBanner = true;
    Started();
    ASSERT_TRUE(network->bannerShown());
    ads->RemoveAds();
    Frames(1);
    EXPECT_FALSE(ads->CanShowAds());
    EXPECT_EQ(engine->prefs().GetInt("RemoveAds"), 1);
    EXPECT_FALSE(network->bannerShown());
    ads->ShowBanner();
    ads->AutoShowBanner();
    Frames(3);
    EXPECT_FALSE(network->bannerShown());

    Calls calls;
    ads->ShowRewardedVideo(calls.Callback(*engine));
    int closed = 0;
    Frames(5);
    // Makes sure that an interstitial is loaded. Otherwise the immediate callback below could come
    // from having nothing to show and would prove nothing about the removal.
    ASSERT_TRUE(ads->IsInterstitialAvailable());
    ads->ShowInterstitial([&] { ++closed; });
    EXPECT_EQ(closed, 1) << "the game goes on at once";
    Frames(5);
    ASSERT_EQ(calls.got.size(), 1u);
    EXPECT_TRUE(calls.got[0].first);
    EXPECT_EQ(network->rewardedShown(), 1);
    EXPECT_EQ(network->interstitialsShown(), 0);
    EXPECT_EQ(closed, 1);

    // The next launch asks for a banner at start-up and still never shows one.
    Make();
    // Set again because Make built a new manager. The removal itself comes back from the
    // preferences in the shared data folder.
    ads->isStartBanner = true;
    Started();
    EXPECT_FALSE(ads->CanShowAds());
    EXPECT_FALSE(network->bannerShown());
}

TEST_F(AdsFixture, StoreLinksOpenOnlyHttpsAddresses) {
    Started();
    ads->RateApp();
    ads->MoreGame();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/details?id=org.example.cups",
                                                "https://store.example/developer?id=Dev+Id"}));
    // In turn: an unencrypted address, a local file, https with no host, a space inside the host,
    // and a script.
    for (const char* bad : {"http://store.example/?id=", "file:///etc/passwd?", "https://",
                            "https://store example/?id=", "javascript:alert(1)//"}) {
        SCOPED_TRACE(bad);
        // The two links opened above, or those of an earlier case, would otherwise hide the
        // result.
        opened.clear();
        ads->storeDetailsUrl = bad;
        ads->packageId = "";
        ads->NormalRate();
        EXPECT_TRUE(opened.empty());
    }
    ads->ShareApp();  // a logged no-op off Android
    EXPECT_NE(engine->log().lastLine().find("Android"), std::string::npos);
}

TEST_F(AdsFixture, AnalyticsEventsAreAppendedAsJsonLines) {
    Started();
    ads->LogEvent("level_start", {"level", 3});
    // The byte 0xff is not valid UTF-8, and the JSON library's default dump throws on such text.
    // The event must still give a line that parses, with its parameters intact.
    ads->LogEvent("shop \xff", {"item", "lid_07"});
    // Read while the manager is still alive, so each event must have reached the file by the time
    // LogEvent returns.
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"level", 3}}));
    EXPECT_EQ(lines[1]["params"]["item"], "lid_07");
    EXPECT_EQ(ads->analytics.count(), 2);
}

TEST_F(AdsFixture, TheAdsCommandSetsTheNextAnswersAndRefusesNonsense) {
    Started();
    nlohmann::ordered_json answer;
    EXPECT_EQ(ApplyAdsCommand(*engine,
                              {{"do", "ads"},
                               {"rewarded", "close"},
                               {"interstitial", "unavailable"},
                               {"loadFails", 2}},
                              answer),
              "");
    EXPECT_EQ(answer["ads"]["rewarded"], "close");
    EXPECT_EQ(network->answers().loadFails, 2);
    // The interstitial did load at start-up; the scripted answer alone makes it count as
    // unavailable.
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    // An unknown word, a number in place of a word, a negative count and a misspelt key. The last
    // is refused so that a typing error in a script does not pass unnoticed.
    for (const nlohmann::json& bad :
         {nlohmann::json{{"rewarded", "maybe"}}, nlohmann::json{{"interstitial", 1}},
          nlohmann::json{{"loadFails", -1}}, nlohmann::json{{"loadFail", 1}}}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_NE(ApplyAdsCommand(*engine, bad, answer), "");
    }
    EXPECT_EQ(network->answers().rewarded, LocalAds::RewardedAnswer::Close) << "left as it was";

    nlohmann::ordered_json state;
    ReportAdsState(state);
    EXPECT_EQ(state["ads"]["removeAds"], false);
    EXPECT_EQ(state["ads"]["rewardedRetries"], 0);
}

}  // namespace
