/*
 * Decodes a byte stream into a record by walking it once from front to back, with the schema
 * telling what must come next. Reader runs the stages in stream order and takes its bytes through
 * Cursor, which does the bounds checks. Primitive and string values are stored as they are met,
 * while an array member only leaves a reference that is matched by id to a record after the class.
 * One id set is shared by all stages, so no object can claim an id already taken. The first
 * mismatch ends the decoding, and no partial record is returned.
 */
#include "engine/storage/nrbf_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/storage/nrbf_format.h"

namespace engine {
namespace {

// Bounds-checked little-endian reads over a byte span. Every read fails rather than run past
// the end; a failed read leaves the cursor where it was.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : p_(data), left_(size) {}

    size_t remaining() const { return left_; }

    bool u8(uint8_t& v) {
        if (left_ < 1) return false;
        v = *p_;
        advance(1);
        return true;
    }

    bool u32(uint32_t& v) {
        if (left_ < 4) return false;
        v = 0;
        // Goes from the highest byte down, so the result does not depend on the machine's byte
        // order: 01 02 00 00 gives 0x00000201, which is 513.
        for (int i = 3; i >= 0; --i) v = (v << 8) | p_[i];
        advance(4);
        return true;
    }

    bool u64(uint64_t& v) {
        if (left_ < 8) return false;
        v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | p_[i];
        advance(8);
        return true;
    }

    bool i32(int32_t& v) {
        uint32_t u;
        if (!u32(u)) return false;
        // Keeps the bit pattern, so FF FF FF FF reads as -1, the header id that header() expects.
        v = static_cast<int32_t>(u);
        return true;
    }

    bool i64(int64_t& v) {
        uint64_t u;
        if (!u64(u)) return false;
        v = static_cast<int64_t>(u);
        return true;
    }

    bool f32(float& v) {
        uint32_t bits;
        if (!u32(bits)) return false;
        // Copies the bits rather than converting the number: 0x3F800000 becomes 1.0f, not
        // 1065353216.0f.
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }

    bool f64(double& v) {
        uint64_t bits;
        if (!u64(bits)) return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }

    // Only 0 and 1 are booleans; the serializer writes nothing else.
    bool boolean(bool& v) {
        uint8_t b;
        // Looks at the byte before taking it, so a refused value is not consumed; the length test
        // must come first because it guards p_[0].
        if (left_ < 1 || p_[0] > 1) return false;
        u8(b);
        v = b != 0;
        return true;
    }

    bool expectByte(uint8_t expected) {
        if (left_ < 1 || p_[0] != expected) return false;
        advance(1);
        return true;
    }

    // A length of at most 5 groups of 7 bits (the fifth holding only 3), at most maxBytes and
    // at most what remains, then that many bytes.
    bool lengthPrefixedString(std::string& s, size_t maxBytes = kNrbfMaxStringBytes) {
        // The prefix and the text are taken in separate steps, so the starting point is kept to
        // undo both when the second one fails.
        const uint8_t* start = p_;
        const size_t startLeft = left_;
        uint32_t length = 0;
        for (size_t i = 0;; ++i) {
            uint8_t b;
            if (i == nrbf::kMaxLengthPrefixBytes || !u8(b)) return rewind(start, startLeft);
            // Four groups fill 28 bits, so the fifth may add only 3 more to stay within 2^31 - 1.
            // A continuation bit here also exceeds 0x07 and is refused.
            if (i == nrbf::kMaxLengthPrefixBytes - 1 && b > 0x07) return rewind(start, startLeft);
            // The lowest group comes first: AC 02 gives 44 | (2 << 7), which is 300.
            length |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > maxBytes || length > left_) return rewind(start, startLeft);
        s.assign(reinterpret_cast<const char*>(p_), length);
        advance(length);
        return true;
    }

    // Reads a string and compares it with the expected one without keeping a copy.
    bool expectString(const std::string& expected) {
        std::string s;
        // On a mismatch the string has already been consumed; that does no harm in classInfo(),
        // which gives up the whole stream then.
        return lengthPrefixedString(s) && s == expected;
    }

private:
    void advance(size_t n) {
        p_ += n;
        left_ -= n;
    }

    // Returns false so that a failing read can restore the cursor and report failure in one
    // statement.
    bool rewind(const uint8_t* p, size_t left) {
        p_ = p;
        left_ = left;
        return false;
    }

