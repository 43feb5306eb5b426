/*
 * Writes a rank's type and praise into the stamp and switches its node on, restarting it if it is
 * still visible. Hiding goes through the node's ScreenPop when it has one.
 */
#include "game/results/main_result.h"

#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/screens/screen_pop.h"
#include "game/state/content_tables.h"

namespace tw = engine::tween;

void MainResult::OnShow(const RankDataItem* rank) {
    if (!rank) return;
    engine::Node& n = node();
    if (n.activeSelf()) {
        // Still stamping out from the last scan: come back at once and pop in again.
        tw::KillAll(n);
        // Off and on again, because activating a node that is already active would not enable its
        // components anew.
        n.SetActive(false);
    }
    n.SetActive(true);
    const engine::Color c = rank->type == "C" ? fail : normal;
    if (typeTxt) {
        typeTxt->SetText("Rank " + rank->type);
        typeTxt->SetColor(c);
    }
    if (infoTxt) {
        infoTxt->SetText(rank->infoTxt + "!");
        infoTxt->SetColor(c);
    }
}

void MainResult::OnHide() {
    // Without a ScreenPop there is no leaving animation, so the node goes off at once.
    if (auto* pop = node().GetComponent<ScreenPop>())
        pop->Leave();
    else
        node().SetActive(false);
}
