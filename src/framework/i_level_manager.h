#pragma once

namespace venue {

// Chooses the content of the current level from the stored counters.
class ILevelManager {
public:
    virtual ~ILevelManager() = default;
    virtual void SetupLevelIndex() = 0;
};

}  // namespace venue
