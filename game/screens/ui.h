#pragma once
#include "engine/scene/component.h"

class UIGamePlay;
class UIPopup;
class ScreenPoint;
class Shield;

/// The root of the interface: every screen reaches the others through `UI::Ins`.
class UI : public engine::Behaviour<UI> {
public:
    static UI* Ins;

    UIGamePlay* gamePlay = nullptr;
    UIPopup* popup = nullptr;
    ScreenPoint* screenPoint = nullptr;
    /// Full-screen cover shown while a result screen leads on to the next level.
    Shield* shield = nullptr;

    UI() = default;
    UI(const UI&) = default;
    ~UI() override;
    void Awake() override;
};