    const uint8_t* p_;
    size_t left_;
};

// Bytes that one element takes in the stream. arrayBody() divides by this, so it must not be zero
// there: a new array type needs its case here as well as in arrayBody().
size_t elementSize(NrbfType arrayType) {
    switch (arrayType) {
        case NrbfType::BooleanArray:
            return 1;
        case NrbfType::Int32Array:
            return 4;
        case NrbfType::SingleArray:
            return 4;
        default:
            return 0;
    }
}

// Ids of the objects met so far; every id in a stream names one object.
class IdSet {
public:
    // Refuses zero, negative and repeated ids. A linear search is enough because the set stays
    // small: the library, the root and at most one id for each member of the schema.
    bool add(int32_t id) {
        if (id <= 0) return false;
        for (int32_t seen : ids_)
            if (seen == id) return false;
        ids_.push_back(id);
        return true;
    }

private:
    std::vector<int32_t> ids_;
};

// An array member whose contents have not been read yet: its index in the schema and the id its
// record must carry. Once resolved, it cannot be matched by a second record with the same id.
struct PendingArray {
    size_t member;
    int32_t id;
    bool resolved = false;
};

// Decodes one stream and is used once: the cursor moves on and read() moves the record out. It
// holds the schema by reference, so the schema must outlive it.
class Reader {
public:
    Reader(const uint8_t* data, size_t size, const NrbfSchema& schema)
        : in_(data, size), schema_(schema) {}

    // The order is that of the stream, and later stages rely on earlier ones: classInfo() needs
    // the root and library ids, memberValues() the member slots, and arrays() the references
    // collected by memberValues().
    Result<NrbfRecord> read() {
        if (!header()) return Status::failure("not an object stream (header)");
        if (!library()) return Status::failure("no library record of the expected name");
        if (!classInfo()) return Status::failure("not a " + schema_.className + " record layout");
        if (!memberValues()) return Status::failure("damaged member values");
        if (!arrays()) return Status::failure("damaged or missing arrays");
        if (!in_.expectByte(nrbf::kMessageEnd)) return Status::failure("no end of the stream");
        if (in_.remaining() != 0) return Status::failure("bytes after the end of the stream");
        return std::move(record_);
    }

private:
    // The root id is only stored here. classInfo() compares it with the object's own id and
    // refuses it there if it is not positive, so a root id other than 1 is accepted.
    bool header() {
        int32_t headerId, major, minor;
        return in_.expectByte(nrbf::kSerializedStreamHeader) && in_.i32(rootId_) &&
               in_.i32(headerId) && in_.i32(major) && in_.i32(minor) &&
               headerId == nrbf::kHeaderId && major == nrbf::kMajorVersion &&
               minor == nrbf::kMinorVersion;
    }

    bool library() {
        if (!in_.expectByte(nrbf::kBinaryLibrary) || !in_.i32(libraryId_) || !ids_.add(libraryId_))
            return false;
        if (!in_.lengthPrefixedString(record_.libraryName)) return false;
        return !schema_.libraryName || record_.libraryName == *schema_.libraryName;
    }

    // The root object: its id is the header's root id, its class and member layout are the
    // schema's, and it belongs to the library just read.
    bool classInfo() {
        int32_t objectId, memberCount, libraryRef;
        if (!in_.expectByte(nrbf::kClassWithMembersAndTypes) || !in_.i32(objectId) ||
            objectId != rootId_ || !ids_.add(objectId))
            return false;
        if (!in_.lengthPrefixedString(record_.className) || record_.className != schema_.className)
            return false;
        // Once the count equals the schema's, the loops below can run over the schema and not over
        // a number taken from the stream.
        if (!in_.i32(memberCount) || memberCount < 0 ||
            static_cast<size_t>(memberCount) != schema_.members.size())
            return false;
        // The layout comes as separate runs, so these loops cannot be merged: all names, then all
        // binary types, then the primitive types. For an Int32 and a String member that is two
        // names, the bytes 0 and 1, and the single byte 8.
        for (const NrbfMemberSpec& description : schema_.members)
            if (!in_.expectString(description.name)) return false;
        for (const NrbfMemberSpec& description : schema_.members)
            if (!in_.expectByte(nrbf::wireTypeOf(description.type).binaryType)) return false;
        for (const NrbfMemberSpec& description : schema_.members) {
            const nrbf::WireType wire = nrbf::wireTypeOf(description.type);
            // A string has no primitive type byte in the stream; expecting one would shift
            // everything after it.
            if (wire.binaryType != nrbf::kBinaryTypeString && !in_.expectByte(wire.primitiveType))
                return false;
        }
        if (!in_.i32(libraryRef) || libraryRef != libraryId_) return false;
        record_.members.reserve(schema_.members.size());
        // Makes a slot for each member up front, because values are assigned by index and arrays
        // are filled in only after all the other members.
        for (const NrbfMemberSpec& description : schema_.members)
            record_.members.push_back({description.name, NrbfValue{}});
        return true;
    }

    bool memberValues() {
        for (size_t i = 0; i < schema_.members.size(); ++i)
            if (!memberValue(i)) return false;
        return true;
    }

