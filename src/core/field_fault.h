#pragma once

#include <optional>
#include <string>

namespace venue {

// A scene reference that a component needs and the scene does not give: which field, and what
// is wrong with it. The scene check adds the file, the entity and the component.
struct FieldFault {
    std::string field;
    std::string what;
};
using MaybeFieldFault = std::optional<FieldFault>;

// The first unset entry of a list of references, as a fault of `field`.
template <class List>
MaybeFieldFault firstUnsetEntry(const List& list, const std::string& field) {
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) return FieldFault{field, "item " + std::to_string(i) + " is not set"};
    return std::nullopt;
}

}  // namespace venue
