#pragma once

// The checks a component makes of the scene references it needs, before play: each fails with
// a fault of the field at fault (`field "F": what`); the scene check that asked places it in
// its file, entity and component (Status::within).

#include <string>

#include "engine/core/status.h"

namespace venue {

// A fault of `field` of the component being checked.
inline engine::Status fieldFault(const std::string& field, const std::string& what) {
    return engine::Status::fault({.field = field}, what);
}

// Fails at the first unset entry of a list of references, as a fault of `field`.
template <class List>
engine::Status allSet(const List& list, const std::string& field) {
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) return fieldFault(field, "item " + std::to_string(i) + " is not set");
    return engine::Status::success();
}

}  // namespace venue
