/*
 * Builds a LiquidSettings from JSON text, starting at the struct's defaults and overwriting a
 * field only when its key is present and its value passes a check. ParseLiquidSettings wraps the
 * document in a Reader, takes a nested Reader for each section and makes one typed read per key.
 * The first bad value throws with its full dotted key, so a caller gets complete settings or none.
 * LoadLiquidSettings supplies the text from the data directory and puts the file's path in front
 * of whatever the parse throws.
 */
#include "game/simulation/liquid/liquid_settings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/physics/world.h"

namespace {

using nlohmann::json;

// Every number is checked against what the liquid can run with, so a slip in scene.json is
// refused naming its key instead of showing up later as a crash or an empty glass.
struct Reader {
    // Held by reference, so the JSON value must outlive the Reader and each Reader made from it by
    // Sub.
    const json& section;
    std::string where;

    [[noreturn]] void Fail(const char* key, const std::string& want) const {
        throw std::runtime_error("\"" + Name(key) + "\" must be " + want);
    }
    // Null means "keep the default". A section that is itself absent is read as JSON null, which
    // is no object, so each lookup in it ends here too.
    const json* At(const char* key) const {
        if (!section.is_object()) return nullptr;
        auto it = section.find(key);
        return it == section.end() ? nullptr : &*it;
    }
    void Number(const char* key, float& out, float min, float max) const {
        const json* v = At(key);
        if (!v) return;
        // NaN fails both comparisons below, so the one negated test refuses a value of the wrong
        // type as well as one out of range.
        const double d = v->is_number() ? v->get<double>() : NAN;
        if (!(d >= min && d <= max)) Fail(key, "a number from " + Text(min) + " to " + Text(max));
        out = float(d);
    }
    // A number written as 2.0 is a float to the parser and is refused. The upper bound is tested
    // before the cast to int64_t: 18446744073709551615 is turned down by the first comparison,
    // where the cast would have made it -1. `max` must not be negative, since it is compared as
    // unsigned.
    void Whole(const char* key, int& out, int min, int max) const {
        const json* v = At(key);
        if (!v) return;
        // JSON's non-negative whole numbers come as unsigned, and may pass int64's range.
        const bool fits =
            v->is_number_unsigned()
                ? v->get<uint64_t>() <= uint64_t(max) && int64_t(v->get<uint64_t>()) >= min
                : v->is_number_integer() && v->get<int64_t>() >= min && v->get<int64_t>() <= max;
        if (!fits)
            Fail(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        out = int(v->get<int64_t>());
    }
    void Colour(const char* key, engine::Color& out) const {
        const json* v = At(key);
        if (!v) return;
        const std::string hex = v->is_string() ? v->get<std::string>() : "";
        // The # is optional: "#F9002D" and "F9002D" both leave six digits to check from this
        // position on.
        const size_t from = hex.starts_with('#') ? 1 : 0;
        if ((hex.size() - from != 6 && hex.size() - from != 8) ||
            hex.find_first_not_of("0123456789abcdefABCDEF", from) != std::string::npos)
            Fail(key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        out = engine::Color::FromHex(hex.c_str());
    }
    // A missing section gives a Reader over a shared null, so its keys all keep their defaults,
    // while one that is present but not an object is an error. The null is static because the
    // returned Reader refers to it after this call ends.
    Reader Sub(const char* key) const {
        static const json kNone;
        const json* v = At(key);
        if (v && !v->is_object()) Fail(key, "an object");
        return {v ? *v : kNone, Name(key)};
    }
    // Nesting builds the path one step at a time: the section "liquid", then "flow", then the key
    // "reach" gives "liquid.flow.reach".
    std::string Name(const char* key) const { return where.empty() ? key : where + "." + key; }
    // Stream formatting keeps the limits short in messages: 0.001 prints as "0.001", where
    // std::to_string would print "0.001000".
    static std::string Text(float f) {
        std::ostringstream out;
        out << f;
        return out.str();
    }
};

}  // namespace

LiquidSettings ParseLiquidSettings(const std::string& text) {
    LiquidSettings s;
    // Malformed text throws the JSON library's own exception here, which derives from
    // std::exception, so LoadLiquidSettings catches it along with the range errors.
    const json doc = json::parse(text);
    if (!doc.is_object()) throw std::runtime_error("the scene data must be an object");
    const Reader scene{doc, ""};
    const Reader liquid = scene.Sub("liquid");
    liquid.Whole("storeSize", s.storeSize, 1, 20000);
    liquid.Number("radius", s.radius, 0.001f, 10);
    liquid.Number("bodyScale", s.bodyScale, 0.01f, 10);
    liquid.Number("friction", s.friction, 0, 100);
    liquid.Number("restitution", s.restitution, 0, 1);
    liquid.Number("density", s.density, 0.001f, 1e4f);
    liquid.Number("linearDamping", s.linearDamping, 0, 1e3f);
    liquid.Number("size", s.size, 0.001f, 100);
    liquid.Number("delayBetweenParticles", s.delayBetweenParticles, 0, 60);
    liquid.Whole("physicsLayer", s.physicsLayer, 0, engine::physics::World::kLayerCount - 1);
    if (const json* v = liquid.At("initSpeed")) {
        if (!v->is_array() || v->size() != 2) liquid.Fail("initSpeed", "[x, y] in metres a second");
        // The two elements are wrapped in an object so Number can check them and report
        // "liquid.initSpeed.x" or ".y". It is a named local because the Reader below only refers
        // to it.
        const json xy{{"x", (*v)[0]}, {"y", (*v)[1]}};
        const Reader pair{xy, "liquid.initSpeed"};
        pair.Number("x", s.initSpeed.x, -1e3f, 1e3f);
        pair.Number("y", s.initSpeed.y, -1e3f, 1e3f);
    }
    const Reader colours = liquid.Sub("colors");
    colours.Colour("red", s.red);
    colours.Colour("yellow", s.yellow);
    colours.Colour("blue", s.blue);
    const Reader m = liquid.Sub("metaball");
    m.Number("reach", s.metaball.reach, 0.1f, 20);
    m.Number("threshold", s.metaball.threshold, 0, 100);
    m.Number("opacity", s.metaball.opacity, 0, 1);
    m.Number("edgeWidth", s.metaball.edgeWidth, 0, 1e3f);
    m.Number("rimWidth", s.metaball.rimWidth, 0, 1e3f);
    m.Number("rimLight", s.metaball.rimLight, 0, 1);
    m.Number("depthShade", s.metaball.depthShade, 0, 1);
    // This key and the three after it sit in the "metaball" section of the JSON but are stored in
    // LiquidSettings itself, not in its MetaballFieldDef.
    m.Number("depthRangeOfScreen", s.depthRangeOfScreen, 0.001f, 10);
    m.Whole("fieldStep", s.fieldStep, 1, 16);
    m.Number("stretchPerSpeed", s.stretchPerSpeed, 0, 100);
    m.Number("maxStretch", s.maxStretch, 1, 100);
    // supportedNeighbours has no key here and stays at its default from LiquidFlowDef.
    const Reader f = liquid.Sub("flow");
    f.Number("reach", s.flow.reach, 0.1f, 20);
    f.Number("restDensity", s.flow.restDensity, 0, 1e3f);
    f.Number("stiffness", s.flow.stiffness, 0, 1e6f);
    f.Number("maxCrowding", s.flow.maxCrowding, 0, 1e3f);
    f.Number("nearStiffness", s.flow.nearStiffness, 0, 1e6f);
    f.Number("viscosity", s.flow.viscosity, 0, 1e6f);
    f.Number("viscosityQuadratic", s.flow.viscosityQuadratic, 0, 1e6f);
    f.Number("separationViscosity", s.flow.separationViscosity, 0, 1e6f);
    f.Number("maxNudge", s.flow.maxNudge, 0, 1e3f);
    f.Number("restNudge", s.flow.restNudge, 0, 1e3f);
    f.Number("wakeNudge", s.flow.wakeNudge, 0, 1e3f);
    f.Number("levelling", s.flow.levelling, 0, 1e3f);
    f.Number("levelSlack", s.flow.levelSlack, 0, 1e3f);
    f.Number("settle", s.flow.settle, 0, 1e3f);
    f.Number("restSpeed", s.flow.restSpeed, 0, 1e3f);
    f.Number("restSpeedEach", s.flow.restSpeedEach, 0, 1e3f);
    f.Number("restTime", s.flow.restTime, 0, 1e3f);
    f.Number("restSpread", s.flow.restSpread, 0, 1e3f);
    const Reader sorting = scene.Sub("sorting");
    sorting.Whole("liquid", s.sortLiquid, -32768, 32767);
    sorting.Whole("pieces", s.sortPieces, -32768, 32767);
    sorting.Whole("cupFront", s.sortCupFront, -32768, 32767);
    return s;
}

LiquidSettings LoadLiquidSettings(const std::string& dataDir) {
    const std::string path = dataDir + "/scene.json";
    std::ifstream in(path);
    // A file that cannot be opened gives the defaults. An empty one does open, and then fails in
    // the parse.
    if (!in) return LiquidSettings{};
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ParseLiquidSettings(text.str());
    } catch (const std::exception& e) {
        // Any failure leaves as one exception type, reading for example: scene.json:
        // "liquid.radius" must be a number from 0.001 to 10, with the directory in front.
        throw std::runtime_error(path + ": " + e.what());
    }
}
