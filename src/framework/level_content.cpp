/*
 * Gives the level managers a stored counter and the content at a position. When there is nothing
 * to read or pick, both functions warn and return a fallback, so a caller of pick must be ready
 * for an empty reference.
 */
#include "framework/level_content.h"

#include "engine/core/log.h"
#include "framework/save_system.h"

namespace venue {

int LevelContent::counter(const engine::Scene& scene, int levelType, engine::Log& log,
                          const char* manager) {
    const SaveSystem* save = SaveSystem::Instance(scene);
    // A negative levelType turns into a huge size_t, so the single upper-bound test below rejects
    // it too.
    const auto type = static_cast<size_t>(levelType);
    if (save && type < save->currentLevelsForEachGameType.size())
        return save->currentLevelsForEachGameType[type];
    log.warning(std::string(manager) + ": no SaveSystem in the scene; level counter read as 1");
    return 1;
}

engine::Ref<LevelType1> LevelContent::pick(long n, const std::vector<engine::Ref<LevelType1>>& all,
                                           const std::vector<engine::Ref<LevelType1>>& repeat,
                                           engine::Log& log, const char* manager) {
    if (n < 0) n = 0;
    if (n < static_cast<long>(all.size())) return all[static_cast<size_t>(n)];
    if (repeat.empty()) {
        log.warning(std::string(manager) + ": level position " + std::to_string(n) +
                    " lies past allLevels and repeatLevels is empty; no level content");
        return {};
    }
    // With 3 entries in all and 2 in repeat, n = 3 gives 3 % 2 = 1, so the first repeat played is
    // repeat[1].
    return repeat[static_cast<size_t>(n % static_cast<long>(repeat.size()))];
}

}  // namespace venue
