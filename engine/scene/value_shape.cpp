/*
 * Builds the shapes that describe a field's values and checks a parsed value against the limits a
 * shape holds. Shapes nest through shared constant copies, and withinLimits() follows the nesting
 * through lists, putting the item's position in front of the message at each level. Range failures
 * take their wording from rangeText().
 */
#include "engine/scene/value_shape.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace engine {
namespace {

// %g keeps six significant digits and drops trailing zeros: 0.5 reads "0.5", but 1234567 reads
// "1.23457e+06".
std::string numberText(double n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", n);
    return buf;
}

// The vector kinds and Color belong here because withinLimits() checks their numbers one by one
// against the same shape, so a plain number arrives with the vector's kind.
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

// The item shape is copied, so later changes to the caller's own do not reach the list.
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
    // The full int range set by shapeOf() is left unsaid: an Int whose minimum was raised to 0
    // reads just "at least 0".
    if (minimum && !(kind == Kind::Int && *minimum == std::numeric_limits<int>::min()))
        low = (exclusiveMinimum ? "above " : "at least ") + numberText(*minimum);
    if (maximum && !(kind == Kind::Int && *maximum == std::numeric_limits<int>::max()))
        high = (exclusiveMaximum ? "below " : "at most ") + numberText(*maximum);
    if (low.empty()) return high;
    return high.empty() ? low : low + " and " + high;
}

Status ValueShape::withinLimits(const DataValue& v) const {
    if (v.isNumber() && hasNumbers(kind)) {
        const double n = v.asNumber();
        // A missing bound passes. With a strict minimum of 0, the value 0 fails and 0.1 passes.
        const bool low = !minimum || (exclusiveMinimum ? n > *minimum : n >= *minimum);
        const bool high = !maximum || (exclusiveMaximum ? n < *maximum : n <= *maximum);
        if (low && high) return Status::success();
        return Status::failure("must be " + rangeText() + ", got " + numberText(n));
    }
    if (v.isArray() && (kind == Kind::Vec2 || kind == Kind::Vec3 || kind == Kind::Color)) {
        for (size_t i = 0; i < v.items().size(); ++i)
            if (Status s = withinLimits(v.items()[i]); !s)
                return Status::failure("item " + std::to_string(i) + " " + s.message());
        return Status::success();
    }
    // Items have a shape of their own here, so lists of lists give messages such as "item 2: item
    // 0: must be at least 0, got -1".
    if (v.isArray() && kind == Kind::List && item) {
        for (size_t i = 0; i < v.items().size(); ++i)
            if (Status s = item->withinLimits(v.items()[i]); !s)
                return Status::failure("item " + std::to_string(i) + ": " + s.message());
        return Status::success();
    }
    if (v.isString() && kind == Kind::String) {
        // Tested before the choices, so "" is reported as empty and not as a wrong choice.
        if (nonEmpty && v.asString().empty()) {
            return Status::failure("must not be empty");
        }
        if (choices.empty() ||
            std::find(choices.begin(), choices.end(), v.asString()) != choices.end())
            return Status::success();
        // Choices a, b and c are listed as "a, b or c".
        std::string error = "\"" + v.asString() + "\" is not one of ";
        for (size_t i = 0; i < choices.size(); ++i)
            error += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
        return Status::failure(error);
    }
    return Status::success();
}

}  // namespace engine
