/*
 * Converts between parsed scene-file values and the engine's field types, in both directions. A
 * reader first checks the value's kind, then its range or shape, and only then converts; a failed
 * check comes back as a Status whose text says what was wrong, with list readers adding the item's
 * index. References go through refId, which extracts the id, and then through a LoadContext
 * lookup, so their targets must already be known to the context when a field is read. The writers
 * produce the same shapes that the readers accept.
 */
#include "engine/scene/fields.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace engine {
namespace {

// Callers run this before asBool, asNumber, asString or items, so those accessors are reached only
// with a value of the matching kind.
Status expect(const DataValue& v, DataValue::Kind kind) {
    if (v.kind() == kind) return Status::success();
    return Status::failure(std::string("expected ") + DataValue::describe(kind) + ", got " +
                           DataValue::describe(v.kind()));
}

// A JSON number as a float: finite and within the float range, checked before narrowing
// (1e308 is a finite double but no float).
bool toFloat(double n, float& out) {
    // The limit is tested on the double because converting an out-of-range double to float is
    // undefined behaviour. On failure out keeps its old value.
    if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(n);
    return true;
}

// Fills out item by item, so a failure at item 2 leaves items 0 and 1 already written. Callers
// therefore pass a local array and copy it to the field only after success. out must have room for
// count floats.
Status readFloats(const DataValue& v, float* out, size_t count) {
    if (Status s = expect(v, DataValue::Kind::Array); !s) return s;
    // The exact match also keeps the indexing below in bounds.
    if (v.items().size() != count)
        return Status::failure("expected " + std::to_string(count) + " numbers, got " +
                               std::to_string(v.items().size()));
    for (size_t i = 0; i < count; ++i) {
        const DataValue& item = v.items()[i];
        // Finiteness is tested here as well as in toFloat so that a non-finite item and one that
        // is merely too large, such as 1e39, get different messages.
        if (!item.isNumber() || !std::isfinite(item.asNumber()))
            return Status::failure("item " + std::to_string(i) + " is not a finite number");
        if (!toFloat(item.asNumber(), out[i]))
            return Status::failure("item " + std::to_string(i) + " is beyond the range of a float");
    }
    return Status::success();
}

// {"<key>": "<id>"} -> the id.
Result<std::string> refId(const DataValue& v, const char* key) {
    // Exactly one member is allowed, so a reference with an extra key is refused rather than
    // having that key ignored. The isObject test comes first so that members is not asked of
    // another kind.
    const DataValue* idValue = v.isObject() && v.members().size() == 1 ? v.find(key) : nullptr;
    if (!idValue || !idValue->isString())
        return Status::failure(std::string("expected a reference {\"") + key + "\": \"<id>\"}");
    return idValue->asString();
}

DataValue numbers(std::initializer_list<float> values) {
    std::vector<DataValue> items;
    for (float v : values) items.push_back(DataValue::number(v));
    return DataValue::array(std::move(items));
}

}  // namespace

