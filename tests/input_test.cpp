/*
 * Checks how raw events become the key, pointer, touch, tilt and vibration state that game code
 * reads. The tests feed Input directly or through FeedSdlEvent, then read it back inside a frame
 * or between frames. A press or release edge lasts one frame while held state lasts until the
 * release, so the order of feeding, reading and running a frame decides what each check sees.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/engine.h"
#include "engine/input/sdl_events.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

using namespace engine;
using engine::input::Input;
using engine::input::TouchPhase;

namespace {

// Config is static because it runs before the members exist, and the destructor calls it again for
// the same folder name. The process id keeps test processes running side by side out of each
// other's data. `engine` must stay declared before `in`, which is bound to it.
struct InputFixture : ::testing::Test {
    static EngineConfig Config() {
        EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.width = 540;
        c.height = 960;
        c.dataDir = ::testing::TempDir() + "mixcup_input_" + std::to_string(::getpid());
        return c;
    }
    Engine engine{Config()};
    Input& in = engine.input();
    ~InputFixture() override { std::filesystem::remove_all(Config().dataDir); }
    void Frame() { engine.RunFrame(1.0f / 60); }
};

struct CountingHaptics : input::Haptics {
    // The count lives in the test, since the object itself is handed over to Input; it must
    // outlive that Input's use of it.
    int* calls;
    explicit CountingHaptics(int* c) : calls(c) {}
    void Vibrate() override { ++*calls; }
};

// Presses a key from inside Update, as a debug tool or a scripted step might.
struct KeyPresser : Behaviour<KeyPresser> {
    // Limits the press to the first Update, so later frames feed nothing new. The test also reads
    // it to be sure that Update ran.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        engine().input().KeyDown("Q");
    }
};

}  // namespace

TEST_F(InputFixture, KeyAndPointerEdgesLastOneFrame) {
    // Each frame: what the platform feeds before it, then what the frame sees.
    struct Step {
        const char* feed;
        bool key, keyDown, keyUp, button, buttonDown, buttonUp;
    };
    // Edges and held state are separate: in the "down" row both are true, and in the empty row
    // after it only the held state stays. A press and release before the same frame give both
    // edges with nothing held.
    const Step steps[] = {
        {"down", true, true, false, true, true, false},
        {"", true, false, false, true, false, false},
        {"up", false, false, true, false, false, true},
        {"", false, false, false, false, false, false},
        {"down+up", false, true, true, false, true, true},  // both within one frame
        {"", false, false, false, false, false, false},
    };
    for (const Step& s : steps) {
        std::string feed = s.feed;
        if (feed == "down" || feed == "down+up") {
            in.KeyDown("L");
            in.PointerDown(0, 10, 20);
        }
        if (feed == "up" || feed == "down+up") {
            in.KeyUp("l");  // names compare without case
            in.PointerUp(0, 30, 40);
        }
        // The frame is opened and closed by hand so that the checks run inside it, where an Update
        // would read the input. EndFrame then drops the edges before the next row.
        engine.input().BeginFrame();
        SCOPED_TRACE(std::string("after feeding '") + s.feed + "'");
        EXPECT_EQ(in.GetKey("L"), s.key);
        EXPECT_EQ(in.GetKeyDown("L"), s.keyDown);
        EXPECT_EQ(in.GetKeyUp("L"), s.keyUp);
        EXPECT_EQ(in.GetMouseButton(0), s.button);
        EXPECT_EQ(in.GetMouseButtonDown(0), s.buttonDown);
        EXPECT_EQ(in.GetMouseButtonUp(0), s.buttonUp);
        EXPECT_FALSE(in.GetKeyDown("Q"));
        in.EndFrame();
    }
    // The position of the last release stays after the pointer is gone.
    EXPECT_EQ(in.mousePosition(), Vec2(30, 40));
}

TEST_F(InputFixture, EventsFedDuringAFrameArriveInTheNext) {
    auto* presser = engine.scene().CreateNode("presser").AddComponent<KeyPresser>();
    Frame();
    ASSERT_TRUE(presser->done);
    EXPECT_TRUE(in.GetKeyDown("Q"));  // kept past the EndFrame of the frame that fed it
    in.BeginFrame();
    in.PointerDown(0, 5, 5);  // mid-frame: not yet visible
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    // The press held back during the frame is delivered here, and its edge then lasts through the
    // next whole frame.
    in.EndFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    Frame();
    EXPECT_FALSE(in.GetKeyDown("Q"));
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    // Q was never released, so it is still held although its edge has passed.
    EXPECT_TRUE(in.GetKey("Q"));
}

TEST_F(InputFixture, TouchesReportTheirPhases) {
    in.PointerDown(0, 1, 1);
    in.PointerDown(1, 2, 2);
    // Events fed between frames can be read at once, with no BeginFrame needed.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    Frame();
    in.PointerMove(1, 3, 3);
    in.PointerUp(0, 1, 1);
    // A lifted finger stays in the list as Ended until the frame is over, so finger 1 is still at
    // index 1.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    // GetTouch takes an index, not a finger id: with finger 0 gone, finger 1 has moved down to
    // index 0.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputFixture, ArrowKeysTiltUntilARealReadingArrives) {
    EXPECT_EQ(in.acceleration(), Vec3(0, 0, 0));
    in.KeyDown("Left");
    EXPECT_FLOAT_EQ(in.acceleration().x, -0.5f);
    in.KeyDown("Right");
    // Left gives -0.5 and Right 0.5, so holding both adds up to 0.
    EXPECT_FLOAT_EQ(in.acceleration().x, 0);
    in.KeyUp("Left");
    EXPECT_FLOAT_EQ(in.acceleration().x, 0.5f);
    in.SetAcceleration({0.2f, -0.9f, 0.1f});
    EXPECT_EQ(in.acceleration(), Vec3(0.2f, -0.9f, 0.1f));  // the keys no longer count
    in.ResetAcceleration();
    // Right has been held all along, so its 0.5 comes back once the reading is dropped.
    EXPECT_FLOAT_EQ(in.acceleration().x, 0.5f);
}

TEST_F(InputFixture, AccelerationIsKeptToWhatADeviceCanReport) {
    const float inf = std::numeric_limits<float>::infinity();
    // Each component is handled on its own: huge finite values are cut to the limit with their
    // sign kept, and NaN becomes 0.
    in.SetAcceleration({1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(in.acceleration(), Vec3(Input::kMaxAcceleration, -Input::kMaxAcceleration, 0));
    // Infinity becomes 0 and is not cut to the limit as 1e30 is; the finite 1 beside it is kept.
    in.SetAcceleration({-inf, inf, 1});
    EXPECT_EQ(in.acceleration(), Vec3(0, 0, 1)) << "a reading that is no number means nothing";
    in.SetAcceleration({-3.5f, 0.25f, 0});
    EXPECT_EQ(in.acceleration(), Vec3(-3.5f, 0.25f, 0));
}

TEST_F(InputFixture, VibrateGoesThroughTheHaptics) {
    in.Vibrate();  // the default writes a log line
    EXPECT_NE(engine.log().lastLine().find("vibrate"), std::string::npos);
    int calls = 0;
    in.SetHaptics(std::make_unique<CountingHaptics>(&calls));
    in.Vibrate();
    in.Vibrate();
    // The first Vibrate went to the default haptics, so only the two after the swap count.
    EXPECT_EQ(calls, 2);
}

TEST_F(InputFixture, SdlEventsBecomePointersKeysAndReleases) {
    // Zeroed, so `which` is not SDL_TOUCH_MOUSEID and the press counts as a real mouse.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    EXPECT_TRUE(input::FeedSdlEvent(in, e));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), Vec2(100, 200));

    // The mouse events SDL makes up from touches are skipped: the finger events come too.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;
    input::FeedSdlEvent(in, e);
    EXPECT_TRUE(in.GetMouseButton(0));

    // A finger while the mouse holds pointer 0 takes pointer 1; positions are window fractions.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    // On the 540x960 window these fractions land at 0.5 * 540 = 270 and 0.25 * 960 = 240.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    input::FeedSdlEvent(in, f);
    ASSERT_EQ(in.touchCount(), 2);
    // This is the pointer number Input was given, not SDL's own finger id of 77.
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    EXPECT_EQ(in.GetTouch(1).position, Vec2(270, 240));

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_q;
    input::FeedSdlEvent(in, k);
    EXPECT_TRUE(in.GetKeyDown("Q"));
    // Ends the edge of the first press; without this frame the check after the repeat would still
    // see it.
    Frame();
    k.key.repeat = 1;  // auto-repeat is no new press
    input::FeedSdlEvent(in, k);
    EXPECT_FALSE(in.GetKeyDown("Q"));

    // Losing focus lets go of everything held.
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input::FeedSdlEvent(in, w);
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_TRUE(in.GetKeyUp("Q"));
    EXPECT_EQ(in.touchCount(), 2);  // both as Ended this frame
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
    // The finger's id is free again: the next finger is the primary pointer.
    f.tfinger.fingerId = 78;
    input::FeedSdlEvent(in, f);
    EXPECT_TRUE(in.GetMouseButtonDown(0));

    EXPECT_TRUE(Input::IsKnownKey("Escape"));
    EXPECT_FALSE(Input::IsKnownKey("NoSuchKey"));
}
