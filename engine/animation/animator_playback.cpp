/*
 * Replays an Animator's recorded events through a controller's states and tells which state to
 * show and how far a fade has come. advance() takes the events frame by frame: runEnds first moves
 * on from clips that have finished, then fireTransitions tries the bools and triggers. Both change
 * state through enter(), which sets the times that blend() reads. blend() changes nothing, so
 * advance() has to bring the state up to date first.
 */
#include "engine/animation/animator_playback.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/model.h"

namespace engine {
namespace {

// Transitions that may follow each other at one moment; a loop of them stops here.
constexpr int kMaxChain = 8;

}  // namespace

void AnimatorPlayback::advance(const Animator& animator, const AnimatorController& c, double now,
                               double frameLength) {
    if (c.states.empty()) return;
    const auto& record = animator.record();
    // The number of the oldest kept event: with 300 recorded and 256 kept, it is 44.
    const long long first = animator.recordedTotal() - static_cast<long long>(record.size());
    // Controllers are told apart by address, so changing one in place does not start the playback
    // over.
    if (controller_ != &c) {
        controller_ = &c;
        state_ = -1;
        bools_.clear();
        seen_ = first;
        // Dated back to the oldest kept event when that is earlier than now, so the replay does
        // not begin before the state was entered.
        enter(c, 0, record.empty() ? now : std::min(now, record.front().frame * frameLength), 0);
    }
    seen_ = std::max(seen_, first);  // what the record no longer keeps is lost
    // Turns an event number into an index: with first at 44 and seen_ at 50, the replay begins at
    // index 6.
    size_t i = static_cast<size_t>(seen_ - first);
    while (i < record.size()) {
        const long frame = record[i].frame;
        const double t = std::min(now, frame * frameLength);
        // Clips that ended by this frame move on first, so its events meet the state the figure
        // had reached by then.
        runEnds(c, t);
        // Made anew for each frame, so an unused trigger does not carry over. Within a frame order
        // counts: a set followed by a reset leaves nothing.
        std::set<std::string> fired;
        for (; i < record.size() && record[i].frame == frame; ++i) {
            const Animator::Event& e = record[i];
            if (e.kind == Animator::Event::Kind::Bool) bools_[e.name] = e.value;
            if (e.kind == Animator::Event::Kind::Trigger) fired.insert(e.name);
            if (e.kind == Animator::Event::Kind::ResetTrigger) fired.erase(e.name);
        }
        fireTransitions(c, t, fired);
    }
    seen_ = animator.recordedTotal();
    // The bools as they are now, in case the record dropped some of their changes.
    bool changed = false;
    for (const auto& t : c.transitions)
        for (const auto& cond : t.when) {
            const bool v = animator.getBool(cond.parameter);
            auto it = bools_.find(cond.parameter);
            // A bool not yet in the map counts as changed even when false, so after a fresh start
            // a condition such as "!walk" is tried although nothing was recorded.
            if (it == bools_.end() || it->second != v) changed = true;
            bools_[cond.parameter] = v;
        }
    runEnds(c, now);
    if (changed) {
        std::set<std::string> none;
        fireTransitions(c, now, none);
    }
}

AnimatorPlayback::Blend AnimatorPlayback::blend(double now) const {
    Blend b;
    b.current = {state_, std::max(0.0, now - entered_)};
    // With a fade of 0.5 begun at 2, the weight at 2.125 is 0.25; from 2.5 on, only the current
    // state is given.
    if (previous_ >= 0 && fadeLength_ > 0 && now - fadeStart_ < fadeLength_) {
        b.previous = {previous_, std::max(0.0, now - previousEntered_)};
        b.weight = static_cast<float>(std::clamp((now - fadeStart_) / fadeLength_, 0.0, 1.0));
    }
    return b;
}

// Saves the old state before overwriting it. Only one left state is kept, so entering another in
// mid-fade drops the older one. The first entry has nothing to leave and gets no fade.
void AnimatorPlayback::enter(const AnimatorController&, int state, double time, float fade) {
    previous_ = state_;
    previousEntered_ = entered_;
    state_ = state;
    entered_ = time;
    fadeStart_ = time;
    fadeLength_ = previous_ >= 0 ? fade : 0;
}

void AnimatorPlayback::fireTransitions(const AnimatorController& c, double time,
                                       std::set<std::string>& fired) {
    for (int step = 0; step < kMaxChain; ++step) {
        const AnimatorController::Transition* chosen = nullptr;
        int target = -1;
        for (int pass = 0; pass < 2 && !chosen; ++pass)
            for (const auto& t : c.transitions) {
                const bool any = t.from == AnimatorController::kAnyState;
                // The first pass takes only transitions from "any", the second only the others;
                // atEnd ones belong to runEnds.
                if (t.atEnd || any != (pass == 0)) continue;
                if (!any && c.findState(t.from) != state_) continue;
                const int to = c.findState(t.to);
                // Without the second test, an "any" transition whose bools stay true would keep
                // re-entering its own state and restarting the clip.
                if (to < 0 || (any && to == state_)) continue;
                bool holds = t.trigger.empty() || fired.count(t.trigger) > 0;
                for (const auto& cond : t.when) {
                    auto it = bools_.find(cond.parameter);
                    holds = holds && (it != bools_.end() && it->second) == cond.value;
                }
                if (!holds) continue;
                chosen = &t;
                target = to;
                break;
            }
        if (!chosen) return;
        // Used up here, or the next step of the chain could fire on the same trigger again.
        if (!chosen->trigger.empty()) fired.erase(chosen->trigger);
        enter(c, target, time, c.fadeOf(*chosen));
    }
}

void AnimatorPlayback::runEnds(const AnimatorController& c, double upTo) {
    for (int step = 0; step < kMaxChain; ++step) {
        const double end = entered_ + clipLength(c, state_);
        if (end > upTo) return;
        const AnimatorController::Transition* chosen = nullptr;
        for (const auto& t : c.transitions)
            if (t.atEnd && c.findState(t.from) == state_) {
                chosen = &t;
                break;
            }
        if (!chosen) return;
        // Entered at the clip's end, not at upTo, so late pictures keep exact times: entered at 1
        // with a length of 2 and upTo 3.5, the next state starts at 3 and has already run 0.5.
        enter(c, c.findState(chosen->to), end, c.fadeOf(*chosen));
    }
}

// A length of 0, for a missing model or clip, makes the state end as soon as it is entered.
double AnimatorPlayback::clipLength(const AnimatorController& c, int state) const {
    if (state < 0 || !c.model.get()) return 0;
    const Model::Clip* clip = c.model->findClip(c.states[static_cast<size_t>(state)].clip);
    return clip ? clip->length : 0;
}

}  // namespace engine
