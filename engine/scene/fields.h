#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/contract.h"
#include "engine/core/entity.h"
#include "engine/core/entity_template.h"
#include "engine/core/result.h"
#include "engine/core/status.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/asset.h"
#include "engine/scene/data_value.h"
#include "engine/scene/load_context.h"
#include "engine/scene/value_shape.h"

namespace engine {

// A template reference held by a component or an asset.
using TemplateRef = std::shared_ptr<const EntityTemplate>;

// Reading one scene-file value into a field. Each fails with what is wrong ("expected a number,
// got a string"); the loader adds file, entity, component and field.
Status readValue(const DataValue& v, bool& out, const LoadContext& ctx);
Status readValue(const DataValue& v, int& out, const LoadContext& ctx);
Status readValue(const DataValue& v, float& out, const LoadContext& ctx);
Status readValue(const DataValue& v, std::string& out, const LoadContext& ctx);
Status readValue(const DataValue& v, Vec2& out, const LoadContext& ctx);
Status readValue(const DataValue& v, Vec3& out, const LoadContext& ctx);
Status readValue(const DataValue& v, Color& out, const LoadContext& ctx);
Status readValue(const DataValue& v, TemplateRef& out, const LoadContext& ctx);
Status readValue(const DataValue& v, Ref<Entity>& out, const LoadContext& ctx);

// What a field holds, as tools show it. The plain kinds can be read back from a live object as
// a scene file would write them, and set again through the field's own setter; Other is
// everything else (references, lists, maps, objects), which tools show by name only.
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Other };
// A field's kind is that of the value a file writes for it (its ValueShape): a text that names
// one of an enum's values is a String, like any other text.
FieldKind fieldKind(const ValueShape& shape);

template <class V>
constexpr FieldKind fieldKindOf() {
    if constexpr (std::is_same_v<V, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<V, int>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<V, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<V, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<V, Vec2>)
        return FieldKind::Vec2;
    else if constexpr (std::is_same_v<V, Vec3>)
        return FieldKind::Vec3;
    else if constexpr (std::is_same_v<V, Color>)
        return FieldKind::Color;
    else
        return FieldKind::Other;
}

// A plain value as a scene file writes it (what readValue reads back).
DataValue writeValue(bool v);
DataValue writeValue(int v);
DataValue writeValue(float v);
DataValue writeValue(const std::string& v);
DataValue writeValue(Vec2 v);
DataValue writeValue(Vec3 v);
DataValue writeValue(Color v);

// Low-level lookups behind the reference readers below (never a null pointer when ok).
Result<Component*> readComponentRef(const DataValue& v, const LoadContext& ctx,
                                    const std::function<Component*(Entity&)>& onEntity);
Result<Asset*> readAssetRef(const DataValue& v, const LoadContext& ctx);

// A reference to a component: {"component": "<id>"}, or {"entity": "<id>"} for that entity's
// component of the field's type. null leaves the reference empty.
template <class T, std::enable_if_t<std::is_base_of_v<Component, T>, int> = 0>
Status readValue(const DataValue& v, Ref<T>& out, const LoadContext& ctx) {
    if (v.isNull()) {
        out = Ref<T>();
        return Status::success();
    }
    const Result<Component*> c =
        readComponentRef(v, ctx, [](Entity& e) -> Component* { return e.getComponent<T>(); });
    if (!c) return c.status();
    T* typed = dynamic_cast<T*>(*c);
    if (!typed) return Status::failure("the referenced component is of another type");
    out = Ref<T>(typed);
    return Status::success();
}

// A reference to an asset: {"asset": "<id>"}.
template <class T, std::enable_if_t<std::is_base_of_v<Asset, T>, int> = 0>
Status readValue(const DataValue& v, Ref<T>& out, const LoadContext& ctx) {
    if (v.isNull()) {
        out = Ref<T>();
        return Status::success();
    }
    const Result<Asset*> a = readAssetRef(v, ctx);
    if (!a) return a.status();
    T* typed = dynamic_cast<T*>(*a);
    if (!typed) return Status::failure("the referenced asset is of another type");
    out = Ref<T>(typed);
    return Status::success();
}

