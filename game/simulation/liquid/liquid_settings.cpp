#include "game/simulation/liquid/liquid_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace {

using nlohmann::json;

template <class T>
void Read(const json& section, const char* key, T& out) {
    if (section.is_object() && section.contains(key)) out = section.at(key).get<T>();
}

void ReadColor(const json& section, const char* key, engine::Color& out) {
    if (section.is_object() && section.contains(key))
        out = engine::Color::FromHex(section.at(key).get<std::string>().c_str());
}

}  // namespace

LiquidSettings ParseLiquidSettings(const std::string& text) {
    LiquidSettings s;
    const json doc = json::parse(text);
    const json empty = json::object();
    const json& liquid = doc.contains("liquid") ? doc.at("liquid") : empty;
    Read(liquid, "storeSize", s.storeSize);
    Read(liquid, "radius", s.radius);
    Read(liquid, "bodyScale", s.bodyScale);
    Read(liquid, "friction", s.friction);
    Read(liquid, "restitution", s.restitution);
    Read(liquid, "density", s.density);
    Read(liquid, "linearDamping", s.linearDamping);
    Read(liquid, "size", s.size);
    Read(liquid, "delayBetweenParticles", s.delayBetweenParticles);
    Read(liquid, "physicsLayer", s.physicsLayer);
    if (liquid.contains("initSpeed")) {
        const json& v = liquid.at("initSpeed");
        s.initSpeed = {v.at(0).get<float>(), v.at(1).get<float>()};
    }
    if (liquid.contains("colors")) {
        const json& c = liquid.at("colors");
        ReadColor(c, "red", s.red);
        ReadColor(c, "yellow", s.yellow);
        ReadColor(c, "blue", s.blue);
    }
    if (liquid.contains("metaball")) {
        const json& m = liquid.at("metaball");
        Read(m, "reach", s.metaball.reach);
        Read(m, "threshold", s.metaball.threshold);
        Read(m, "opacity", s.metaball.opacity);
        Read(m, "edgeWidth", s.metaball.edgeWidth);
        Read(m, "rimWidth", s.metaball.rimWidth);
        Read(m, "rimLight", s.metaball.rimLight);
        Read(m, "depthShade", s.metaball.depthShade);
        Read(m, "depthRangeOfScreen", s.depthRangeOfScreen);
        Read(m, "fieldStep", s.fieldStep);
        Read(m, "stretchPerSpeed", s.stretchPerSpeed);
        Read(m, "maxStretch", s.maxStretch);
    }
    if (liquid.contains("flow")) {
        const json& f = liquid.at("flow");
        Read(f, "reach", s.flow.reach);
        Read(f, "restDensity", s.flow.restDensity);
        Read(f, "stiffness", s.flow.stiffness);
        Read(f, "nearStiffness", s.flow.nearStiffness);
        Read(f, "viscosity", s.flow.viscosity);
        Read(f, "viscosityQuadratic", s.flow.viscosityQuadratic);
        Read(f, "separationViscosity", s.flow.separationViscosity);
        Read(f, "maxNudge", s.flow.maxNudge);
        Read(f, "restNudge", s.flow.restNudge);
        Read(f, "levelling", s.flow.levelling);
        Read(f, "levelSlack", s.flow.levelSlack);
    }
    const json& sorting = doc.contains("sorting") ? doc.at("sorting") : empty;
    Read(sorting, "liquid", s.sortLiquid);
    Read(sorting, "pieces", s.sortPieces);
    Read(sorting, "cupFront", s.sortCupFront);
    return s;
}

LiquidSettings LoadLiquidSettings(const std::string& dataDir) {
    const std::string path = dataDir + "/scene.json";
    std::ifstream in(path);
    if (!in) return LiquidSettings{};
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ParseLiquidSettings(text.str());
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}
