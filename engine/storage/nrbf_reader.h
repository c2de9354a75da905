#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/result.h"
#include "engine/storage/nrbf_record.h"

namespace engine {

// Streams larger than this are refused outright; our records are a few hundred bytes.
inline constexpr size_t kNrbfMaxStreamBytes = 1 << 20;
// Longest string (library, class or member name, string value) the reader accepts.
inline constexpr size_t kNrbfMaxStringBytes = 64 * 1024;

// Decodes one object stream whose root is a class record of exactly the expected shape:
// class name, member names in order, member types, array lengths where the schema fixes them,
// and the library name where the schema names one. Anything else fails, saying which part of the
// stream was wrong: a truncated or damaged stream, trailing bytes, unknown or unexpected record
// types, inconsistent ids, another class or layout.
//
// Every length read from the stream is checked against the bytes that remain before anything
// is allocated for it, so a damaged length field cannot make the reader allocate its claim.
// Arrays are found by the id their member refers to; each array must be referred to once.
Result<NrbfRecord> readNrbf(const uint8_t* data, size_t size, const NrbfSchema& expected);

}  // namespace engine
