/*
 * Turns raw pointer and key events into per-frame state: what is held, what changed, and the
 * events in order. The feeding methods pack each event into a Queued record for Feed, which
 * applies it at once between frames or parks it while a frame runs. EndFrame clears the edges and
 * then applies the parked records, so each BeginFrame needs its EndFrame or input stays parked.
 * The queries read this state and lowercase key names just as the feeding side does.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/engine.h"
#include "engine/input/accelerometer.h"

namespace engine::input {

namespace {

std::string Canonical(const std::string& name) {
    std::string out = name;
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char for bytes above 127.
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// Arrow-key tilt on desktop, in g.
constexpr float kKeyTilt = 0.5f;

}  // namespace

Input::Input(Engine& engine)
    : engine_(engine), haptics_(std::make_unique<LogHaptics>(engine.log())) {}

// Defined here because unique_ptr needs the complete Accelerometer type to delete it.
Input::~Input() = default;

void Input::PointerDown(int id, float x, float y) {
    Feed({Kind::PointerDown, id, {x, y}, {}});
}
void Input::PointerMove(int id, float x, float y) {
    Feed({Kind::PointerMove, id, {x, y}, {}});
}
void Input::PointerUp(int id, float x, float y) {
    Feed({Kind::PointerUp, id, {x, y}, {}});
}
void Input::KeyDown(const std::string& name) {
    Feed({Kind::KeyDown, 0, {}, Canonical(name)});
}
void Input::KeyUp(const std::string& name) {
    Feed({Kind::KeyUp, 0, {}, Canonical(name)});
}

void Input::Feed(Queued q) {
    if (inFrame_)
        pending_.push_back(std::move(q));
    else
        Apply(q);
}

void Input::Apply(const Queued& q) {
    switch (q.kind) {
        case Kind::PointerDown: {
            Pointer& p = pointers_[q.id];
            // A down without the up of the last press (focus games, lost events): close it first.
            if (p.held) Apply({Kind::PointerUp, q.id, p.position, {}});
            // After a forced close, upEdge and downEdge are both set in the same frame, and
            // events_ holds the Up before the Down.
            p.held = true;
            p.downEdge = true;
            p.position = q.position;
            p.overUi = false;  // the UI decides when it routes this press
            events_.push_back({PointerPhase::Down, q.id, q.position});
            break;
        }
        case Kind::PointerMove: {
            Pointer& p = pointers_[q.id];
            // A move to the same spot sets no flag and adds no event. Moves without a press do
            // count, so mousePosition follows a hovering mouse.
            if (p.position == q.position) break;
            p.position = q.position;
            p.moved = true;
            events_.push_back({PointerPhase::Move, q.id, q.position});
            break;
        }
        case Kind::PointerUp: {
            Pointer& p = pointers_[q.id];
            if (!p.held) break;  // an up without a down carries nothing
            p.held = false;
            p.upEdge = true;
            p.position = q.position;
            events_.push_back({PointerPhase::Up, q.id, q.position});
            break;
        }
        case Kind::KeyDown:
            // A key already held inserts nothing, so key repeat gives one down edge; likewise, an
            // up for a key not held gives none.
            if (held_.insert(q.key).second) downs_.insert(q.key);
            break;
        case Kind::KeyUp:
            if (held_.erase(q.key)) ups_.insert(q.key);
            break;
    }
}

void Input::ReleaseAll() {
    for (auto& [id, p] : pointers_)
        if (p.held) PointerUp(id, p.position.x, p.position.y);
    // Copied first, because KeyUp can erase from held_ while the loop runs.
    std::vector<std::string> keys(held_.begin(), held_.end());
    for (auto& k : keys) KeyUp(k);
    // A finger still on the glass is unknown from here on: FingerPointer returns -1 for it until
    // it is passed with begin again.
    fingers_.clear();
}

void Input::SetAcceleration(Vec3 g) {
    // A glitching sensor or a script may send anything; physics must only ever see a reading a
    // real device could give.
    auto sane = [](float v) {
        // Finiteness is tested first because std::clamp cannot bring a NaN into range. A reading
        // of 40 becomes 16, and an infinity becomes 0.
        return std::isfinite(v) ? std::clamp(v, -kMaxAcceleration, kMaxAcceleration) : 0.0f;
    };
    explicitAcceleration_ = true;
    acceleration_ = {sane(g.x), sane(g.y), sane(g.z)};
}

void Input::ResetAcceleration() {
    explicitAcceleration_ = false;
    acceleration_ = {};
}

void Input::BeginFrame() {
    inFrame_ = true;
}

void Input::EndFrame() {
    inFrame_ = false;
    events_.clear();
    downs_.clear();
    ups_.clear();
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        Pointer& p = it->second;
        p.downEdge = p.upEdge = p.moved = false;
        // Lifted touches are forgotten; pointer 0 keeps its position as the mouse position.
        if (!p.held && it->first != 0)
            it = pointers_.erase(it);
        else
            ++it;
    }
    // What came in during the frame becomes the next frame's input, in order.
    std::vector<Queued> waiting;
    // The swap empties pending_, so each record is applied once. This must follow the clearing
    // above, or the new edges would be wiped before a frame saw them.
    waiting.swap(pending_);
    for (auto& q : waiting) Apply(q);
}

bool Input::GetKey(const std::string& name) const {
    return held_.count(Canonical(name)) > 0;
}
bool Input::GetKeyDown(const std::string& name) const {
    return downs_.count(Canonical(name)) > 0;
}
bool Input::GetKeyUp(const std::string& name) const {
    return ups_.count(Canonical(name)) > 0;
}
bool Input::GetDebugKeyDown(const std::string& name) const {
    return engine_.config().debug && GetKeyDown(name);
}
bool Input::GetDebugKeyUp(const std::string& name) const {
    return engine_.config().debug && GetKeyUp(name);
}

const Input::Pointer* Input::Find(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool Input::GetMouseButton(int button) const {
    const Pointer* p = button == 0 ? Find(0) : nullptr;
    return p && p->held;
}
bool Input::GetMouseButtonDown(int button) const {
    const Pointer* p = button == 0 ? Find(0) : nullptr;
    return p && p->downEdge;
}
bool Input::GetMouseButtonUp(int button) const {
    const Pointer* p = button == 0 ? Find(0) : nullptr;
    return p && p->upEdge;
}

Vec2 Input::mousePosition() const {
    const Pointer* p = Find(0);
    return p ? p->position : Vec2{};
}

std::vector<Touch> Input::touches() const {
    std::vector<Touch> out;
    for (auto& [id, p] : pointers_) {
        // Skips a hovering mouse, which has an entry without being held; upEdge keeps a lifted
        // touch listed until EndFrame.
        if (!p.held && !p.upEdge) continue;
        // Ended is tested first, so a tap that goes down and up between two frames shows once, as
        // Ended, and never as Began.
        TouchPhase phase = p.upEdge     ? TouchPhase::Ended
                           : p.downEdge ? TouchPhase::Began
                           : p.moved    ? TouchPhase::Moved
                                        : TouchPhase::Stationary;
        out.push_back({id, p.position, phase});
    }
    return out;
}

Touch Input::GetTouch(int index) const {
    auto all = touches();
    // The default Touch reads as finger 0, Stationary, so check touchCount before trusting the
    // result.
    if (index < 0 || index >= static_cast<int>(all.size())) return {};
    return all[index];
}

Vec3 Input::acceleration() const {
    if (explicitAcceleration_) return acceleration_;
    // Holding both arrows cancels out: 0.5 - 0.5 = 0.
    float x = (GetKey("Right") ? kKeyTilt : 0.0f) - (GetKey("Left") ? kKeyTilt : 0.0f);
    return {x, 0, 0};
}

bool Input::pointerOverUi(int id) const {
    const Pointer* p = Find(id);
    return p && p->overUi;
}

void Input::SetPointerOverUi(int id, bool over) {
    auto it = pointers_.find(id);
    // An id without an entry is ignored, not inserted. Apply resets the flag on each press, so the
    // UI must set it after the press is applied.
    if (it != pointers_.end()) it->second.overUi = over;
}

bool Input::IsKnownKey(const std::string& name) {
    return !name.empty() && SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

void Input::Vibrate() {
    haptics_->Vibrate();
}

void Input::SetHaptics(std::unique_ptr<Haptics> haptics) {
    if (haptics) haptics_ = std::move(haptics);
}

void Input::OpenSdlDevices() {
    SetHaptics(OpenSdlHaptics(engine_.log()));
    accelerometer_ = Accelerometer::Open(engine_.log());
}

// Keeps one pointer id per finger from begin to release. With fingers on 0 and 1, lifting the
// first frees 0; the next finger gets 0 while the other keeps 1.
int Input::FingerPointer(long long fingerId, bool begin, bool release) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end()) {
        if (!begin) return -1;
        int id = 0;
        auto taken = [&](int candidate) {
            // The held test avoids a pointer pressed by other means, such as the mouse. The
            // fingers_ test covers ids already given out whose down is still parked in pending_.
            if (const Pointer* p = Find(candidate); p && p->held) return true;
            for (auto& [f, used] : fingers_)
                if (used == candidate) return true;
            return false;
        };
        while (taken(id)) ++id;
        it = fingers_.emplace(fingerId, id).first;
    }
    // Read before the erase, which invalidates the iterator.
    int id = it->second;
    if (release) fingers_.erase(it);
    return id;
}

}  // namespace engine::input
