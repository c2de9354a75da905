#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace engine {

// Colour properties by name, as scene files write them: {"_BaseColor": [r, g, b, a], ...}.
using ColorProperties = std::map<std::string, Color>;
Status readValue(const DataValue& v, ColorProperties& out, const LoadContext& ctx);

// A material shared by every renderer that uses it: changing a colour changes them all.
// Colour properties are named ("_BaseColor") or reached by the identifier propertyToId() gives
// for the name, which stays the same for the whole run.
class Material : public Asset {
public:
    static constexpr const char* kBaseColor = "_BaseColor";
    // Surfaces the renderer draws as patterns in world space (`shader`), with their colours:
    // "Tiles", floor tiles of 2 m, every other one mixed towards _PatternColor by its alpha and
    // edged in _LineColor; "Grass", the base colour broken by patches of _PatternColor.
    static constexpr const char* kTilesShader = "Tiles";
    static constexpr const char* kGrassShader = "Grass";
    static constexpr const char* kPatternColor = "_PatternColor";
    static constexpr const char* kLineColor = "_LineColor";

    std::string shader;   // the renderer's program; empty for its default
    std::string texture;  // main texture's name; empty for none

    static int propertyToId(std::string_view name);
    // The name behind an identifier; empty for one propertyToId never gave.
    static const std::string& propertyName(int id);

    void setColor(const std::string& name, Color color) { colors_[name] = color; }
    // False (and nothing set) for an identifier propertyToId never gave.
    bool setColor(int propertyId, Color color);
    // `fallback` when the material has no such colour.
    Color getColor(const std::string& name, Color fallback = Color{}) const;
    Color getColor(int propertyId, Color fallback = Color{}) const;
    bool hasColor(const std::string& name) const { return colors_.count(name) > 0; }
    const ColorProperties& colors() const { return colors_; }

    static void declareFields(Fields<Material>& f);

private:
    ColorProperties colors_;
};

}  // namespace engine
