/*
 * Takes payments for one spot and turns the last of them into an effect. restore() loads the price
 * and flags, PayToUnlock() lowers and saves the price, and at 0 unlockByKind() passes control to a
 * chain, the floor, the table or the plain content. The saved price is the link between runs: when
 * it is restored as 0, the end state is set directly instead of being animated. Tweens and
 * routines finish later than the call that starts them, so they hold references and test them
 * again before use.
 */
#include "unlockables/unlockable_content_script.h"

#include <string>

#include "core/game_config_behaviour.h"
#include "core/game_manager.h"
#include "engine/camera/focus_camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/math/saturating.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "persistence/game_keys.h"
#include "persistence/save_system_game_data.h"
#include "player/player_script.h"
#include "tutorial/tutorial_manager.h"
#include "unlockables/capacity_upgrade_parent_script.h"
#include "unlockables/hiring_assistant_parent_script.h"

namespace venue {
namespace {
// Both in seconds: the bar's move after one payment, and each shrink or grow of a sign or of plain
// content.
constexpr float kFillStep = 0.05f;
constexpr float kShrink = 0.25f;
// Focus cameras take the view at 15 and give it back at 5.
constexpr int kFocusPriority = 15;
constexpr int kUnfocusPriority = 5;
// kFloorDip and kTableShrink are factors on the current scale, not times: a table at scale 2
// shrinks to 0.8.
constexpr float kFloorDip = 0.9f;
constexpr float kFloorDipSeconds = 0.1f;
constexpr float kTableShrink = 0.4f;
constexpr float kTableSwapSeconds = 0.2f;

void setPriority(const engine::Ref<engine::FocusCamera>& camera, int priority) {
    if (camera) camera->setPriority(priority);
}
}  // namespace

// priceTemp is not listed, because restore() fills it from the price or from the record.
void UnlockableContentScript::declareFields(engine::Fields<UnlockableContentScript>& f) {
    using S = UnlockableContentScript;
    f.add("price", &S::price)
        .add("unlockableId", &S::unlockableId)
        .add("priceText", &S::priceText)
        .add("canvas", &S::canvas)
        .add("fillerImage", &S::fillerImage)
        .add("unlockedContent", &S::unlockedContent)
        .add("decorativeToFocus", &S::decorativeToFocus)
        .add("decorativeFocusCam", &S::decorativeFocusCam)
        .add("capacityLevelText", &S::capacityLevelText)
        .add("isTutorialUnlockable", &S::isTutorialUnlockable)
        .add("isCapacityUpgrade", &S::isCapacityUpgrade)
        .add("isHiringAssistant", &S::isHiringAssistant)
        .add("isDecorative", &S::isDecorative)
        .add("isDecorativeUnlockable", &S::isDecorativeUnlockable)
        .add("isGroundTextureChanger", &S::isGroundTextureChanger)
        .add("groundMat", &S::groundMat)
        .add("isWeddingTableUpgrade", &S::isWeddingTableUpgrade)
        .add("table_1", &S::table_1)
        .add("table_2", &S::table_2)
        .add("vcamForWeddingTableUpgrade", &S::vcamForWeddingTableUpgrade);
}

// The reference check, the live unlock and the effect at start all branch on this result, so a
// spot with several flags set is treated alike in all three.
UnlockableContentScript::Kind UnlockableContentScript::kind() const {
    if (isCapacityUpgrade) return Kind::Capacity;
    if (isHiringAssistant) return Kind::Hiring;
    if (isGroundTextureChanger) return Kind::GroundTexture;
    if (isWeddingTableUpgrade) return Kind::TableUpgrade;
    return Kind::Plain;
}

// A price below 0 takes no payment either, although isUnlocked() is true at exactly 0 only.
bool UnlockableContentScript::takesPayment() const {
    if (isDecorative && !isDecorativeUnlockable) return false;  // not revealed yet
    return price > 0;
}

engine::Status UnlockableContentScript::checkReferences() const {
    switch (kind()) {
        case Kind::GroundTexture:
            if (!groundMat)
                return fieldFault("groundMat", "a floor-texture spot needs its material");
            break;
        case Kind::TableUpgrade:
            if (!table_1)
                return fieldFault("table_1", "a table-upgrade spot needs the table it replaces");
            if (!table_2)
                return fieldFault("table_2", "a table-upgrade spot needs its upgraded table");
            break;
        // The other kinds pass with references unset, since the code tests the sign, bar, texts
        // and content before using them.
        default:
            break;
    }
    return engine::Status::success();
}

engine::Entity* UnlockableContentScript::signEntity() const {
    return canvas ? &canvas->entity() : nullptr;
}

// The paid share of the full price. A spot with no full price counts as paid (the fraction
// would otherwise divide by zero). In double: a stored price may be any int32, and the
// difference of two need not fit one.
float UnlockableContentScript::paidFraction() const {
    if (priceTemp <= 0) return 1.0f;
    // With a full price of 200 and 50 left, 150 / 200 fills the bar to 0.75.
    const double paid = static_cast<double>(priceTemp) - static_cast<double>(price);
    return static_cast<float>(paid / static_cast<double>(priceTemp));
}

void UnlockableContentScript::onCreate() {
    gameManScr = findGameManager(*this);
    restore();
}

void UnlockableContentScript::restore() {
    if (restored_) return;
    // Set before loading, so a spot without a record is not looked up again. A second restore
    // after a payment would also reset priceTemp to the reduced price.
    restored_ = true;
    // Without a record the scene's price is the full price; a record replaces both values below,
    // so a part-paid spot keeps its original full price.
    priceTemp = price;
    const engine::Result<UnlockableContentData> data =
        SaveSystemGameData::LoadUnlockableContent(*this);
    if (!data) return;
    price = data->price;
    priceTemp = data->priceTemp;
    isDecorativeUnlockable = data->isDecorativeUnlockable;
    // Set directly rather than tweened, so the bar shows the earlier payments from the start.
    if (fillerImage) fillerImage->setFillAmount(paidFraction());
    // A paid chain step keeps its sign: its chain decides what is shown.
    if (price == 0 && !isCapacityUpgrade && !isHiringAssistant) {
        // Shown unlocked at once: no animation and no tutorial step.
        if (engine::Entity* sign = signEntity()) sign->setActive(false);
        if (unlockedContent) unlockedContent->setActive(true);
    }
}

void UnlockableContentScript::onStart() {
    if (!gameManScr) gameManScr = findGameManager(*this);
    restore();
    // Needs the restored price, hence after restore(). Only floor and table spots do anything
    // here; for plain spots restore() has already shown the content.
    if (isUnlocked()) applyPaidEffectAtOnce();
    if (!isDecorative && decorativeToFocus) revealDecorative();
    if (isCapacityUpgrade && capacityLevelText)
        if (PlayerScript* player = gameManScr ? gameManScr->playerScript() : nullptr)
            capacityLevelText->setText(std::to_string(player->chairStackMaxCapacity));
}

// A decorative spot already revealed shows its sign at once; otherwise it is revealed now.
void UnlockableContentScript::revealDecorative() {
    UnlockableContentScript* decorative =
        decorativeToFocus->getComponent<UnlockableContentScript>();
    // A spot that names itself stops here, as does a target without a pay spot.
    if (!decorative || decorative == this) return;
    decorative->restore();  // its stored flag, not the scene's, decides
    if (!decorative->isDecorativeUnlockable) {
        // The routine saves the decorative spot's record straight away. The restore() above has
        // filled its price and priceTemp by then, so the stored values are not replaced by
        // unrestored ones.
        startRoutine(OpenDecorativeWithCamMove());
        return;
    }
    if (engine::Entity* sign = decorative->signEntity()) sign->setLocalScale(engine::Vec3::one());
}

void UnlockableContentScript::onUpdate() {
    // Rewritten at each update, so payments and restores change only the price and leave the text
    // alone.
    if (priceText) priceText->setText(std::to_string(price) + "$");
}

void UnlockableContentScript::SaveUnlockableData() {
    SaveSystemGameData::SaveUnlockableContent(*this);
}

void UnlockableContentScript::PayToUnlock() {
    if (!takesPayment()) return;
    // Saturates at the int limits, not at 0. With a money value of 10, a price of 30 goes 20, 10,
    // 0 and unlocks; 25 goes 15, 5, -5 and misses 0. A price therefore has to be a multiple of the
    // money value.
    price =
        engine::subtractSaturating(price, GameConfigBehaviour::Instance(scene())->cfg->moneyValue);
    // Saved before any effect starts: if the game closes during the animation, the next run finds
    // the spot paid and sets its end state.
    SaveUnlockableData();
    if (fillerImage) {
        engine::Ref<engine::Image> filler = fillerImage;
        // Starts from the amount shown now, not from the previous paid share, so a payment
        // arriving during the last move continues without a jump. The reference is tested in each
        // step because the image may be gone by then.
        scene().tweens().value(*fillerImage, fillerImage->fillAmount(), paidFraction(), kFillStep,
                               [filler](float v) {
                                   if (filler) filler->setFillAmount(v);
                               });
    }
    if (price != 0) return;  // a price stepping past 0 never unlocks
    unlockByKind();
}

void UnlockableContentScript::unlockByKind() {
    switch (kind()) {
        case Kind::Capacity: {
            if (PlayerScript* player = gameManScr ? gameManScr->playerScript() : nullptr) {
                // Raised before the chain is told, since the next capacity step writes this number
                // on its sign when it starts.
                ++player->chairStackMaxCapacity;
                SaveSystemGameData::SavePlayer(*player);
            }
            // The chain shrinks and hides the whole step; the sign is not touched.
            if (auto* chain = entity().getComponentInParent<CapacityUpgradeParentScript>())
                chain->IncreaseCapacityUpgradeLevel();
            return;
        }
        case Kind::Hiring:
            if (auto* chain = entity().getComponentInParent<HiringAssistantParentScript>())
                chain->IncreaseHiredAssistantLevel();
            return;
        case Kind::GroundTexture: {
            // Recorded at the payment, not after the animation, so the next start already knows
            // which floor was bought last.
            if (engine::PreferenceStore* prefs = scene().platform().prefs)
                prefs->setInt(keys::kFloorSpotPaidLast, unlockableId);
            engine::Ref<UnlockableContentScript> self(this);
            shrinkSign([self] {
                if (self) self->ChangeGroundTexture(self->groundMat);
            });
            return;
        }
        case Kind::TableUpgrade: {
            // The shrink takes 0.25 s, and the spot may be destroyed before the callback runs.
            engine::Ref<UnlockableContentScript> self(this);
            shrinkSign([self] {
                if (self) self->startRoutine(self->WeddingTableUpgrade());
            });
            return;
        }
        case Kind::Plain:
            revealContent();
            return;
    }
}

// Without a sign, `then` runs inside this call; with one, it runs 0.25 s later. Callers must
// finish their own preparation first. The sign stays active at scale zero, but a touch on it pays
// nothing, because takesPayment() is false at price 0.
void UnlockableContentScript::shrinkSign(std::function<void()> then) {
    engine::Entity* sign = signEntity();
    if (!sign) {
        then();
        return;
    }
    scene()
        .tweens()
        .scale(*sign, engine::Vec3::zero(), kShrink)
        .setEase(engine::Ease::InOutSine)
        .onComplete(std::move(then));
}

// The plain reveal: the sign shrinks away, then the content grows in.
void UnlockableContentScript::revealContent() {
    engine::Ref<engine::Entity> content = unlockedContent;
    engine::Vec3 contentScale = engine::Vec3::one();
    if (content) {
        // The designed scale has to be read before it is zeroed. The content is then active but
        // unseen while the sign shrinks.
        contentScale = content->localScale();
        content->setLocalScale(engine::Vec3::zero());
        content->setActive(true);
    }
    if (engine::Entity* sign = signEntity())
        if (engine::Collider* touch = sign->getComponent<engine::Collider>())
            scene().destroy(*touch);  // the sign can no longer be touched
    engine::Tweens& tweens = scene().tweens();
    // The content's tween is started by the sign's end, so the two follow each other: sign from 0
    // to 0.25 s, content from 0.25 s to 0.5 s. With no content set, only the sign shrinks.
    shrinkSign([&tweens, content, contentScale] {
        if (content) tweens.scale(*content, contentScale, kShrink).setEase(engine::Ease::InOutSine);
    });
    if (!gameManScr) return;
    if (PlayerScript* player = gameManScr->playerScript()) player->unlockableDelayTime = 1.0f;
    TutorialManager* tutorial = gameManScr->tutorialManScr.get();
    if (isTutorialUnlockable && TutorialManager::isRunning(tutorial)) {
        tutorial->PassToOtherArrow();
        // Cleared so that this spot cannot move the tutorial on a second time.
        isTutorialUnlockable = false;
    }
}

// Timeline: the flag is saved at 0 s, the camera is raised at 0.75 s, the sign grows from 1 s to
// 1.25 s and the camera is released at 2 s. The decorative spot is tested after each wait, as it
// may be destroyed meanwhile.
engine::Routine UnlockableContentScript::OpenDecorativeWithCamMove() {
    engine::Ref<UnlockableContentScript> decorative(
        decorativeToFocus ? decorativeToFocus->getComponent<UnlockableContentScript>() : nullptr);
    if (!decorative) co_return;
    // Saved at once, so the reveal is never shown again.
    decorative->isDecorativeUnlockable = true;
    decorative->SaveUnlockableData();
    co_await engine::wait(0.75f);
    if (!decorative) co_return;
    setPriority(decorative->decorativeFocusCam, kFocusPriority);
    co_await engine::wait(0.25f);
    if (!decorative) co_return;
    if (engine::Entity* sign = decorative->signEntity())
        scene()
            .tweens()
            .scale(*sign, engine::Vec3::one(), kShrink)
            .setEase(engine::Ease::InOutSine);
    co_await engine::wait(1.0f);
    if (decorative) setPriority(decorative->decorativeFocusCam, kUnfocusPriority);
}

// The floor dips to 90 %, takes the new material at its low point and springs back.
void UnlockableContentScript::ChangeGroundTexture(engine::Ref<engine::Material> next) {
    if (!gameManScr || !gameManScr->cpiGroundTexture) return;
    // A copy, so the delayed material change does not depend on the manager or its list still
    // being there.
    const std::vector<engine::Ref<engine::Entity>> pieces = gameManScr->groundPiecesList;
    auto setMaterials = [pieces, next] {
        for (const auto& piece : pieces)
            if (piece)
                if (auto* renderer = piece->getComponent<engine::MeshRenderer>())
                    renderer->setMaterial(next);
    };
    // Scaling the first piece's parent pulses whatever hangs below it in one tween. If the first
    // piece is unset or has no parent, the material changes without a pulse.
    engine::Entity* root = !pieces.empty() && pieces[0] ? pieces[0]->parent() : nullptr;
    if (!root) {
        setMaterials();  // no floor root to pulse
        return;
    }
    const engine::Vec3 s = root->localScale();
    engine::Ref<engine::Entity> floor(root);
    engine::Tweens& tweens = scene().tweens();
    // A root at scale 2 dips to 1.8 by 0.1 s and is back at 2 by 0.2 s.
    tweens.scale(*root, s * kFloorDip, kFloorDipSeconds)
        .setEase(engine::Ease::InSine)
        .onComplete([&tweens, floor, s, setMaterials] {
            // Outside the test of the floor root, so the pieces get their material even if the
            // root is gone.
            setMaterials();
            if (floor) tweens.scale(*floor, s, kFloorDipSeconds).setEase(engine::Ease::OutSine);
        });
}

void UnlockableContentScript::applyPaidEffectAtOnce() {
    switch (kind()) {
        case Kind::GroundTexture: {
            if (!gameManScr || !gameManScr->cpiGroundTexture || !groundMat) return;
            const engine::PreferenceStore* prefs = scene().platform().prefs;
            // If spot 3 and then spot 5 were paid, the key holds 5 and spot 3 returns here, so the
            // result does not depend on which spot starts first.
            if (prefs && prefs->hasKey(keys::kFloorSpotPaidLast) &&
                prefs->getInt(keys::kFloorSpotPaidLast) != unlockableId)
                return;  // another floor was laid after this one
            for (const auto& piece : gameManScr->groundPiecesList)
                if (piece)
                    if (auto* renderer = piece->getComponent<engine::MeshRenderer>())
                        renderer->setMaterial(groundMat);
            return;
        }
        // No scaling is needed: the upgraded table still has its scene scale, because only the
        // animated swap changes it.
        case Kind::TableUpgrade:
            if (table_1) table_1->setActive(false);
            if (table_2) table_2->setActive(true);
            return;
        default:
            return;
    }
}

// Timeline: the camera is raised at 0 s, the old table shrinks to 40 % from 1 s to 1.2 s, the new
// one grows from 40 % to full size until 1.4 s, and the camera is released at 2 s. If either table
// is missing there is no swap, but the camera still moves and returns.
engine::Routine UnlockableContentScript::WeddingTableUpgrade() {
    setPriority(vcamForWeddingTableUpgrade, kFocusPriority);
    co_await engine::wait(1.0f);
    engine::Ref<engine::Entity> oldTable = table_1, newTable = table_2;
    if (oldTable && newTable) {
        // Read before the shrink, as this is the size the new table has to grow back to.
        const engine::Vec3 s = newTable->localScale();
        newTable->setLocalScale(s * kTableShrink);  // still inactive
        engine::Tweens& tweens = scene().tweens();
        tweens.scale(*oldTable, oldTable->localScale() * kTableShrink, kTableSwapSeconds)
            .setEase(engine::Ease::InOutSine)
            .onComplete([&tweens, oldTable, newTable, s] {
                if (oldTable) oldTable->setActive(false);
                if (!newTable) return;
                newTable->setActive(true);
                tweens.scale(*newTable, s, kTableSwapSeconds).setEase(engine::Ease::InOutSine);
            });
    }
    co_await engine::wait(1.0f);
    setPriority(vcamForWeddingTableUpgrade, kUnfocusPriority);
}

}  // namespace venue
