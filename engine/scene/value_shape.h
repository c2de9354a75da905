#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/data_value.h"
#include "engine/scene/enum_field.h"

namespace engine {

class Asset;
class Component;
class Entity;
class EntityTemplate;
class MethodCall;
struct Color;
struct Vec2;
struct Vec3;

// What a scene file may write for one declared field: the kind of JSON value, the range of its
// numbers, the names a text may take, the shape of a list's items or of an object's members.
// Fields<T> records one per field from the field's C++ type (shapeOf below) and the limits the
// type declares (Fields::atLeast, ::choices, ...). The loader enforces the declared limits and
// the content schema (ContentSchema) is written from the shapes, so an editor refuses what the
// loader refuses.
//
// Contract:
// - kind says which JSON value is accepted; every reference kind also accepts null.
// - minimum/maximum bound a number, or each number of a Vec2/Vec3/Color or of a list of numbers;
//   exclusive* make a bound strict.
// - choices, when not empty, are the only texts a String accepts; nonEmpty refuses "".
// - required: a file must name the field, and a reference must not be null there (the type's
//   own rule, Fields::check, refuses the object without it; the schema asks for it).
// - item is the shape of a List's items or a Map's values; members are an Object's keys (no
//   others are accepted), each with its own shape and whether it must be present.
struct ValueShape {
    enum class Kind {
        Any,
        Bool,
        Int,
        Float,
        String,
        Vec2,
        Vec3,
        Color,
        EntityRef,     // {"entity": "<id>"}
        ComponentRef,  // {"component": "<id>"} or {"entity": "<id>"}
        AssetRef,      // {"asset": "<id>"}
        TemplateRef,   // {"template": "<id>"}
        MethodCall,    // {"component": "<id>", "method": "<name>"}
        List,
        Map,
        Object,
    };
    struct Member {
        std::string name;
        std::shared_ptr<const ValueShape> shape;
        bool required = false;
    };

    Kind kind = Kind::Any;
    std::optional<double> minimum;
    std::optional<double> maximum;
    bool exclusiveMinimum = false;
    bool exclusiveMaximum = false;
    std::vector<std::string> choices;
    bool nonEmpty = false;
    bool required = false;
    std::shared_ptr<const ValueShape> item;
    std::vector<Member> members;

    static ValueShape of(Kind kind) {
        ValueShape s;
        s.kind = kind;
        return s;
    }
    static ValueShape listOf(const ValueShape& item);
    static ValueShape mapOf(const ValueShape& item);
    // An object with exactly these keys (Object); add members with member().
    static ValueShape object() { return of(Kind::Object); }
    ValueShape& member(const std::string& name, const ValueShape& shape, bool required = false);

    // Whether a value that the field's reader accepted also keeps to the declared limits
    // (range, choices, non-empty); false with what is wrong ("must be at least 0, got -1").
    Status withinLimits(const DataValue& v) const;
    // "at least 0", "above 0 and at most 1", ... for messages; empty without a range.
    std::string rangeText() const;
};

// The shape of a C++ field type. A type with its own readValue gives its shape by an overload
// of shapeOf(ShapeTag<T>) beside it, found by argument-dependent lookup.
template <class T>
struct ShapeTag {};

inline ValueShape shapeOf(ShapeTag<bool>) {
    return ValueShape::of(ValueShape::Kind::Bool);
}
ValueShape shapeOf(ShapeTag<int>);
inline ValueShape shapeOf(ShapeTag<float>) {
    return ValueShape::of(ValueShape::Kind::Float);
}
inline ValueShape shapeOf(ShapeTag<std::string>) {
    return ValueShape::of(ValueShape::Kind::String);
}
inline ValueShape shapeOf(ShapeTag<Vec2>) {
    return ValueShape::of(ValueShape::Kind::Vec2);
}
inline ValueShape shapeOf(ShapeTag<Vec3>) {
    return ValueShape::of(ValueShape::Kind::Vec3);
}
inline ValueShape shapeOf(ShapeTag<Color>) {
    return ValueShape::of(ValueShape::Kind::Color);
}
inline ValueShape shapeOf(ShapeTag<std::shared_ptr<const EntityTemplate>>) {
    return ValueShape::of(ValueShape::Kind::TemplateRef);
}
inline ValueShape shapeOf(ShapeTag<MethodCall>) {
    return ValueShape::of(ValueShape::Kind::MethodCall);
}
template <class T>
ValueShape shapeOf(ShapeTag<Ref<T>>) {
    if constexpr (std::is_same_v<T, Entity>)
        return ValueShape::of(ValueShape::Kind::EntityRef);
    else if constexpr (std::is_base_of_v<Asset, T>)
        return ValueShape::of(ValueShape::Kind::AssetRef);
    else
        return ValueShape::of(ValueShape::Kind::ComponentRef);
}
template <class T>
ValueShape shapeOf(ShapeTag<std::vector<T>>) {
    return ValueShape::listOf(shapeOf(ShapeTag<T>{}));
}
template <class T>
ValueShape shapeOf(ShapeTag<std::map<std::string, T>>) {
    return ValueShape::mapOf(shapeOf(ShapeTag<T>{}));
}

template <class T>
ValueShape valueShape() {
    return shapeOf(ShapeTag<T>{});
}

// The names of an enum table (enum_field.h), for ValueShape::choices.
template <class E, size_t N>
std::vector<std::string> enumNames(const EnumName<E> (&names)[N]) {
    std::vector<std::string> out;
    for (const EnumName<E>& n : names) out.push_back(n.name);
    return out;
}

}  // namespace engine
