#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// A parsed data tree (the scene files' JSON, without the JSON library's types).
class DataValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Members = std::vector<std::pair<std::string, DataValue>>;

    DataValue() = default;
    static DataValue boolean(bool b);
    static DataValue number(double n);
    static DataValue string(std::string s);
    static DataValue array(std::vector<DataValue> items);
    static DataValue object(Members members);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool asBool() const { return bool_; }
    double asNumber() const { return number_; }
    const std::string& asString() const { return string_; }
    const std::vector<DataValue>& items() const { return items_; }
    const Members& members() const { return members_; }
    // Member of an object, or null when absent.
    const DataValue* find(const std::string& key) const;

    // "a number", "an array", ... for messages.
    static const char* describe(Kind kind);

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<DataValue> items_;
    Members members_;
};

}  // namespace engine
