#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/contract.h"

namespace engine {

class Object;

// The shared block behind weak handles: it outlives its object and reads as empty once the
// object is gone, so a handle never dangles.
struct Lifeline {
    Object* object = nullptr;
};

// Base of everything a handle can point at: entities and components.
class Object {
public:
    Object() : lifeline_(std::make_shared<Lifeline>(Lifeline{this})) {}
    virtual ~Object() { lifeline_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

private:
    std::shared_ptr<Lifeline> lifeline_;
};

// A weak handle to an entity or a component. Reads as empty once its target is destroyed.
// get() and the bool test are for handles that may be empty; `->` and `*` promise a live target
// (a broken promise stops debug and sanitizer builds, see contract.h).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? target->lifeline() : nullptr), target_(target) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life_ && life_->object ? target_ : nullptr; }
    T* operator->() const {
        T* target = get();
        VENUE_EXPECT(target != nullptr);
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<Lifeline> life_;
    T* target_ = nullptr;
};

}  // namespace engine
