#pragma once

// A value, or the Status that says why there is none: what a fallible call that makes
// something returns. Build one from the value or from a failed Status; reading the value of a
// failed result is a broken contract (see contract.h), so look at ok() first.
//
//     Result<Mesh> loadMesh(const std::string& path);
//     Result<Mesh> mesh = loadMesh(path);
//     if (!mesh) return mesh.status().inFile(scenePath);
//     use(*mesh);

#include <optional>
#include <utility>

#include "engine/core/contract.h"
#include "engine/core/status.h"

namespace engine {

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // A failed status; an ok one here is a broken contract (there would be no value).
    Result(Status failure) : status_(std::move(failure)) {
        VENUE_EXPECT(!status_.ok());
        if (status_.ok()) status_ = Status::failure("no value");
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Ok when there is a value.
    const Status& status() const { return status_; }
    const std::string& message() const { return status_.message(); }

    T& value() & {
        VENUE_EXPECT(ok());
        return *value_;
    }
    const T& value() const& {
        VENUE_EXPECT(ok());
        return *value_;
    }
    T&& value() && {
        VENUE_EXPECT(ok());
        return std::move(*value_);
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Holds a value equal to `other` (a failed result equals no value).
    template <class U>
    bool operator==(const U& other) const {
        return ok() && *value_ == other;
    }

    // The value, or `fallback` when there is none.
    T valueOr(T fallback) const& { return ok() ? *value_ : std::move(fallback); }
    T valueOr(T fallback) && { return ok() ? std::move(*value_) : std::move(fallback); }

private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace engine
