/*
 * Turns the ad settings JSON into an AdsSettings and copies that onto a live manager and network.
 * LoadAdsSettings reads the file's text and hands it to ParseAdsSettings, which pulls out each
 * setting through a Reader that leaves absent ones at their defaults and throws on bad values. The
 * two ApplyTo overloads then copy the result field by field, so a new manager setting needs both a
 * read in the parser and a copy there.
 */
#include "game/ads/ads_settings.h"

#include <cfloat>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "game/ads/local_ad_network.h"

namespace {
using nlohmann::json;

// Typed access to the parsed document. The readers share one contract: an absent key leaves `out`
// untouched, a bad value throws before `out` is written, and a JSON null counts as a bad value. It
// refers to `root` without owning it, so the document must outlive the reader.
struct Reader {
    std::string file;
    const json& root;

    [[noreturn]] void Fail(const std::string& key, const std::string& want) const {
        throw std::runtime_error(file + ": \"" + key + "\" must be " + want);
    }
    // Follows a dotted path one object at a time: "units.banner" looks up "units", then "banner"
    // inside it. Null means the path does not lead to a value, which callers take as "keep the
    // default".
    const json* At(const std::string& path) const {
        const json* at = &root;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t dot = path.find('.', start);
            // On the last part `dot` is npos, and substr cuts the oversized length down to the
            // rest of the path.
            const std::string part = path.substr(start, dot - start);
            // The contains test has to come first: operator[] on a const json has undefined
            // behaviour for a missing key.
            if (!at->is_object() || !at->contains(part)) return nullptr;
            at = &(*at)[part];
            // Without this break, npos + 1 would wrap to 0 and the walk would start again at the
            // first part.
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return at;
    }
    void Text(const std::string& key, std::string& out) const {
        if (const json* v = At(key)) {
            if (!v->is_string()) Fail(key, "text");
            out = v->get<std::string>();
        }
    }
    void Flag(const std::string& key, bool& out) const {
        if (const json* v = At(key)) {
            if (!v->is_boolean()) Fail(key, "true or false");
            out = v->get<bool>();
        }
    }
    void Seconds(const std::string& key, float& out) const {
        if (const json* v = At(key)) {
            // Beyond float range it would be kept as infinity.
            if (!v->is_number() || !(v->get<double>() >= 0 && v->get<double>() <= FLT_MAX))
                Fail(key, "a number of 0 or more");
            out = v->get<float>();
        }
    }
    void Whole(const std::string& key, int32_t& out) const {
        if (const json* v = At(key)) {
            // Checked as long long, before the value is narrowed to 32 bits. A number written as
            // 3.0 is a float to the JSON library and is refused.
            if (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > 1000)
                Fail(key, "a whole number from 0 to 1000");
            out = v->get<int32_t>();
        }
    }
    // Matches the text exactly, case included. The names tried are gathered on the way, so a
    // failure can list them: "banner" for bannerType ends in "must be one of Banner, SmartBanner".
    template <class E>
    void Choice(const std::string& key, E& out,
                std::initializer_list<std::pair<const char*, E>> names) const {
        const json* v = At(key);
        if (!v) return;
        std::string list;
        for (const auto& [name, value] : names) {
            if (v->is_string() && v->get<std::string>() == name) return void(out = value);
            list += (list.empty() ? "" : ", ") + std::string(name);
        }
        Fail(key, "one of " + list);
    }
};
}  // namespace

AdsSettings LoadAdsSettings(const std::string& dataDir) {
    const std::string file = dataDir + "/ads.json";
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": the ad settings are missing");
    std::stringstream text;
    text << in.rdbuf();
    return ParseAdsSettings(text.str(), file);
}

