#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/component.h"
#include "engine/scene/fields.h"

namespace engine {

class AnimatorController;
class AnimatorPlayback;

// The parameters of an entity's animation controller: named bools and triggers. A headless run
// keeps them as data; the renderer's poses read them and the record of what fired.
class Animator : public Component {
public:
    struct Event {
        enum class Kind { Bool, Trigger, ResetTrigger };
        Kind kind;
        std::string name;
        bool value;  // the bool's new value; true for a trigger, false for a reset
        long frame;  // the scene frame it happened in
        bool operator==(const Event&) const = default;
    };

    static constexpr size_t kDefaultRecordCapacity = 256;

    Animator();
    ~Animator() override;

    // The controller the renderer plays (its states and poses); the parameters don't read it.
    Ref<AnimatorController> controller;

    void setBool(const std::string& name, bool value);
    // False for a bool never set.
    bool getBool(const std::string& name) const;

    // A trigger stays set until a transition consumes it or it is reset.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;
    // What a transition that fires on the trigger does: clears it and tells whether it was set.
    bool consumeTrigger(const std::string& name);

    // What fired, oldest first: a bool when its value changes (setting the value it already has
    // fires nothing), every setTrigger, a reset only when it cleared a set trigger. Only the
    // latest recordCapacity() events are kept, so a long run stays bounded.
    const std::deque<Event>& record() const { return record_; }
    // setTrigger calls for `name` since creation or the last clearRecord; not limited by the
    // record's capacity.
    int triggerCount(const std::string& name) const;
    void clearRecord();
    size_t recordCapacity() const { return capacity_; }
    // At least 1; the oldest events beyond it are dropped at once.
    void setRecordCapacity(size_t capacity);

    // How many events were ever noted (the record keeps only the latest): the first kept one
    // is number recordedTotal() - record().size().
    long long recordedTotal() const { return recordedTotal_; }

    // Where the renderer keeps the controller's state for this figure; never read by the game.
    AnimatorPlayback& playback() const;

    static void declareFields(Fields<Animator>& f);

private:
    void note(Event::Kind kind, const std::string& name, bool value);

    std::map<std::string, bool> bools_;
    std::set<std::string> triggers_;
    std::map<std::string, int> triggerCounts_;
    std::deque<Event> record_;
    size_t capacity_ = kDefaultRecordCapacity;
    long long recordedTotal_ = 0;
    mutable std::unique_ptr<AnimatorPlayback> playback_;
};

}  // namespace engine
