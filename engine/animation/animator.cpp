/*
 * Keeps an entity's bools and triggers and logs their changes in a bounded record. The setters log
 * through note(), which stamps the scene frame and counts the event, so a reader can catch up
 * later by comparing recordedTotal() with the record's size. consumeTrigger changes a trigger
 * without logging it.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_playback.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace engine {

// Defined here because unique_ptr needs the complete AnimatorPlayback to delete it, and the header
// only forward-declares that type.
Animator::Animator() = default;
Animator::~Animator() = default;

AnimatorPlayback& Animator::playback() const {
    if (!playback_) playback_ = std::make_unique<AnimatorPlayback>();
    return *playback_;
}

void Animator::setBool(const std::string& name, bool value) {
    auto it = bools_.find(name);
    // A bool never set counts as false, so a first setBool(name, false) stores the entry but
    // records nothing.
    const bool old = it != bools_.end() && it->second;
    bools_[name] = value;
    if (old != value) note(Event::Kind::Bool, name, value);
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::setTrigger(const std::string& name) {
    triggers_.insert(name);
    ++triggerCounts_[name];
    note(Event::Kind::Trigger, name, true);
}

void Animator::resetTrigger(const std::string& name) {
    if (triggers_.erase(name) > 0) note(Event::Kind::ResetTrigger, name, false);
}

bool Animator::isTriggerSet(const std::string& name) const {
    return triggers_.count(name) > 0;
}

bool Animator::consumeTrigger(const std::string& name) {
    return triggers_.erase(name) > 0;
}

int Animator::triggerCount(const std::string& name) const {
    auto it = triggerCounts_.find(name);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::clearRecord() {
    // recordedTotal_ is left alone so event numbers keep rising: after 10 events and a clear, a
    // playback that had seen 4 moves on to 10.
    record_.clear();
    triggerCounts_.clear();
}

void Animator::setRecordCapacity(size_t capacity) {
    capacity_ = capacity < 1 ? 1 : capacity;
    while (record_.size() > capacity_) record_.pop_front();
}

void Animator::note(Event::Kind kind, const std::string& name, bool value) {
    record_.push_back({kind, name, value, scene().frameCount()});
    ++recordedTotal_;
    while (record_.size() > capacity_) record_.pop_front();
}

void Animator::declareFields(Fields<Animator>& f) {
    f.add("controller", &Animator::controller);
    f.add<int>("recordCapacity", [](Animator& a, const int& n) {
         // Tested as an int, before the cast, because -1 as a size_t would become a huge capacity.
         if (n < 1) {
             return Status::failure("must be at least 1, got " + std::to_string(n));
         }
         a.setRecordCapacity(static_cast<size_t>(n));
         return Status::success();
     }).atLeast(1);
    f.readFrom([](const Animator& a) { return static_cast<int>(a.recordCapacity()); });
}

}  // namespace engine
