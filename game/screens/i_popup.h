#pragma once
#include <memory>

#include "engine/scene/component.h"

/// Base of every popup. Popups open and close only through UIPopup; the base forms show and
/// hide the popup's own object, and overrides call them first before filling the popup.
class IPopup : public engine::Component {
public:
    virtual void OnShow();
    virtual void OnHide();
    std::unique_ptr<engine::Component> Clone() const override = 0;
};

/// Derive popups from this, like `engine::Behaviour<T>`, so copies clone themselves.
template <class Derived>
class PopupBehaviour : public IPopup {
public:
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};