// Has to agree with fieldKindOf in the header, since Fields::readFrom compares the two. A shape
// kind without a case here becomes Other, so a new plain kind needs an entry in both.
FieldKind fieldKind(const ValueShape& shape) {
    switch (shape.kind) {
        case ValueShape::Kind::Bool:
            return FieldKind::Bool;
        case ValueShape::Kind::Int:
            return FieldKind::Int;
        case ValueShape::Kind::Float:
            return FieldKind::Float;
        case ValueShape::Kind::String:
            return FieldKind::String;
        case ValueShape::Kind::Vec2:
            return FieldKind::Vec2;
        case ValueShape::Kind::Vec3:
            return FieldKind::Vec3;
        case ValueShape::Kind::Color:
            return FieldKind::Color;
        default:
            return FieldKind::Other;
    }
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
// Alpha is written even when it is 1, because the Color reader takes exactly four numbers.
DataValue writeValue(Color v) {
    return numbers({v.r, v.g, v.b, v.a});
}

Status readValue(const DataValue& v, bool& out, const LoadContext&) {
    if (Status s = expect(v, DataValue::Kind::Bool); !s) return s;
    out = v.asBool();
    return Status::success();
}

Status readValue(const DataValue& v, int& out, const LoadContext&) {
    if (Status s = expect(v, DataValue::Kind::Number); !s) return s;
    double n = v.asNumber();
    // 3.0 passes and becomes 3, 2.5 fails because its floor is 2, and 2147483648 fails the upper
    // bound. NaN differs from its own floor, and infinities fail a bound, so the cast below sees
    // only values an int can hold.
    if (n != std::floor(n) || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max())
        return Status::failure("expected a whole number in the 32-bit range");
    out = static_cast<int>(n);
    return Status::success();
}

Status readValue(const DataValue& v, float& out, const LoadContext&) {
    if (Status s = expect(v, DataValue::Kind::Number); !s) return s;
    if (!std::isfinite(v.asNumber())) return Status::failure("expected a finite number");
    if (!toFloat(v.asNumber(), out))
        return Status::failure("expected a number within the range of a float");
    return Status::success();
}

Status readValue(const DataValue& v, std::string& out, const LoadContext&) {
    if (Status s = expect(v, DataValue::Kind::String); !s) return s;
    out = v.asString();
    return Status::success();
}

Status readValue(const DataValue& v, Vec2& out, const LoadContext&) {
    float f[2];
    if (Status s = readFloats(v, f, 2); !s) return s;
    out = {f[0], f[1]};
    return Status::success();
}

Status readValue(const DataValue& v, Vec3& out, const LoadContext&) {
    float f[3];
    if (Status s = readFloats(v, f, 3); !s) return s;
    out = {f[0], f[1], f[2]};
    return Status::success();
}

// A colour of three numbers is refused with "expected 4 numbers, got 3"; no alpha is filled in.
Status readValue(const DataValue& v, Color& out, const LoadContext&) {
    float f[4];
    if (Status s = readFloats(v, f, 4); !s) return s;
    out = {f[0], f[1], f[2], f[3]};
    return Status::success();
}

Status readValue(const DataValue& v, TemplateRef& out, const LoadContext& ctx) {
    if (v.isNull()) {
        out.reset();
        return Status::success();
    }
    const Result<std::string> id = refId(v, "template");
    if (!id) return id.status();
    // The lookup result is assigned before it is tested, so an unknown id leaves out empty instead
    // of keeping its previous template.
    out = ctx.entityTemplate(*id);
    if (!out) return Status::failure("no template with id \"" + *id + "\"");
    return Status::success();
}

Status readValue(const DataValue& v, Ref<Entity>& out, const LoadContext& ctx) {
    if (v.isNull()) {
        out = Ref<Entity>();
        return Status::success();
    }
    const Result<std::string> id = refId(v, "entity");
    if (!id) return id.status();
    // Looked up into a local first, so unlike the template reader an unknown id leaves out
    // unchanged.
    Entity* e = ctx.entity(*id);
    if (!e) return Status::failure("no entity with id \"" + *id + "\"");
    out = Ref<Entity>(e);
    return Status::success();
}

// The list template in the header cannot serve bool: vector<bool> packs its elements, and indexing
// it yields a proxy that does not bind to the bool& readValue needs. Each item is read into a real
// bool and then appended.
Status readValue(const DataValue& v, std::vector<bool>& out, const LoadContext& ctx) {
    if (Status s = expect(v, DataValue::Kind::Array); !s) return s;
    std::vector<bool> items;
    for (size_t i = 0; i < v.items().size(); ++i) {
        bool b = false;
        if (Status s = readValue(v.items()[i], b, ctx); !s)
            return Status::failure("item " + std::to_string(i) + ": " + s.message());
        items.push_back(b);
    }
    out = std::move(items);
    return Status::success();
}

Result<Component*> readComponentRef(const DataValue& v, const LoadContext& ctx,
                                    const std::function<Component*(Entity&)>& onEntity) {
    // The presence of "entity" picks the form. A value naming both "entity" and "component" enters
    // this branch and is refused by refId for having two members.
    if (v.isObject() && v.find("entity")) {
        const Result<std::string> id = refId(v, "entity");
        if (!id) return id.status();
        Entity* e = ctx.entity(*id);
        if (!e) return Status::failure("no entity with id \"" + *id + "\"");
        // onEntity carries the field's type, which this untemplated function does not know; the
        // Ref<T> reader passes a getComponent<T> call.
        Component* c = onEntity(*e);
        if (!c)
            return Status::failure("entity \"" + *id + "\" has no component of the field's type");
        return c;
    }
    const Result<std::string> id = refId(v, "component");
    // refId's own message would mention only the component form, so it is replaced by one that
    // offers both.
    if (!id)
        return Status::failure(
            "expected a reference {\"component\": \"<id>\"} or {\"entity\": \"<id>\"}");
    Component* c = ctx.component(*id);
    if (!c) return Status::failure("no component with id \"" + *id + "\"");
    return c;
}

// A null value fails here, so the Ref<T> reader handles null before calling. That reader also
// checks that the asset found is of the field's type.
Result<Asset*> readAssetRef(const DataValue& v, const LoadContext& ctx) {
    const Result<std::string> id = refId(v, "asset");
    if (!id) return id.status();
    Asset* a = ctx.asset(*id);
    if (!a) return Status::failure("no asset with id \"" + *id + "\"");
    return a;
}

}  // namespace engine
