/*
 * Draws one result row: a bar for the reached percent, a line at the target, a marker over the gap
 * between them and a delayed tick or cross. The layout functions only compute numbers in row
 * units; SetUp scales positions and widths by `unit` and applies them to the widgets. Add must run
 * before SetUp, since it finds those widgets through the child order the subclass gives.
 */
#include "game/results/check_row.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/effect_tween.h"

namespace {
// Row units: the bar is this long.
constexpr float kBarLength = 170;
// Above this fill the gap marker covers the whole bar instead of the gap.
constexpr float kNearFull = 0.97f;

// Liquid rows: the bar starts at x -86 and the line's zero sits at -88.
constexpr float kLiquidLineZero = -88;
constexpr float kLiquidBarStart = -86;
constexpr float kLiquidOverShift = 3;

// Piece rows: the bar starts at -84 and the line's zero at -71 (their bar runs 0.1 long).
constexpr float kPieceLineZero = -71;
constexpr float kPieceBarStart = -84;
constexpr float kPieceSmall = 0.1f;
constexpr float kPieceNearFullCut = 0.15f;

// A target of 50 percent lies at 85 from the zero: x -3 in a liquid row, 14 in a piece row.
float LineX(int32_t targetPercent, float zero) {
    return static_cast<float>(targetPercent) * kBarLength / 100 + zero;
}

// `overShift` moves a marker that lies right of the line (an overfilled slot) further right.
CheckRowLayout Gap(float fill, float lineX, float barStart, float targetFraction, float overShift) {
    CheckRowLayout l;
    l.fill = fill;
    l.lineX = lineX;
    // Only markerFill describes the marker here, so its width and x are not computed: a fill of
    // 0.98 against a target of 0.6 gives 0.38.
    if (fill > kNearFull) {
        l.nearFull = true;
        l.markerFill = std::fabs(fill - targetFraction);
        l.markerOverBar = true;
        return l;
    }
    // Signed distance from the bar's end to the line, negative when overfilled. A liquid at 30 of
    // 50 percent has its line at -3 and its bar end at -35, so w is 32 and the marker is centred
    // at -19. At 70 of 50, w is -36 and the centre is 15 plus the shift of 3.
    const float w = lineX - kBarLength * fill - barStart;
    l.markerOverBar = w < 0;
    l.markerWidth = std::fabs(w);
    l.markerX = lineX - w / 2 + (w < 0 ? overShift : 0);
    return l;
}
}  // namespace

CheckRowLayout LiquidRowLayout(int32_t currentPercent, int32_t targetPercent) {
    const float f = static_cast<float>(currentPercent) / 100;
    return Gap(f, LineX(targetPercent, kLiquidLineZero), kLiquidBarStart,
               static_cast<float>(targetPercent) / 100, kLiquidOverShift);
}

CheckRowLayout PieceRowLayout(int32_t currentPercent, int32_t targetPercent) {
    const float f = static_cast<float>(currentPercent) / 100;
    // Small fills are doubled and larger ones raised by 0.1; both give 0.2 at 10 percent, so the
    // bar does not jump there, and an empty slot stays at 0.
    const float shown = f < kPieceSmall ? 2 * f : f + kPieceSmall;
    CheckRowLayout l = Gap(shown, LineX(targetPercent, kPieceLineZero), kPieceBarStart,
                           static_cast<float>(targetPercent) / 100, 0);
    if (l.nearFull) l.markerFill -= kPieceNearFullCut;
    return l;
}

// A missing child or component leaves its pointer null, and SetUp then skips that part of the row.
void CheckRow::Add() {
    const ChildOrder c = Children();
    auto child = [&](int i) { return node().GetChild(i); };
    auto image = [&](int i) {
        engine::Node* n = child(i);
        return n ? n->GetComponent<engine::ui::Image>() : nullptr;
    };
    auto rect = [&](int i) {
        engine::Node* n = child(i);
        return n ? n->GetComponent<engine::ui::RectTransform>() : nullptr;
    };
    bar = image(c.bar);
    wrongPercentImg = image(c.wrongPercent);
    wrongPercent = rect(c.wrongPercent);
    line = rect(c.line);
    okImg = image(c.ok);
    failImg = image(c.fail);
}

void CheckRow::SetUp(const Item& item) {
    shown_ = item;
    if (okImg) okImg->node().SetActive(false);
    if (failImg) failImg->node().SetActive(false);
    // A check still waiting from an earlier SetUp would otherwise show its mark on the new result.
    StopRoutine(check_);
    check_ = StartRoutine(Check(item.isAccepted));

    const CheckRowLayout l = Layout(item.currentPercent, item.targetPercent);
    if (bar) bar->SetFillAmount(l.fill);
    if (line) line->SetAnchoredPosition({l.lineX * unit, line->anchoredPosition().y});
    if (!wrongPercent || !wrongPercentImg) return;
    wrongPercentImg->SetColor(l.markerOverBar ? overColor : missingColor);
    if (l.nearFull) {
        if (bar)
            if (auto* barRect = bar->node().GetComponent<engine::ui::RectTransform>())
                wrongPercent->SetAnchoredPosition(barRect->anchoredPosition());
        wrongPercentImg->SetNativeSize();
        wrongPercentImg->SetFillAmount(l.markerFill);
        return;
    }
    // Restores the full fill, which a near-full result shown earlier may have reduced.
    wrongPercentImg->SetFillAmount(1);
    wrongPercent->SetSizeDelta({l.markerWidth * unit, wrongPercent->sizeDelta().y});
    wrongPercent->SetAnchoredPosition({l.markerX * unit, wrongPercent->anchoredPosition().y});
}

// Stays false during checkDelay, as SetUp hides both marks and Check shows one only after the
// wait.
bool CheckRow::markShown() const {
    return (okImg && okImg->node().activeSelf()) || (failImg && failImg->node().activeSelf());
}

engine::Routine CheckRow::Check(bool isAccepted) {
    co_await engine::WaitSeconds{checkDelay};
    engine::ui::Image* mark = isAccepted ? okImg : failImg;
    if (!mark) co_return;
    mark->node().SetActive(true);
    if (EffectTween::Ins) EffectTween::Ins->ShowButton(mark->node());
}