    bool memberValue(size_t index) {
        NrbfValue& value = record_.members[index].value;
        // The schema's type can steer the reading because classInfo() has checked that the stream
        // announces the same types.
        switch (schema_.members[index].type) {
            case NrbfType::Boolean:
                return readInto<bool>(value, &Cursor::boolean);
            case NrbfType::Int32:
                return readInto<int32_t>(value, &Cursor::i32);
            case NrbfType::Int64:
                return readInto<int64_t>(value, &Cursor::i64);
            case NrbfType::Single:
                return readInto<float>(value, &Cursor::f32);
            case NrbfType::Double:
                return readInto<double>(value, &Cursor::f64);
            case NrbfType::String:
                return stringObject(value);
            default:
                return arrayReference(index);
        }
    }

    template <typename T>
    bool readInto(NrbfValue& value, bool (Cursor::*read)(T&)) {
        T v{};
        if (!(in_.*read)(v)) return false;
        value = v;
        return true;
    }

    // A string's contents stand in place among the member values, unlike an array's, so it can be
    // stored at once.
    bool stringObject(NrbfValue& value) {
        int32_t id;
        std::string s;
        if (!in_.expectByte(nrbf::kBinaryObjectString) || !in_.i32(id) || !ids_.add(id) ||
            !in_.lengthPrefixedString(s))
            return false;
        value = std::move(s);
        return true;
    }

    bool arrayReference(size_t index) {
        int32_t id;
        // Adding the id here makes two members that refer to the same array fail, as does a
        // reference to the id of a string, the library or the root.
        if (!in_.expectByte(nrbf::kMemberReference) || !in_.i32(id) || !ids_.add(id)) return false;
        pending_.push_back({index, id});
        return true;
    }

    // One array record for each reference, in any order, before the end of the message.
    bool arrays() {
        // Each pass must resolve a different reference, so as many passes as there are references
        // leave none open. With references 3 and 4, records in the order 4, 3 are accepted, while
        // 3, 3 fails at the second.
        for (size_t n = 0; n < pending_.size(); ++n) {
            int32_t id;
            if (!in_.expectByte(nrbf::kArraySinglePrimitive) || !in_.i32(id)) return false;
            PendingArray* target = nullptr;
            for (PendingArray& p : pending_)
                if (p.id == id && !p.resolved) target = &p;
            // The pointer into pending_ stays valid because nothing is added to the vector during
            // this stage.
            if (target == nullptr || !arrayBody(*target)) return false;
            target->resolved = true;
        }
        return true;
    }

    bool arrayBody(const PendingArray& pending) {
        const NrbfMemberSpec& description = schema_.members[pending.member];
        int32_t length;
        if (!in_.i32(length) || length < 0) return false;
        if (description.arrayLength && static_cast<uint32_t>(length) != *description.arrayLength)
            return false;
        if (!in_.expectByte(nrbf::wireTypeOf(description.type).primitiveType)) return false;
        // Check the claim against what is left before allocating for it.
        const size_t count = static_cast<size_t>(length);
        // Divides rather than multiplying the count, which could overflow where size_t is 32 bits.
        // With 10 bytes left an Int32Array may claim 10 / 4 = 2 elements, so 3 is refused.
        if (count > in_.remaining() / elementSize(description.type)) return false;

        NrbfValue& value = record_.members[pending.member].value;
        switch (description.type) {
            case NrbfType::BooleanArray:
                return readArray<bool>(value, count, &Cursor::boolean);
            case NrbfType::Int32Array:
                return readArray<int32_t>(value, count, &Cursor::i32);
            case NrbfType::SingleArray:
                return readArray<float>(value, count, &Cursor::f32);
            default:
                return false;
        }
    }

    template <typename T>
    bool readArray(NrbfValue& value, size_t count, bool (Cursor::*read)(T&)) {
        std::vector<T> items;
        items.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            // Reads into a local because an element of std::vector<bool> is a proxy that cannot
            // bind to the bool& the read function takes.
            T v{};
            if (!(in_.*read)(v)) return false;
            items.push_back(v);
        }
        value = std::move(items);
        return true;
    }

    Cursor in_;
    const NrbfSchema& schema_;
    NrbfRecord record_;
    IdSet ids_;
    int32_t rootId_ = 0;
    int32_t libraryId_ = 0;
    std::vector<PendingArray> pending_;
};

}  // namespace

Result<NrbfRecord> readNrbf(const uint8_t* data, size_t size, const NrbfSchema& expected) {
    if (data == nullptr) return Status::failure("no stream");
    // A stream of exactly 1048576 bytes still passes; one byte more is refused before any of it is
    // read.
    if (size > kNrbfMaxStreamBytes)
        return Status::failure("stream too large (" + std::to_string(size) + " bytes)",
                               Status::Kind::TooLarge);
    return Reader(data, size, expected).read();
}

}  // namespace engine
