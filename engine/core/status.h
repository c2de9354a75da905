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
    std::string file = {};
    std::string entity = {};
    std::string component = {};  // a type name, written bare: `component Door`
    std::string field = {};
};

class [[nodiscard]] Status {
public:
    // What a caller may need to tell apart beyond the message: a file that is not there is
    // often a first run, not a fault, and one too large is damaged rather than unreadable.
    enum class Kind { Failed, NotFound, TooLarge };

    Status() = default;  // ok

    static Status success() { return {}; }
    // A failure with a message already composed (non-empty; an empty one reads "failed").
    static Status failure(std::string message, Kind kind = Kind::Failed);
    // A failure at a place: `file: entity "E", component C, field "F": what`.
    static Status fault(const FaultPlace& place, const std::string& what);

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // Failed for an ok status too; only a failure says NotFound or TooLarge.
    Kind kind() const { return kind_; }
    // Empty when ok.
    const std::string& message() const { return message_; }

    // The same failure (and kind) with `file: ` ahead of its message, unless it names that file
    // already; an ok status stays ok.
    Status inFile(const std::string& file) const;
    // The same failure (and kind) placed inside `outer`: a fault of field "F" that a component
    // found in itself becomes `file: entity "E", component C, field "F": what`. Its own place
    // stays the innermost; an ok status stays ok.
    Status within(const FaultPlace& outer) const;

private:
    Status(bool failed, std::string message, Kind kind, bool placed = false)
        : failed_(failed), placed_(placed), kind_(kind), message_(std::move(message)) {}

    bool failed_ = false;
    bool placed_ = false;  // the message starts with a place (entity, component or field)
    Kind kind_ = Kind::Failed;
    std::string message_;
};

}  // namespace engine
