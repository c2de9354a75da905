/*
 * Appends a record to a byte vector, low byte first, as one run of parts whose order is fixed by
 * writeNrbf. The class description and the values are separate passes over record.members, and
 * primitive values carry no name or type of their own, so these passes must keep the same member
 * order. Object ids are not stored anywhere: writeMemberValues and writeArrays each count them
 * afresh from kFirstMemberObjectId, so a change to the numbering in one has to be made in the
 * other.
 */
#include "engine/storage/nrbf_writer.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/storage/nrbf_format.h"

namespace engine {
namespace {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    void u8(uint8_t v) { out_.push_back(v); }

    void u32(uint32_t v) {
        // Shifting instead of copying memory fixes the order on any host: 0x01020304 goes out as
        // 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            out_.push_back(static_cast<uint8_t>(v >> shift));
    }

    void u64(uint64_t v) {
        for (int shift = 0; shift < 64; shift += 8)
            out_.push_back(static_cast<uint8_t>(v >> shift));
    }

    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }

    void f32(float v) {
        uint32_t bits;
        // Copies the bit pattern, since a cast to uint32_t would convert the number instead: 1.0f
        // is 0x3F800000 and goes out as 00 00 80 3F.
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }

    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }

    // Length in bytes as 7-bit groups, low group first, high bit set while more follow.
    void lengthPrefixedString(const std::string& s) {
        uint32_t length = static_cast<uint32_t>(s.size());
        // For 300 (0x12C) the first pass writes 0xAC and leaves 2, which ends the loop and goes
        // out as 0x02. Lengths below 128 take one byte, and an empty string is a single zero byte.
        while (length >= 0x80) {
            u8(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        u8(static_cast<uint8_t>(length));
        out_.insert(out_.end(), s.begin(), s.end());
    }

private:
    std::vector<uint8_t>& out_;
};

// Has to name exactly the types that writeMemberValues leaves to its last branch. An array type
// left out here would get a reference whose array is never written, and the ids of later arrays
// would slip by one.
bool isArray(NrbfType type) {
    return type == NrbfType::BooleanArray || type == NrbfType::Int32Array ||
           type == NrbfType::SingleArray;
}

void writeHeader(ByteWriter& w) {
    w.u8(nrbf::kSerializedStreamHeader);
    w.i32(nrbf::kRootId);
    w.i32(nrbf::kHeaderId);
    w.i32(nrbf::kMajorVersion);
    w.i32(nrbf::kMinorVersion);
}

void writeClassInfo(ByteWriter& w, const NrbfRecord& record) {
    w.u8(nrbf::kClassWithMembersAndTypes);
    w.i32(nrbf::kRootId);
    w.lengthPrefixedString(record.className);
    w.i32(static_cast<int32_t>(record.members.size()));
    for (const NrbfMember& m : record.members) w.lengthPrefixedString(m.name);
    // Names, type bytes and additional type information are three consecutive runs, not one group
    // per member, hence the three loops.
    for (const NrbfMember& m : record.members)
        w.u8(nrbf::wireTypeOf(nrbfTypeOf(m.value)).binaryType);
    // Strings carry no additional type information; primitives and arrays name their type.
    for (const NrbfMember& m : record.members) {
        const nrbf::WireType info = nrbf::wireTypeOf(nrbfTypeOf(m.value));
        if (info.binaryType != nrbf::kBinaryTypeString) w.u8(info.primitiveType);
    }
    w.i32(nrbf::kLibraryId);
}

// Values follow the class record in member order. Strings are written in place as objects of
// their own; arrays are referenced here and written after the class, in the same order. Both
// take ids in member order, as the serializer assigns them when it first meets the object.
void writeMemberValues(ByteWriter& w, const NrbfRecord& record) {
    // With members int32, string, float array, string and bool array, the ids counted from the
    // first are: string +0, float array +1, string +2, bool array +3. The int32 takes none.
    int32_t nextId = nrbf::kFirstMemberObjectId;
    for (const NrbfMember& m : record.members) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    w.u8(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    w.i32(v);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    w.i64(v);
                } else if constexpr (std::is_same_v<T, float>) {
                    w.f32(v);
                } else if constexpr (std::is_same_v<T, double>) {
                    w.f64(v);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    w.u8(nrbf::kBinaryObjectString);
                    w.i32(nextId++);
                    w.lengthPrefixedString(v);
                } else {
                    // Any alternative not named above ends up here, so a new scalar type in the
                    // variant needs its own branch or it is written as a reference.
                    w.u8(nrbf::kMemberReference);
                    w.i32(nextId++);
                }
            },
            m.value);
    }
}

void writeArrays(ByteWriter& w, const NrbfRecord& record) {
    int32_t nextId = nrbf::kFirstMemberObjectId;
    for (const NrbfMember& m : record.members) {
        const NrbfType type = nrbfTypeOf(m.value);
        // A string already used up its id when it was written in place, so it is counted here
        // without writing anything. Without this step an array after a string would not match its
        // reference.
        if (type == NrbfType::String) ++nextId;
        if (!isArray(type)) continue;
        w.u8(nrbf::kArraySinglePrimitive);
        w.i32(nextId++);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // No final branch is needed, because isArray has already let through only these
                // three types.
                if constexpr (std::is_same_v<T, std::vector<bool>>) {
                    w.i32(static_cast<int32_t>(v.size()));
                    w.u8(nrbf::kPrimitiveBoolean);
                    for (bool b : v) w.u8(b ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
                    w.i32(static_cast<int32_t>(v.size()));
                    w.u8(nrbf::kPrimitiveInt32);
                    for (int32_t x : v) w.i32(x);
                } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                    w.i32(static_cast<int32_t>(v.size()));
                    w.u8(nrbf::kPrimitiveSingle);
                    for (float x : v) w.f32(x);
                }
            },
            m.value);
    }
}

}  // namespace

void writeNrbf(const NrbfRecord& record, std::vector<uint8_t>& out) {
    out.clear();
    ByteWriter w(out);
    writeHeader(w);
    // The library comes before the class, whose record ends with this same id to name it.
    w.u8(nrbf::kBinaryLibrary);
    w.i32(nrbf::kLibraryId);
    w.lengthPrefixedString(record.libraryName);
    writeClassInfo(w, record);
    writeMemberValues(w, record);
    writeArrays(w, record);
    w.u8(nrbf::kMessageEnd);
}

std::vector<uint8_t> writeNrbf(const NrbfRecord& record) {
    std::vector<uint8_t> out;
    out.reserve(256);
    writeNrbf(record, out);
    return out;
}

}  // namespace engine
