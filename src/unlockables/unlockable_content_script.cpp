#include "unlockables/unlockable_content_script.h"

#include <string>

#include "core/game_config_behaviour.h"
#include "core/game_manager.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "persistence/save_system_game_data.h"
#include "player/player_script.h"

namespace venue {
namespace {
constexpr float kFillStep = 0.05f;
constexpr float kShrink = 0.25f;
}  // namespace

void UnlockableContentScript::declareFields(engine::Fields<UnlockableContentScript>& f) {
    f.add("price", &UnlockableContentScript::price)
        .add("unlockableId", &UnlockableContentScript::unlockableId)
        .add("priceText", &UnlockableContentScript::priceText)
        .add("canvas", &UnlockableContentScript::canvas)
        .add("fillerImage", &UnlockableContentScript::fillerImage)
        .add("unlockedContent", &UnlockableContentScript::unlockedContent)
        .add("isDecorativeUnlockable", &UnlockableContentScript::isDecorativeUnlockable);
}

engine::Entity* UnlockableContentScript::SignEntity() const {
    return canvas ? &canvas->entity() : nullptr;
}

// The paid share of the full price. A spot with no full price counts as paid (the fraction
// would otherwise divide by zero).
float UnlockableContentScript::PaidFraction() const {
    if (priceTemp <= 0) return 1.0f;
    return static_cast<float>(priceTemp - price) / static_cast<float>(priceTemp);
}

void UnlockableContentScript::onStart() {
    gameManScr = FindGameManager(*this);
    priceTemp = price;
    RestoreRecord();
}

void UnlockableContentScript::RestoreRecord() {
    std::optional<UnlockableContentData> data = SaveSystemGameData::LoadUnlockableContent(*this);
    if (!data) return;
    price = data->price;
    priceTemp = data->priceTemp;
    isDecorativeUnlockable = data->isDecorativeUnlockable;
    if (fillerImage) fillerImage->setFillAmount(PaidFraction());
    if (price == 0) {
        // Shown unlocked at once: no animation and no tutorial step.
        if (engine::Entity* sign = SignEntity()) sign->setActive(false);
        if (unlockedContent) unlockedContent->setActive(true);
    }
}

void UnlockableContentScript::onUpdate() {
    if (priceText) priceText->text = std::to_string(price) + "$";
}

void UnlockableContentScript::SaveUnlockableData() {
    SaveSystemGameData::SaveUnlockableContent(*this);
}

void UnlockableContentScript::PayToUnlock() {
    if (price <= 0) return;
    price -= GameConfigBehaviour::Instance()->cfg->moneyValue;
    SaveUnlockableData();
    if (fillerImage) {
        engine::Ref<engine::Image> filler = fillerImage;
        scene().tweens().value(*fillerImage, fillerImage->fillAmount(), PaidFraction(), kFillStep,
                               [filler](float v) {
                                   if (filler) filler->setFillAmount(v);
                               });
    }
    if (price != 0) return;  // a price stepping past 0 never unlocks
    RevealContent();
}

// The plain reveal: the sign shrinks away, then the content grows in.
void UnlockableContentScript::RevealContent() {
    engine::Ref<engine::Entity> content = unlockedContent;
    engine::Vec3 contentScale = engine::Vec3::one();
    if (content) {
        contentScale = content->localScale();
        content->setLocalScale(engine::Vec3::zero());
        content->setActive(true);
    }
    if (engine::Entity* sign = SignEntity()) {
        if (engine::Collider* touch = sign->getComponent<engine::Collider>())
            scene().destroy(*touch);
        engine::Tweens& tweens = scene().tweens();
        tweens.scale(*sign, engine::Vec3::zero(), kShrink)
            .setEase(engine::Ease::InOutSine)
            .onComplete([&tweens, content, contentScale] {
                if (content)
                    tweens.scale(*content, contentScale, kShrink).setEase(engine::Ease::InOutSine);
            });
    } else if (content) {
        scene().tweens().scale(*content, contentScale, kShrink).setEase(engine::Ease::InOutSine);
    }
    if (gameManScr)
        if (PlayerScript* player = gameManScr->playerScript()) player->unlockableDelayTime = 1.0f;
}

}  // namespace venue
