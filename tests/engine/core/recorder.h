/*
 * Records the order in which components receive their hooks: recorders that share one journal
 * append to it in turn, so its lines show the order across all of them.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"

namespace engine::testing {

// A component that writes every hook it receives into a shared journal as "<label>.<hook>".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label, int order = 0)
        : journal_(journal), label_(std::move(label)), order_(order) {}
    int executionOrder() const override { return order_; }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onQuit() override { note("quit"); }

private:
    void note(const char* hook) { journal_.push_back(label_ + "." + hook); }
    // Held by reference, so the journal must outlive its recorders, whose disable and destroy
    // hooks may still write during teardown.
    std::vector<std::string>& journal_;
    std::string label_;
    int order_;
};

}  // namespace engine::testing
