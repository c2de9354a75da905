#include "engine/render/material.h"

#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct PropertyTable {
    std::vector<std::string> names;
    std::unordered_map<std::string, int> ids;
};

// Built on first use, so identifiers taken during static initialisation are safe. One table for
// the process, as such identifiers are kept for good: a name stands for the same identifier in
// every scene and game session, and only the lookups, never the numbers, reach play.
PropertyTable& properties() {
    static PropertyTable table;
    return table;
}

}  // namespace

Status readValue(const DataValue& v, ColorProperties& out, const LoadContext& ctx) {
    if (!v.isObject()) {
        return Status::failure(std::string("expected an object of colours by name, got ") +
                               DataValue::describe(v.kind()));
    }
    ColorProperties colors;
    for (const auto& [name, value] : v.members())
        if (Status s = readValue(value, colors[name], ctx); !s)
            return Status::failure("\"" + name + "\": " + s.message());
    out = std::move(colors);
    return Status::success();
}

int Material::propertyToId(std::string_view name) {
    PropertyTable& t = properties();
    const std::string key(name);
    auto it = t.ids.find(key);
    if (it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.push_back(key);
    t.ids.emplace(key, id);
    return id;
}

const std::string& Material::propertyName(int id) {
    static const std::string none;
    const PropertyTable& t = properties();
    return id >= 0 && static_cast<size_t>(id) < t.names.size() ? t.names[static_cast<size_t>(id)]
                                                               : none;
}

bool Material::setColor(int propertyId, Color color) {
    const std::string& name = propertyName(propertyId);
    if (name.empty()) return false;
    setColor(name, color);
    return true;
}

Color Material::getColor(const std::string& name, Color fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

Color Material::getColor(int propertyId, Color fallback) const {
    return getColor(propertyName(propertyId), fallback);
}

void Material::declareFields(Fields<Material>& f) {
    f.add("shader", &Material::shader).add("texture", &Material::texture);
    f.add<ColorProperties>("colors", [](Material& m, const ColorProperties& colors) {
        m.colors_ = colors;
        return Status::success();
    });
}

}  // namespace engine
