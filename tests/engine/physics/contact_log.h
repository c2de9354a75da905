/*
 * Turns contact hooks into text so a test can compare the order of events across entities: several
 * logs may append to one journal, while time steps and tags stay with each log.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/physics/collider.h"

namespace engine::testing {

// Writes every contact hook it hears into a shared journal as "<label>.<hook>:<other entity>"
// and remembers the time step each hook read.
class ContactLog : public Component {
public:
    // The journal is kept by reference, so it must outlive this component, even through hooks that
    // run at teardown.
    ContactLog(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    void onContactEnter(Collider& other) override { note("enter", other); }
    void onContactStay(Collider& other) override { note("stay", other); }
    void onContactExit(Collider& other) override { note("exit", other); }

    // Entry i here and in otherTags belongs to the i-th hook heard.
    std::vector<float> deltaTimes;
    std::vector<std::string> otherTags;

private:
    void note(const char* hook, Collider& other) {
        journal_.push_back(label_ + "." + hook + ":" + other.entity().name());
        deltaTimes.push_back(deltaTime());
        otherTags.push_back(other.entity().tag());
    }
    std::vector<std::string>& journal_;
    std::string label_;
};

inline long countOf(const std::vector<std::string>& journal, const std::string& entry) {
    return std::count(journal.begin(), journal.end(), entry);
}

}  // namespace engine::testing
