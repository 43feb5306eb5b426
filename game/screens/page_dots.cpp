/*
 * Each LateUpdate gives the dot whose index equals the scroll view's page the `on` art and the
 * others `off`, skipping null dots.
 */
#include "game/screens/page_dots.h"

#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"

void PageDots::LateUpdate() {
    if (!scroll) return;
    const int page = scroll->page();
    for (size_t k = 0; k < dots.size(); ++k)
        if (dots[k]) dots[k]->SetSprite(static_cast<int>(k) == page ? on : off);
}

void PageDots::OnCloned(const engine::CloneMap& map) {
    scroll = map.Map(scroll);
    for (auto*& dot : dots) dot = map.Map(dot);
}