AdsSettings ParseAdsSettings(const std::string& jsonText, const std::string& file) {
    // Declared outside the try block because the reader below keeps a reference to it.
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::exception& e) {
        // Parse errors, and numbers beyond double range, which the reader reports apart.
        throw std::runtime_error(file + ": not JSON: " + e.what());
    }
    const Reader r{file, root};
    AdsSettings s;
    // A reference, so the reads below fill `s.manager` directly.
    ManagerAds& m = s.manager;
    r.Text("units.banner", m.ID_BANNER);
    r.Text("units.interstitial", m.ID_FULL);
    r.Text("units.rewarded", m.ID_REWARD);
    r.Text("testUnits.banner", m.testBannerId);
    r.Text("testUnits.interstitial", m.testInterstitialId);
    r.Text("testUnits.rewarded", m.testRewardedId);
    r.Text("developerId", m.ID_MORE);
    r.Text("packageId", m.packageId);
    r.Text("store.detailsUrl", m.storeDetailsUrl);
    r.Text("store.developerUrl", m.storeDeveloperUrl);
    r.Choice("bannerType", m.bannerType,
             {{"Banner", BannerType::Banner}, {"SmartBanner", BannerType::SmartBanner}});
    r.Flag("isStartBanner", m.isStartBanner);
    r.Flag("isUsingTestAds", m.isUsingTestAds);
    r.Flag("isAutoShowBannerAfterCloseAds", m.isAutoShowBannerAfterCloseAds);
    r.Seconds("timeToAutoShow", m.timeToAutoShow);
    r.Seconds("timeToReshowFull", m.timeToReshowFull);
    using Child = LocalAds::TagForChildDirectedTreatment;
    r.Choice("forChildren", m.forChildren,
             {{"Unspecified", Child::Unspecified}, {"True", Child::True}, {"False", Child::False}});
    using Age = LocalAds::TagForUnderAgeOfConsent;
    r.Choice("underAgeOfConsent", m.underAgeOfConsent,
             {{"Unspecified", Age::Unspecified}, {"True", Age::True}, {"False", Age::False}});
    using Content = ManagerAds::MaxAdContent;
    r.Choice("maxAdContent", m.maxAdContent,
             {{"Unspecified", Content::Unspecified},
              {"G", Content::G},
              {"MA", Content::MA},
              {"PG", Content::PG},
              {"T", Content::T}});
    r.Whole("maxRetryCount", m.maxRetryCount);
    if (const json* list = r.At("consentAdapters")) {
        if (!list->is_array()) r.Fail("consentAdapters", "a list of names");
        // A list in the file replaces the default one instead of adding to it, and an empty list
        // leaves no adapters.
        m.consentAdapters.clear();
        for (const json& name : *list) {
            if (!name.is_string()) r.Fail("consentAdapters", "a list of names");
            m.consentAdapters.push_back(name.get<std::string>());
        }
    }
    r.Seconds("network.rewardedSeconds", s.rewardedSeconds);
    r.Seconds("network.interstitialCloseAfter", s.interstitialCloseAfter);
    r.Seconds("network.loadSeconds", s.loadSeconds);
    // Sizes in pixels share the Seconds reader because they need the same check: a number from 0
    // up to the float limit.
    r.Seconds("banner.height", s.bannerHeight);
    r.Seconds("banner.bannerWidth", s.bannerWidth);
    return s;
}

// Assigns the settings one by one, since assigning the whole manager would also overwrite the live
// state of `into`.
void AdsSettings::ApplyTo(ManagerAds& into) const {
    const ManagerAds& m = manager;
    into.bannerType = m.bannerType;
    into.ID_BANNER = m.ID_BANNER;
    into.ID_FULL = m.ID_FULL;
    into.ID_REWARD = m.ID_REWARD;
    into.ID_MORE = m.ID_MORE;
    into.isStartBanner = m.isStartBanner;
    into.isUsingTestAds = m.isUsingTestAds;
    into.isAutoShowBannerAfterCloseAds = m.isAutoShowBannerAfterCloseAds;
    into.timeToAutoShow = m.timeToAutoShow;
    into.timeToReshowFull = m.timeToReshowFull;
    into.forChildren = m.forChildren;
    into.underAgeOfConsent = m.underAgeOfConsent;
    into.maxAdContent = m.maxAdContent;
    into.maxRetryCount = m.maxRetryCount;
    into.testBannerId = m.testBannerId;
    into.testInterstitialId = m.testInterstitialId;
    into.testRewardedId = m.testRewardedId;
    into.storeDetailsUrl = m.storeDetailsUrl;
    into.storeDeveloperUrl = m.storeDeveloperUrl;
    into.packageId = m.packageId;
    into.consentAdapters = m.consentAdapters;
}

// The network reads these in its Update, so a change also affects a card already on screen; a new
// load delay counts for loads requested after the next Update.
void AdsSettings::ApplyTo(LocalAds::Network& network) const {
    network.rewardedSeconds = rewardedSeconds;
    network.interstitialCloseAfter = interstitialCloseAfter;
    network.loadSeconds = loadSeconds;
}
