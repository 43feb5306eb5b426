#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine::ui {
class Image;
class ScrollView;
}  // namespace engine::ui

/// A row of dots under a paged scroll view, the current page's lit.
class PageDots : public engine::Behaviour<PageDots> {
public:
    engine::ui::ScrollView* scroll = nullptr;
    /// One per page, in page order.
    std::vector<engine::ui::Image*> dots;
    /// Art names of a dot off and lit.
    std::string off, on;

    PageDots() = default;
    PageDots(const PageDots&) = default;
    void LateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;
};
