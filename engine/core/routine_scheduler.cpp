/*
 * Runs coroutines step by step: start() takes over a routine's frame and runs it to its first
 * wait, the awaitables write that wait into the promise, and resumeDue() resumes those whose wait
 * is over. Stopping only marks an entry; removeFinished() destroys the marked and ended frames
 * once no routine is being resumed.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/entity.h"

namespace engine {

void WaitSeconds::await_suspend(Routine::Handle h) const {
    Routine::promise_type& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.waitStart = p.scheduler->clock().now;
    p.waitLength = seconds;
    p.waitFrame = p.scheduler->clock().frame;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Routine::promise_type& p = h.promise();
    p.wait = Routine::promise_type::Wait::Frame;
    p.waitFrame = p.scheduler->clock().frame;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

void RoutineScheduler::start(Routine routine, Component& owner, std::vector<Ref<Object>> touches) {
    // It would end with its entity's deactivation, which has already happened: it never runs.
    if (!owner.entity().activeInHierarchy()) return;
    for (const Ref<Object>& t : touches)
        if (!t) return;  // what it would run on is gone already
    // The entry owns the frame from here; on the returns above, the Routine still owns it and
    // destroys it unrun.
    Routine::Handle h = routine.release();
    if (!h) return;
    h.promise().scheduler = this;
    entries_.push_back(std::make_unique<Entry>(
        Entry{h, Ref<Component>(owner), &owner, &owner.entity(), std::move(touches)}));
    // The first step may start further routines and grow entries_; each Entry is allocated on its
    // own, so this reference stays valid.
    resume(*entries_.back());
    removeFinished();
}

// A NextFrame begun in frame 7 is not due in frame 7's resumeDue(), even if start() ran earlier in
// that frame; frame 8 resumes it.
bool RoutineScheduler::due(const Entry& e) const {
    const Routine::promise_type& p = e.handle.promise();
    if (p.waitFrame == clock_.frame) return false;  // a wait never ends in the frame it began
    switch (p.wait) {
        case Routine::promise_type::Wait::Seconds:
            return clock_.reached(p.waitStart, p.waitLength);
        case Routine::promise_type::Wait::Frame:
            return true;
        case Routine::promise_type::Wait::None:
            return true;
    }
    return true;
}

bool RoutineScheduler::touchesGone(const Entry& e) {
    for (const Ref<Object>& t : e.touches)
        if (!t) return true;
    return false;
}

void RoutineScheduler::resume(Entry& e) {
    ++depth_;
    e.resuming = true;
    e.handle.promise().wait = Routine::promise_type::Wait::None;
    e.handle.resume();
    e.resuming = false;
    --depth_;
}

void RoutineScheduler::resumeDue() {
    // Routines started while this runs have already run their first step.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.handle.done()) continue;
        // Only marked here, because erasing entries would shift the indexes this loop is walking.
        if (!e.owner || touchesGone(e)) {
            e.stopped = true;
            continue;
        }
        if (due(e)) resume(e);
    }
    removeFinished();
}

void RoutineScheduler::stopAll(const Component& owner) {
    // A routine that stops its own component runs on to its next wait or its end, and a later
    // removeFinished() destroys it.
    for (auto& e : entries_)
        if (e->ownerKey == &owner) e->stopped = true;
    removeFinished();
}

void RoutineScheduler::stopAll(const Entity& entity) {
    for (auto& e : entries_)
        if (e->entity == &entity) e->stopped = true;
    removeFinished();
}

void RoutineScheduler::removeFinished() {
    if (depth_ > 0) return;  // a routine is on the stack: its frame must stay until it suspends
    auto finished = [](const std::unique_ptr<Entry>& e) {
        return !e->resuming && (e->stopped || e->handle.done());
    };
    for (auto& e : entries_)
        if (finished(e)) {
            // Nulling the handle marks the entry for the erase below, which must not call done()
            // on a destroyed frame.
            e->handle.destroy();
            e->handle = {};
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return !e->handle; }),
                   entries_.end());
}

}  // namespace engine
