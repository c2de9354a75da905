#pragma once

#include <cstddef>
#include <string>

#include "engine/core/status.h"

namespace engine {

// One value of an enum as scene files spell it.
template <class E>
struct EnumName {
    const char* name;
    E value;
};

// Reads an enum from its name. An unknown name is rejected with the names that are known:
//   unknown render mode "Screen" (expected ScreenSpace or WorldSpace)
template <class E, size_t N>
Status parseEnum(const std::string& text, const EnumName<E> (&names)[N], const char* what, E& out) {
    for (const EnumName<E>& n : names)
        if (text == n.name) {
            out = n.value;
            return Status::success();
        }
    std::string error = std::string("unknown ") + what + " \"" + text + "\" (expected ";
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) error += i + 1 == N ? " or " : ", ";
        error += names[i].name;
    }
    error += ")";
    return Status::failure(error);
}

// The scene-file name of an enum value; empty for a value missing from the table.
template <class E, size_t N>
const char* enumName(E value, const EnumName<E> (&names)[N]) {
    for (const EnumName<E>& n : names)
        if (n.value == value) return n.name;
    return "";
}

}  // namespace engine
