#pragma once

// Numbers of the MS-NRBF wire format shared by the writer and the reader. Only the parts our
// records use are named here.

#include <cstddef>
#include <cstdint>

#include "engine/storage/nrbf_record.h"

namespace engine::nrbf {

enum RecordType : uint8_t {
    kSerializedStreamHeader = 0,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kMemberReference = 9,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kArraySinglePrimitive = 15,
};

enum BinaryType : uint8_t {
    kBinaryTypePrimitive = 0,
    kBinaryTypeString = 1,
    kBinaryTypePrimitiveArray = 7,
};

enum PrimitiveType : uint8_t {
    kPrimitiveBoolean = 1,
    kPrimitiveDouble = 6,
    kPrimitiveInt32 = 8,
    kPrimitiveInt64 = 9,
    kPrimitiveSingle = 11,
};

// What a single-object stream of our shape carries in its header and ids: the root object is
// id 1, its library id 2, and every further object (strings, arrays) takes the next id in
// member order. The header id is -1 because no remoting headers follow.
inline constexpr int32_t kRootId = 1;
inline constexpr int32_t kHeaderId = -1;
inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;
inline constexpr int32_t kLibraryId = 2;
inline constexpr int32_t kFirstMemberObjectId = 3;

// A length-prefixed string's length takes at most 5 bytes of 7 bits each, up to 2^31 - 1.
inline constexpr size_t kMaxLengthPrefixBytes = 5;

// How a member type is announced in a class record: its binary type and, for primitives and
// primitive arrays, its primitive type (0 for strings).
struct WireType {
    uint8_t binaryType;
    uint8_t primitiveType;
};

inline WireType wireTypeOf(NrbfType type) {
    switch (type) {
        case NrbfType::Boolean:
            return {kBinaryTypePrimitive, kPrimitiveBoolean};
        case NrbfType::Int32:
            return {kBinaryTypePrimitive, kPrimitiveInt32};
        case NrbfType::Int64:
            return {kBinaryTypePrimitive, kPrimitiveInt64};
        case NrbfType::Single:
            return {kBinaryTypePrimitive, kPrimitiveSingle};
        case NrbfType::Double:
            return {kBinaryTypePrimitive, kPrimitiveDouble};
        case NrbfType::String:
            return {kBinaryTypeString, 0};
        case NrbfType::BooleanArray:
            return {kBinaryTypePrimitiveArray, kPrimitiveBoolean};
        case NrbfType::Int32Array:
            return {kBinaryTypePrimitiveArray, kPrimitiveInt32};
        case NrbfType::SingleArray:
            return {kBinaryTypePrimitiveArray, kPrimitiveSingle};
    }
    return {0xff, 0xff};
}

}  // namespace engine::nrbf
