#include "apps/venue/sound_cues.h"

#include "apps/venue/game_sounds.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "core/game_manager.h"
#include "engine/core/scene.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/wedding_table_script.h"

namespace venue {

void SoundCues::frameStep(engine::Scene& scene, float) {
    engine::Platform& platform = scene.platform();
    engine::Audio& audio = platform.audio;
    if (platform.input.keyDown(kMuteKey)) audio.setMuted(!audio.muted());

    const GameManager* gm = findGameManager(scene);
    const int total = gm ? gm->totalMoney : 0;
    // The total rises only when a piece lands on the character's back.
    if (!first_ && total > total_) audio.play(sounds::kPiecePicked);
    total_ = total;

    bool paid = false, unlocked = false;
    std::map<const UnlockableContentScript*, int> prices;  // only the spots there are now
    for (const auto& e : scene.entities())
        for (const UnlockableContentScript* spot : e->getComponents<UnlockableContentScript>()) {
            auto before = prices_.find(spot);
            if (!first_ && before != prices_.end() && spot->price < before->second) {
                paid = true;
                unlocked = unlocked || spot->price == 0;
            }
            prices.emplace(spot, spot->price);
        }
    prices_ = std::move(prices);
    if (paid) audio.play(sounds::kPiecePaid);
    if (unlocked) audio.play(sounds::kSpotUnlocked);

    // Chairs landed in slots, guests sitting on them, weddings under way: counted each frame.
    int placed = 0, seated = 0, weddings = 0;
    for (const auto& e : scene.entities()) {
        if (const ChairScript* chair = e->getComponent<ChairScript>()) {
            if (chair->isPlacedToChairSlot) ++placed;
            if (chair->guest()) ++seated;
        }
        if (const WeddingTableScript* table = e->getComponent<WeddingTableScript>())
            if (table->isWeddingActive) ++weddings;
    }
    if (!first_ && placed > placed_) audio.play(sounds::kChairPlaced);
    if (!first_ && seated > seated_) audio.play(sounds::kGuestSeated);
    if (!first_ && weddings > weddings_) audio.play(sounds::kCeremony);
    placed_ = placed;
    seated_ = seated;
    weddings_ = weddings;
    first_ = false;
}

}  // namespace venue
