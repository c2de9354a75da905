#pragma once

// In-memory form of one MS-NRBF object stream: a single class record whose members are
// primitives, strings or single-dimension primitive arrays. nrbf_writer.h turns a record into
// bytes, nrbf_reader.h turns bytes back into a record of an expected shape.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The library (assembly) name written with our own record classes.
inline constexpr const char* kNrbfVenueLibrary =
    "Venue, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The member types the codec speaks. Arrays are single-dimension arrays of a primitive type.
enum class NrbfType : uint8_t {
    Boolean,
    Int32,
    Int64,
    Single,
    Double,
    String,
    BooleanArray,
    Int32Array,
    SingleArray,
};

// Alternatives in the order of NrbfType, so that index() == static_cast<size_t>(type).
using NrbfValue = std::variant<bool, int32_t, int64_t, float, double, std::string,
                               std::vector<bool>, std::vector<int32_t>, std::vector<float>>;

inline NrbfType nrbfTypeOf(const NrbfValue& value) {
    return static_cast<NrbfType>(value.index());
}

struct NrbfMember {
    std::string name;
    NrbfValue value;
    bool operator==(const NrbfMember&) const = default;
};

struct NrbfRecord {
    std::string libraryName = kNrbfVenueLibrary;
    std::string className;
    std::vector<NrbfMember> members;
    bool operator==(const NrbfRecord&) const = default;
};

// The shape a reader expects: class name, members in order and, if given, the library name.
struct NrbfMemberSpec {
    std::string name;
    NrbfType type;
    // For array members: the required element count, if the record fixes it.
    std::optional<uint32_t> arrayLength = std::nullopt;
};

struct NrbfSchema {
    std::string className;
    std::vector<NrbfMemberSpec> members;
    // The library the class must come from; nullopt accepts any (the record read keeps the
    // name the stream carried).
    std::optional<std::string> libraryName = std::string(kNrbfVenueLibrary);
};

}  // namespace engine
