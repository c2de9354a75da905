#pragma once

#include <cstdint>

namespace engine {

// Names one agent of a NavCrowd, as Ref<T> names an entity: the agent's slot in its crowd, the
// slot's generation when the agent joined, and the crowd itself. A default id names no agent.
// Once its agent is removed an id names nothing in any query, even after the slot has taken
// another agent; an id given out by one crowd names nothing in another.
class NavAgentId {
public:
    constexpr NavAgentId() = default;

    // Whether this is an id a crowd gave out (its agent may be gone since: ask the crowd).
    constexpr bool isSet() const { return generation_ != 0; }

    friend constexpr bool operator==(const NavAgentId&, const NavAgentId&) = default;

private:
    friend class NavCrowd;
    constexpr NavAgentId(uint32_t crowd, uint32_t slot, uint32_t generation)
        : crowd_(crowd), slot_(slot), generation_(generation) {}

    uint32_t crowd_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 only in the default id
};

}  // namespace engine
