/*
 * Checks the conversion of clips between JSON and Clip in both directions. A good clip is parsed,
 * sampled and written back, and a table of broken ones must each fail with a message that points
 * at the fault. A parse result tests true when it holds a clip and false when it carries an error
 * text, so a clip is dereferenced only after its result is asserted. Every input is well-formed
 * JSON, so a failure comes from the clip rules and not from json::parse.
 */
#include "engine/clips/clip_json.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using clips::Clip;
using nlohmann::json;

TEST(ClipJson, ReadsTheSceneDataFormAndWritesItBack) {
    const json j = json::parse(R"({
        "name": "GobCheck", "length": 1.2,
        "tracks": [
          {"path": "Lid", "property": "position",
           "keys": [{"t": 0, "v": [0, 4]}, {"t": 0.4, "v": [0, 2, 0], "ease": "OutQuad"}]},
          {"path": "Lid", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.2, "v": 1}]},
          {"property": "scale", "relative": true, "keys": [{"t": 0, "v": 1}, {"t": 1, "v": [2, 3]}]}
        ],
        "events": [{"t": 0.5, "name": "ChangeGravity"}, {"t": 0.4, "name": "CloseLid"}]
    })");
    clips::ClipParse parsed = clips::ClipFromJson(j);
    ASSERT_TRUE(parsed) << parsed.error;
    const Clip& clip = *parsed.clip;
    EXPECT_EQ(clip.name(), "GobCheck");
    EXPECT_FLOAT_EQ(clip.length(), 1.2f);
    // The input has no "loop", so this holds the default.
    EXPECT_FALSE(clip.loop());
    ASSERT_EQ(clip.tracks().size(), 3u);
    const auto& lid = clip.tracks()[0];
    EXPECT_EQ(lid.path(), "Lid");
    // 0.2 is halfway between the keys at 0 and 0.4. OutQuad gives 1 - (1 - 0.5)^2 = 0.75, so y
    // goes from 4 down to 2.5. The ease written on a key shapes the stretch that ends at it.
    EXPECT_NEAR(lid.Sample(0.2f).y, 4 - 2 * 0.75f, 1e-4f);  // OutQuad into the second key
    // A key without an ease is reached linearly, and a single number is read back from x.
    EXPECT_EQ(clip.tracks()[1].Sample(0.1f).x, 0.5f);
    // The key gives only [2, 3]; the third component of a scale is then 1.
    EXPECT_EQ(clip.tracks()[2].Sample(1), (Vec3{2, 3, 1}));
    EXPECT_TRUE(clip.tracks()[2].relative());
    EXPECT_FALSE(lid.relative());
    ASSERT_EQ(clip.events().size(), 2u);
    EXPECT_EQ(clip.events()[0].name, "CloseLid");  // in time order
    EXPECT_EQ(clip.events()[1].name, "ChangeGravity");

    clips::ClipParse again = clips::ClipFromJson(clips::ClipToJson(clip));
    ASSERT_TRUE(again) << again.error;
    // Written form is compared with written form, because the first writing may differ from the
    // input, for instance in the order of the events.
    EXPECT_EQ(clips::ClipToJson(*again.clip), clips::ClipToJson(clip));
}

TEST(ClipJson, BadDataNamesWhereItIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error is a fragment looked for anywhere in the message. Tracks, keys and events are
    // counted from 0, so "key 1" is the second key.
    const Case cases[] = {
        {R"([])", "not an object"},
        {R"({"tracks": []})", "no \"name\""},
        {R"({"name": "C", "tracks": [{"property": "colour", "keys": [{"t": 0, "v": 1}]}]})",
         "track 0: unknown property \"colour\""},
        {R"({"name": "C", "tracks": [{"property": "alpha"}]})", "track 0: has no \"keys\""},
        {R"({"name": "C", "tracks": [{"property": "alpha", "keys": [{"t": -1, "v": 1}]}]})",
         "key 0: negative time"},
        {R"({"name": "C", "tracks": [{"property": "position", "keys": [{"t": 0, "v": 1}]}]})",
         "key 0: position needs [x, y]"},
        {R"({"name": "C", "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": [1, 2]}]}]})",
         "key 0: needs a number"},
        {R"({"name": "C", "tracks": [{"property": "alpha",
             "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0, "ease": "Wobbly"}]}]})",
         "key 1: unknown ease \"Wobbly\""},
        {R"({"name": "C", "events": [{"t": 0.2}]})", "event 0: needs"},
        {R"({"name": "C", "loop": 1})", "\"loop\""},
        // Beyond float range a time or value would play as infinity.
        {R"({"name": "C", "tracks": [{"property": "alpha", "keys": [{"t": 1e39, "v": 1}]}]})",
         "key 0: needs \"t\""},
        {R"({"name": "C", "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, -1e39]}]}]})",
         "key 0: needs numbers"},
        {R"({"name": "C", "length": 1e300})", "\"length\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clips::ClipParse p = clips::ClipFromJson(json::parse(c.text));
        EXPECT_FALSE(p);
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
    clips::ClipsParse list = clips::ClipsFromJson(json::parse(R"([{"name": "A"}, {"name": ""}])"));
    // A list is all or nothing: the good "A" is dropped too when the entry after it has an empty
    // name.
    EXPECT_FALSE(list);
    EXPECT_TRUE(list.clips.empty());
}
