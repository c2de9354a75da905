/*
 * Makes tagged values: each factory starts from a default null value, sets the kind and fills only
 * the matching slot, so reading a value as another kind gives false, 0 or something empty.
 */
#include "engine/scene/data_value.h"

namespace engine {

DataValue DataValue::boolean(bool b) {
    DataValue v;
    v.kind_ = Kind::Bool;
    v.bool_ = b;
    return v;
}
DataValue DataValue::number(double n) {
    DataValue v;
    v.kind_ = Kind::Number;
    v.number_ = n;
    return v;
}
DataValue DataValue::string(std::string s) {
    DataValue v;
    v.kind_ = Kind::String;
    v.string_ = std::move(s);
    return v;
}
DataValue DataValue::array(std::vector<DataValue> items) {
    DataValue v;
    v.kind_ = Kind::Array;
    v.items_ = std::move(items);
    return v;
}
DataValue DataValue::object(Members members) {
    DataValue v;
    v.kind_ = Kind::Object;
    v.members_ = std::move(members);
    return v;
}

// Scans in stored order, so the first of two equal keys wins. Only object() fills members_, so a
// value of another kind gives null.
const DataValue* DataValue::find(const std::string& key) const {
    for (const auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}

const char* DataValue::describe(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "?";
}

}  // namespace engine
