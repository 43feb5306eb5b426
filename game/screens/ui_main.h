#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class KeyHolder;
class MainResult;

/// The HUD of a level: pour buttons (with decoys, so the player has to know the recipe), the
/// check, decoration, settings and remove-ads buttons, the level label, the lid counter, the key
/// display, the rank stamp and the guide lines that reveal the target liquids after a failure.
class UIMain : public engine::Behaviour<UIMain> {
public:
    /// Fixed number of lids, the counter's denominator.
    static constexpr int kTotalLids = 50;

    /// The three liquid buttons; always shown.
    std::vector<engine::ui::Button*> waterGroup;
    /// Entry k pours measured slot 3 + k.
    std::vector<engine::ui::Button*> seedGroup;
    /// Entry k pours measured slot 9 + k.
    std::vector<engine::ui::Button*> toppingGroup;
    engine::ui::Button* check = nullptr;
    engine::ui::Button* decoration = nullptr;
    engine::ui::Button* setting = nullptr;
    /// Tester buttons; they answer only in a debug run (EngineConfig::debug).
    /// Debug: level + 3.
    engine::ui::Button* hiddenLevel = nullptr;
    /// Debug: the star level counter to 2.
    engine::ui::Button* hiddenStarLevel = nullptr;
    /// Debug: finish the star level.
    engine::ui::Button* hiddenPassStar = nullptr;
    MainResult* mainResult = nullptr;
    engine::ui::Text* coinText = nullptr;
    engine::ui::Text* totalLid = nullptr;
    engine::ui::Text* levelTxt = nullptr;
    KeyHolder* keyHolder = nullptr;
    /// Guide lines (at least three), filled along their height.
    std::vector<engine::ui::Image*> lineColors;
    /// The remove-ads button; the scene binds it to NoAds.
    engine::ui::Button* noAds = nullptr;

    UIMain() = default;
    UIMain(const UIMain&) = default;

    /// Binds check, decoration, setting and the debug buttons; lid counter; lines hidden.
    void Start() override;
    /// Outside a debug run the tester buttons are neither hit nor listed.
    void SwitchOffTesterButtons();

    /// The level label and this level's seed and topping buttons, decoys included.
    void ShowButton();
    /// Hides every seed and topping button.
    void HideAllButton();
    /// Reveals the target liquids as coloured lines; once per level.
    void SetupLineColor();
    /// Hides the lines and re-arms SetupLineColor.
    void HideAllLineColor();
    /// "07/50".
    void GetTotalLid();
    void UpdateCoins();
    /// Starts the scan, unless checking or pumping.
    void Check();
    /// Opens the decoration shop; refused while checking (allowed while pumping).
    void ShowDeCo();
    /// Opens the settings; refused while checking or pumping.
    void ShowSetting();
    void NoAds();

    /// "l 05" for level 5.
    static std::string LevelLabel(int level);
    /// "07/50" for 7 lids.
    static std::string TotalLidLabel(int lids);
    void OnCloned(const engine::CloneMap& map) override;
};