Status readValue(const DataValue& v, std::vector<bool>& out, const LoadContext& ctx);

template <class T>
Status readValue(const DataValue& v, std::vector<T>& out, const LoadContext& ctx) {
    if (!v.isArray())
        return Status::failure(std::string("expected an array, got ") +
                               DataValue::describe(v.kind()));
    std::vector<T> items(v.items().size());
    for (size_t i = 0; i < items.size(); ++i)
        if (Status s = readValue(v.items()[i], items[i], ctx); !s)
            return Status::failure("item " + std::to_string(i) + ": " + s.message());
    out = std::move(items);
    return Status::success();
}

// Values by name (e.g. a material's colours by property name): {"_Color": [1, 0, 0, 1]}.
template <class T>
Status readValue(const DataValue& v, std::map<std::string, T>& out, const LoadContext& ctx) {
    if (!v.isObject())
        return Status::failure(std::string("expected an object, got ") +
                               DataValue::describe(v.kind()));
    std::map<std::string, T> items;
    for (const auto& [key, item] : v.members())
        if (Status s = readValue(item, items[key], ctx); !s)
            return Status::failure("\"" + key + "\": " + s.message());
    out = std::move(items);
    return Status::success();
}

// The scene-settable fields of one component or asset type, declared once by the type:
//   static void declareFields(Fields<MoneyAreaScript>& f) {
//       f.add("isTutorialMoneyStack", &MoneyAreaScript::isTutorialMoneyStack);
//   }
template <class T>
class Fields {
public:
    using Setter = std::function<Status(T&, const DataValue&, const LoadContext&)>;
    // The live value as a scene file would write it.
    using Getter = std::function<DataValue(const T&)>;
    struct Field {
        std::string name;
        Setter set;
        // Null for a field the type applies through its own code (unless readFrom names where
        // its value lives), and for a type that is not a plain value.
        Getter get;
        ValueShape shape;  // what a file may write for it (value_shape.h)

        FieldKind kind() const { return fieldKind(shape); }

        // Reads the value into the field, then checks the declared limits.
        Status apply(T& obj, const DataValue& v, const LoadContext& ctx) const {
            if (Status s = set(obj, v, ctx); !s) return s;
            return shape.withinLimits(v);
        }
    };

    // The member may be one T inherits from a base (a class template shared by several types).
    template <class V, class Owner, std::enable_if_t<std::is_base_of_v<Owner, T>, int> = 0>
    Fields& add(const std::string& name, V Owner::*member) {
        Getter get;
        if constexpr (fieldKindOf<V>() != FieldKind::Other)
            get = [member](const T& obj) { return writeValue(obj.*member); };
        fields_.push_back({name,
                           [member](T& obj, const DataValue& v, const LoadContext& ctx) {
                               return readValue(v, obj.*member, ctx);
                           },
                           std::move(get), valueShape<V>()});
        return *this;
    }
    // A field applied through the type's own code (private state, validation, side effects).
    template <class V>
    Fields& add(const std::string& name, std::function<Status(T&, const V&)> apply) {
        fields_.push_back({name,
                           [apply](T& obj, const DataValue& v, const LoadContext& ctx) {
                               V value{};
                               if (Status read = readValue(v, value, ctx); !read) return read;
                               return apply(obj, value);
                           },
                           nullptr, valueShape<V>()});
        return *this;
    }
    // For the field just added through code: where tools read its live value (the member the
    // code sets, or a reading of the type's state as the file would write it), so it can be
    // shown and edited like a plain member: f.readFrom(&Camera::fieldOfView) after its add.
    template <class V, class Owner, std::enable_if_t<std::is_base_of_v<Owner, T>, int> = 0>
    Fields& readFrom(V Owner::*member) {
        return readFrom([member](const T& obj) -> V { return obj.*member; });
    }
    template <class Read, class V = std::decay_t<std::invoke_result_t<Read, const T&>>>
    Fields& readFrom(Read read) {
        static_assert(fieldKindOf<V>() != FieldKind::Other, "only plain values are read back");
        if (!fields_.empty()) {
            VENUE_EXPECT(fields_.back().kind() == fieldKindOf<V>());
            fields_.back().get = [read](const T& obj) { return writeValue(read(obj)); };
        }
        return *this;
    }

