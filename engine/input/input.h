#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/haptics.h"

namespace engine {
class Engine;
}

namespace engine::input {

class Accelerometer;

enum class PointerPhase { Down, Move, Up };

/// One pointer event as the platform fed it, in window pixels (origin top-left, y down).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;
    Vec2 position;
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// A pointer that is down, or was released this frame.
struct Touch {
    int fingerId = 0;
    /// Window pixels.
    Vec2 position;
    TouchPhase phase = TouchPhase::Stationary;
};

/// Touch, mouse, keys, acceleration and vibration for one run.
///
/// The platform (SDL events through FeedSdlEvent, or the control channel) feeds events between
/// frames; they are visible to everything in the next frame, edges included, and the frame's
/// EndFrame clears the edges. Events fed while a frame runs (from a component, say) wait for the
/// next frame, so no edge is lost to the EndFrame of the frame it arrived in.
///
/// Pointer 0 is the mouse and the primary touch; further fingers get ids 1, 2, ...
/// Key names are SDL's key names ("L", "Q", "Left", "Escape", "Space"), compared without case.
class Input {
public:
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- Fed by the platform (window pixels) ---
    void PointerDown(int id, float x, float y);
    void PointerMove(int id, float x, float y);
    void PointerUp(int id, float x, float y);
    void KeyDown(const std::string& name);
    void KeyUp(const std::string& name);
    /// Device acceleration in g (a phone upright at rest reads about (0, -1, 0)). Once set, the
    /// arrow-key tilt is off until ResetAcceleration. Each axis is clamped to what a phone's
    /// sensor can report (±kMaxAcceleration); a non-finite axis reads 0.
    void SetAcceleration(Vec3 g);
    /// The widest range of a phone accelerometer, in g.
    static constexpr float kMaxAcceleration = 16.0f;
    /// Back to the arrow-key tilt.
    void ResetAcceleration();
    /// Lets go of every pointer and key (the window lost focus): the ups arrive as events.
    void ReleaseAll();

    // --- Frame loop ---
    /// Marks the start of the frame's work; later events wait for the next frame.
    void BeginFrame();
    /// Clears this frame's down and up edges.
    void EndFrame();

    // --- Queries ---
    bool GetKey(const std::string& name) const;
    /// The key went down this frame.
    bool GetKeyDown(const std::string& name) const;
    bool GetKeyUp(const std::string& name) const;
    /// A tester key's edges: like GetKeyDown / GetKeyUp, but only in a debug run
    /// (EngineConfig::debug), so a player's keyboard never fires them.
    bool GetDebugKeyDown(const std::string& name) const;
    bool GetDebugKeyUp(const std::string& name) const;
    /// Only button 0 (the primary pointer) exists.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// Last position of pointer 0 in window pixels.
    Vec2 mousePosition() const;
    int touchCount() const { return static_cast<int>(touches().size()); }
    Touch GetTouch(int index) const;
    std::vector<Touch> touches() const;
    /// Device acceleration in g; on desktop without a sensor, held Left gives x = -0.5 and
    /// held Right x = +0.5.
    Vec3 acceleration() const;
    /// This frame's pointer events in the order they came.
    const std::vector<PointerEvent>& pointerEvents() const { return events_; }

    /// The pointer's current (or last) press landed on a UI raycast target: world taps should
    /// ignore it. Set by the UI when it routes the press.
    bool pointerOverUi(int id = 0) const;
    void SetPointerOverUi(int id, bool over);

    /// Whether SDL knows `name` as a key name.
    static bool IsKnownKey(const std::string& name);

    // --- Vibration ---
    void Vibrate();
    void SetHaptics(std::unique_ptr<Haptics> haptics);
    Haptics& haptics() { return *haptics_; }

    // --- Devices (window mode) ---
    /// Opens the SDL rumble device and the accelerometer where they exist.
    void OpenSdlDevices();
    /// The opened accelerometer, or null.
    Accelerometer* accelerometer() { return accelerometer_.get(); }
    /// The pointer id for an SDL finger: a new finger gets the lowest free id (0 when the
    /// primary pointer is free), `release` gives the id back. -1 for an unknown finger.
    int FingerPointer(long long fingerId, bool begin, bool release);

    Engine& engine() { return engine_; }

private:
    struct Pointer {
        Vec2 position;
        bool held = false;
        bool downEdge = false;
        bool upEdge = false;
        bool moved = false;
        bool overUi = false;
    };
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    struct Queued {
        Kind kind;
        int id = 0;
        Vec2 position;
        std::string key;
    };
    void Feed(Queued q);
    void Apply(const Queued& q);
    const Pointer* Find(int id) const;

    Engine& engine_;
    bool inFrame_ = false;
    std::vector<Queued> pending_;
    std::vector<PointerEvent> events_;
    std::map<int, Pointer> pointers_;
    std::set<std::string> held_, downs_, ups_;
    bool explicitAcceleration_ = false;
    Vec3 acceleration_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<Accelerometer> accelerometer_;
    std::map<long long, int> fingers_;
};

}  // namespace engine::input
