#include "apps/venue/narrator.h"

#include "core/game_manager.h"
#include "engine/core/scene.h"
#include "player/player_script.h"
#include "unlockables/unlockable_content_script.h"

namespace venue {

void Narrator::observe(engine::Scene& scene) {
    engine::Entity* hub = scene.find("GameManager");
    const GameManager* gm = hub ? hub->getComponent<GameManager>() : nullptr;
    const PlayerScript* player = gm ? gm->playerScript() : nullptr;
    if (!player) return;
    const double t = scene.time();
    const size_t carried = player->stackedMoneyList.size();
    if (!first_ && gm->totalMoney > total_)
        std::fprintf(out_, "%7.2fs  collected a piece: total %d, carrying %zu\n", t, gm->totalMoney,
                     carried);

    for (const auto& e : scene.entities())
        for (const UnlockableContentScript* spot : e->getComponents<UnlockableContentScript>()) {
            auto [it, isNew] = prices_.emplace(spot, spot->price);
            if (!isNew && spot->price < it->second) {
                std::fprintf(out_, "%7.2fs  paid %d into pay spot %d: %d$ left\n", t,
                             it->second - spot->price, spot->unlockableId, spot->price);
                if (spot->price == 0)
                    std::fprintf(out_, "%7.2fs  pay spot %d unlocked\n", t, spot->unlockableId);
            }
            it->second = spot->price;
        }
    first_ = false;
    total_ = gm->totalMoney;
}

}  // namespace venue
