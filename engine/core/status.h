#pragma once

// The outcome of a call that can fail: ok, or one message that says where and what went wrong.
// A message names, as far as the caller knows them, the file, the entity, the component or field
// and what was wrong with it: `levels/a.json: entity "Door", field "speed": expected a number`.
// A Status must be looked at; dropping one is a compile error. Callers that add what they know
// wrap the inner message (`inFile`), they never replace it.

#include <string>
#include <utility>

namespace engine {

// Where a fault lies; empty parts are left out of the message.
struct FaultPlace {
    std::string file;
    std::string entity;
    std::string field;
};

class [[nodiscard]] Status {
public:
    Status() = default;  // ok

    static Status success() { return {}; }
    // A failure with a message already composed (non-empty; an empty one reads "failed").
    static Status failure(std::string message);
    // A failure at a place: `file: entity "E", field "F": what`.
    static Status fault(const FaultPlace& place, const std::string& what);

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // Empty when ok.
    const std::string& message() const { return message_; }

    // The same failure with `file: ` ahead of its message, unless it names that file already;
    // an ok status stays ok.
    Status inFile(const std::string& file) const;

private:
    Status(bool failed, std::string message) : failed_(failed), message_(std::move(message)) {}

    bool failed_ = false;
    std::string message_;
};

}  // namespace engine
