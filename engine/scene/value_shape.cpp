#include "engine/scene/value_shape.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace engine {
namespace {

std::string numberText(double n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", n);
    return buf;
}

bool hasNumbers(ValueShape::Kind kind) {
    using K = ValueShape::Kind;
    return kind == K::Int || kind == K::Float || kind == K::Vec2 || kind == K::Vec3 ||
           kind == K::Color;
}

}  // namespace

ValueShape shapeOf(ShapeTag<int>) {
    ValueShape s = ValueShape::of(ValueShape::Kind::Int);
    s.minimum = std::numeric_limits<int>::min();
    s.maximum = std::numeric_limits<int>::max();
    return s;
}

ValueShape ValueShape::listOf(const ValueShape& item) {
    ValueShape s = of(Kind::List);
    s.item = std::make_shared<const ValueShape>(item);
    return s;
}

ValueShape ValueShape::mapOf(const ValueShape& item) {
    ValueShape s = of(Kind::Map);
    s.item = std::make_shared<const ValueShape>(item);
    return s;
}

ValueShape& ValueShape::member(const std::string& name, const ValueShape& shape, bool required) {
    members.push_back({name, std::make_shared<const ValueShape>(shape), required});
    return *this;
}

std::string ValueShape::rangeText() const {
    std::string low, high;
    if (minimum && !(kind == Kind::Int && *minimum == std::numeric_limits<int>::min()))
        low = (exclusiveMinimum ? "above " : "at least ") + numberText(*minimum);
    if (maximum && !(kind == Kind::Int && *maximum == std::numeric_limits<int>::max()))
        high = (exclusiveMaximum ? "below " : "at most ") + numberText(*maximum);
    if (low.empty()) return high;
    return high.empty() ? low : low + " and " + high;
}

bool ValueShape::withinLimits(const DataValue& v, std::string& error) const {
    if (v.isNumber() && hasNumbers(kind)) {
        const double n = v.asNumber();
        const bool low = !minimum || (exclusiveMinimum ? n > *minimum : n >= *minimum);
        const bool high = !maximum || (exclusiveMaximum ? n < *maximum : n <= *maximum);
        if (low && high) return true;
        error = "must be " + rangeText() + ", got " + numberText(n);
        return false;
    }
    if (v.isArray() && (kind == Kind::Vec2 || kind == Kind::Vec3 || kind == Kind::Color)) {
        for (size_t i = 0; i < v.items().size(); ++i)
            if (!withinLimits(v.items()[i], error)) {
                error = "item " + std::to_string(i) + " " + error;
                return false;
            }
        return true;
    }
    if (v.isArray() && kind == Kind::List && item) {
        for (size_t i = 0; i < v.items().size(); ++i)
            if (!item->withinLimits(v.items()[i], error)) {
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
        return true;
    }
    if (v.isString() && kind == Kind::String) {
        if (nonEmpty && v.asString().empty()) {
            error = "must not be empty";
            return false;
        }
        if (choices.empty() ||
            std::find(choices.begin(), choices.end(), v.asString()) != choices.end())
            return true;
        error = "\"" + v.asString() + "\" is not one of ";
        for (size_t i = 0; i < choices.size(); ++i)
            error += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
        return false;
    }
    return true;
}

}  // namespace engine
