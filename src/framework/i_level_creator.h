#pragma once

namespace venue {

// The hook in which a game builds its level (spawns entities, precomputes values).
class ILevelCreator {
public:
    virtual ~ILevelCreator() = default;
    virtual void CreateLevel() = 0;
};

}  // namespace venue
