// libFuzzer target: the liquid's scene settings (scene.json) and the ad settings (ads.json). A
// file the game cannot run with is refused with an error naming it; whatever is taken holds
// values the liquid and the ad manager can run with.
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "game/ads/ads_settings.h"
#include "game/simulation/liquid/liquid_settings.h"

namespace {

bool Finite(float f) {
    return std::isfinite(f);
}

void CheckLiquid(const LiquidSettings& s) {
    if (s.storeSize < 1 || s.storeSize > 20000 || s.fieldStep < 1 || s.physicsLayer < 0 ||
        s.physicsLayer > 31)
        std::abort();
    for (float f : {s.radius, s.bodyScale, s.density, s.size, s.depthRangeOfScreen})
        if (!Finite(f) || f <= 0) std::abort();
    for (float f :
         {s.friction, s.restitution, s.linearDamping, s.delayBetweenParticles, s.initSpeed.x,
          s.initSpeed.y, s.stretchPerSpeed, s.maxStretch, s.metaball.reach, s.metaball.threshold,
          s.metaball.opacity, s.flow.reach, s.flow.stiffness, s.flow.viscosity, s.flow.levelling})
        if (!Finite(f)) std::abort();
}

void CheckAds(const AdsSettings& s) {
    for (float f : {s.manager.timeToAutoShow, s.manager.timeToReshowFull, s.rewardedSeconds,
                    s.interstitialCloseAfter, s.loadSeconds, s.bannerHeight, s.bannerWidth})
        if (!Finite(f) || f < 0) std::abort();
    if (s.manager.maxRetryCount < 0 || s.manager.maxRetryCount > 1000) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        CheckLiquid(ParseLiquidSettings(text));
    } catch (const nlohmann::json::exception&) {
    } catch (const std::runtime_error&) {
    }
    try {
        CheckAds(ParseAdsSettings(text, "ads.json"));
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind("ads.json: ", 0) != 0) std::abort();  // names the file
    }
    return 0;
}