    // A field that reads its value itself, with the load's context (a file named relative to
    // the content directory); `shape` says what it reads.
    Fields& addWithContext(const std::string& name, Setter set, ValueShape shape) {
        fields_.push_back({name, std::move(set), nullptr, std::move(shape)});
        return *this;
    }

    // Limits of the field added last, kept by the loader and written into the content schema:
    //   f.add("radius", &SphereCollider::radius).atLeast(0);
    // A number's limits bound each number of a vector or of a list of numbers. A value the
    // field's own code refuses keeps that code's message; these catch what it lets through.
    Fields& atLeast(double low) {
        return limit([low](ValueShape& s) { s.minimum = low; });
    }
    Fields& above(double low) {
        return limit([low](ValueShape& s) {
            s.minimum = low;
            s.exclusiveMinimum = true;
        });
    }
    Fields& atMost(double high) {
        return limit([high](ValueShape& s) { s.maximum = high; });
    }
    Fields& below(double high) {
        return limit([high](ValueShape& s) {
            s.maximum = high;
            s.exclusiveMaximum = true;
        });
    }
    // The texts the field accepts (an enum's names, enum_field.h).
    template <class E, size_t N>
    Fields& choices(const EnumName<E> (&names)[N]) {
        return limit([list = enumNames(names)](ValueShape& s) { s.choices = list; });
    }
    Fields& choices(std::vector<std::string> names) {
        return limit([list = std::move(names)](ValueShape& s) { s.choices = list; });
    }
    // The field added last must be named (a reference: not null). Declare it where the type's
    // rule (check below) refuses the object without it, so the schema asks for it as typed.
    Fields& required() {
        if (!fields_.empty()) fields_.back().shape.required = true;
        return *this;
    }
    Fields& nonEmpty() {
        return limit([](ValueShape& s) { s.nonEmpty = true; });
    }

    // A method that scene data may bind a button or an input area to:
    //   f.method("RestartLevel", &LevelCanvasManager::RestartLevel);
    struct Method {
        std::string name;
        std::function<void(T&)> call;
    };
    Fields& method(const std::string& name, void (T::*fn)()) {
        methods_.push_back({name, [fn](T& obj) { (obj.*fn)(); }});
        return *this;
    }
    const std::vector<Method>& methods() const { return methods_; }

    // A rule about the object as a whole, checked at load once all its fields are set (a list
    // that must not be empty whether or not the file names it). Fails with a message that names
    // the field: "field \"menList\": is empty (...)".
    using Rule = std::function<Status(const T&)>;
    Fields& check(Rule rule) {
        rules_.push_back(std::move(rule));
        return *this;
    }
    const std::vector<Rule>& rules() const { return rules_; }

    const std::vector<Field>& all() const { return fields_; }
    const Field* find(const std::string& name) const {
        for (const Field& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }

private:
    // Applies `change` to the last field's shape (or its items' for a list).
    template <class Change>
    Fields& limit(Change change) {
        Field& f = fields_.back();
        if (f.shape.kind == ValueShape::Kind::List && f.shape.item) {
            ValueShape item = *f.shape.item;
            change(item);
            f.shape.item = std::make_shared<const ValueShape>(std::move(item));
        } else {
            change(f.shape);
        }
        return *this;
    }

    std::vector<Field> fields_;
    std::vector<Method> methods_;
    std::vector<Rule> rules_;
};

}  // namespace engine
