#include "engine/scene/fields.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace engine {
namespace {

bool expect(const DataValue& v, DataValue::Kind kind, std::string& error) {
    if (v.kind() == kind) return true;
    error = std::string("expected ") + DataValue::describe(kind) + ", got " +
            DataValue::describe(v.kind());
    return false;
}

// A JSON number as a float: finite and within the float range, checked before narrowing
// (1e308 is a finite double but no float).
bool toFloat(double n, float& out) {
    if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(n);
    return true;
}

bool readFloats(const DataValue& v, float* out, size_t count, std::string& error) {
    if (!expect(v, DataValue::Kind::Array, error)) return false;
    if (v.items().size() != count) {
        error = "expected " + std::to_string(count) + " numbers, got " +
                std::to_string(v.items().size());
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const DataValue& item = v.items()[i];
        if (!item.isNumber() || !std::isfinite(item.asNumber())) {
            error = "item " + std::to_string(i) + " is not a finite number";
            return false;
        }
        if (!toFloat(item.asNumber(), out[i])) {
            error = "item " + std::to_string(i) + " is beyond the range of a float";
            return false;
        }
    }
    return true;
}

// {"<key>": "<id>"} -> the id.
bool refId(const DataValue& v, const char* key, std::string& id, std::string& error) {
    const DataValue* idValue = v.isObject() && v.members().size() == 1 ? v.find(key) : nullptr;
    if (!idValue || !idValue->isString()) {
        error = std::string("expected a reference {\"") + key + "\": \"<id>\"}";
        return false;
    }
    id = idValue->asString();
    return true;
}

DataValue numbers(std::initializer_list<float> values) {
    std::vector<DataValue> items;
    for (float v : values) items.push_back(DataValue::number(v));
    return DataValue::array(std::move(items));
}

}  // namespace

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "Vec2";
        case FieldKind::Vec3:
            return "Vec3";
        case FieldKind::Color:
            return "Color";
        case FieldKind::Other:
            break;
    }
    return "other";
}

DataValue writeValue(bool v) {
    return DataValue::boolean(v);
}
DataValue writeValue(int v) {
    return DataValue::number(v);
}
DataValue writeValue(float v) {
    return DataValue::number(v);
}
DataValue writeValue(const std::string& v) {
    return DataValue::string(v);
}
DataValue writeValue(Vec2 v) {
    return numbers({v.x, v.y});
}
DataValue writeValue(Vec3 v) {
    return numbers({v.x, v.y, v.z});
}
DataValue writeValue(Color v) {
    return numbers({v.r, v.g, v.b, v.a});
}

bool readValue(const DataValue& v, bool& out, const LoadContext&, std::string& error) {
    if (!expect(v, DataValue::Kind::Bool, error)) return false;
    out = v.asBool();
    return true;
}

bool readValue(const DataValue& v, int& out, const LoadContext&, std::string& error) {
    if (!expect(v, DataValue::Kind::Number, error)) return false;
    double n = v.asNumber();
    if (n != std::floor(n) || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max()) {
        error = "expected a whole number in the 32-bit range";
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool readValue(const DataValue& v, float& out, const LoadContext&, std::string& error) {
    if (!expect(v, DataValue::Kind::Number, error)) return false;
    if (!std::isfinite(v.asNumber())) {
        error = "expected a finite number";
        return false;
    }
    if (!toFloat(v.asNumber(), out)) {
        error = "expected a number within the range of a float";
        return false;
    }
    return true;
}

bool readValue(const DataValue& v, std::string& out, const LoadContext&, std::string& error) {
    if (!expect(v, DataValue::Kind::String, error)) return false;
    out = v.asString();
    return true;
}

bool readValue(const DataValue& v, Vec2& out, const LoadContext&, std::string& error) {
    float f[2];
    if (!readFloats(v, f, 2, error)) return false;
    out = {f[0], f[1]};
    return true;
}

bool readValue(const DataValue& v, Vec3& out, const LoadContext&, std::string& error) {
    float f[3];
    if (!readFloats(v, f, 3, error)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool readValue(const DataValue& v, Color& out, const LoadContext&, std::string& error) {
    float f[4];
    if (!readFloats(v, f, 4, error)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool readValue(const DataValue& v, TemplateRef& out, const LoadContext& ctx, std::string& error) {
    if (v.isNull()) {
        out.reset();
        return true;
    }
    std::string id;
    if (!refId(v, "template", id, error)) return false;
    out = ctx.entityTemplate(id);
    if (!out) {
        error = "no template with id \"" + id + "\"";
        return false;
    }
    return true;
}

bool readValue(const DataValue& v, Ref<Entity>& out, const LoadContext& ctx, std::string& error) {
    if (v.isNull()) {
        out = Ref<Entity>();
        return true;
    }
    std::string id;
    if (!refId(v, "entity", id, error)) return false;
    Entity* e = ctx.entity(id);
    if (!e) {
        error = "no entity with id \"" + id + "\"";
        return false;
    }
    out = Ref<Entity>(e);
    return true;
}

bool readValue(const DataValue& v, std::vector<bool>& out, const LoadContext& ctx,
               std::string& error) {
    if (!expect(v, DataValue::Kind::Array, error)) return false;
    std::vector<bool> items;
    for (size_t i = 0; i < v.items().size(); ++i) {
        bool b = false;
        if (!readValue(v.items()[i], b, ctx, error)) {
            error = "item " + std::to_string(i) + ": " + error;
            return false;
        }
        items.push_back(b);
    }
    out = std::move(items);
    return true;
}

Component* readComponentRef(const DataValue& v, const LoadContext& ctx, std::string& error,
                            const std::function<Component*(Entity&)>& onEntity) {
    std::string id;
    if (v.isObject() && v.find("entity")) {
        if (!refId(v, "entity", id, error)) return nullptr;
        Entity* e = ctx.entity(id);
        if (!e) {
            error = "no entity with id \"" + id + "\"";
            return nullptr;
        }
        Component* c = onEntity(*e);
        if (!c) error = "entity \"" + id + "\" has no component of the field's type";
        return c;
    }
    if (!refId(v, "component", id, error)) {
        error = "expected a reference {\"component\": \"<id>\"} or {\"entity\": \"<id>\"}";
        return nullptr;
    }
    Component* c = ctx.component(id);
    if (!c) error = "no component with id \"" + id + "\"";
    return c;
}

Asset* readAssetRef(const DataValue& v, const LoadContext& ctx, std::string& error) {
    std::string id;
    if (!refId(v, "asset", id, error)) return nullptr;
    Asset* a = ctx.asset(id);
    if (!a) error = "no asset with id \"" + id + "\"";
    return a;
}

}  // namespace engine
