#include "money/money_area_script.h"

#include "core/game_manager.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/storage/preference_store.h"
#include "persistence/game_keys.h"
#include "tutorial/tutorial_manager.h"

namespace venue {

void MoneyAreaScript::declareFields(engine::Fields<MoneyAreaScript>& f) {
    f.add("moneyList", &MoneyAreaScript::moneyList)
        .add("isWeddingMoneyStack", &MoneyAreaScript::isWeddingMoneyStack)
        .add("isTutorialMoneyStack", &MoneyAreaScript::isTutorialMoneyStack)
        .add("stackGroundRefList", &MoneyAreaScript::stackGroundRefList)
        .add("moneyCountInTutorialStack", &MoneyAreaScript::moneyCountInTutorialStack);
}

engine::Status MoneyAreaScript::checkReferences() const {
    if (!isTutorialMoneyStack && !isWeddingMoneyStack) return engine::Status::success();
    if (stackGroundRefList.empty())
        return fieldFault("stackGroundRefList",
                          "is empty (the game fills this pile on its floor references)");
    return allSet(stackGroundRefList, "stackGroundRefList");
}

void MoneyAreaScript::onStart() {
    gameManScr = findGameManager(*this);
    if (!isTutorialMoneyStack) return;
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    if (prefs.getInt(keys::kIsTutorialStackFinished) == 0) {
        prefs.setInt(keys::kMoneyCountInTutorialStack, 30);
        moneyCountInTutorialStack = prefs.getInt(keys::kMoneyCountInTutorialStack);
        CreateMoneyFast(moneyCountInTutorialStack);
        prefs.setInt(keys::kIsTutorialStackFinished, 1);
    } else if (prefs.getInt(keys::kMoneyCountInTutorialStack) > 0) {
        moneyCountInTutorialStack = prefs.getInt(keys::kMoneyCountInTutorialStack);
        CreateMoneyFast(moneyCountInTutorialStack);
    }
}

// An empty pile stops receiving contacts until it holds pieces again. The frame it is found
// emptied moves the tutorial on; a pile that never held a piece (the wedding table's, before
// its first payment) has not been emptied by anyone and moves nothing.
void MoneyAreaScript::onUpdate() {
    engine::Collider* collider = entity().getComponent<engine::Collider>();
    if (!moneyList.empty()) {
        heldPieces_ = true;
        if (collider) collider->setEnabled(true);
        return;
    }
    if (heldPieces_ && gameManScr) {
        TutorialManager* tutorial = gameManScr->tutorialManScr.get();
        if (TutorialManager::isRunning(tutorial)) tutorial->PassToOtherArrow();
    }
    heldPieces_ = false;
    if (collider) collider->setEnabled(false);
}

bool MoneyAreaScript::hasReferences() {
    if (!stackGroundRefList.empty()) return true;
    // The layer arithmetic divides by the number of references: such a pile stays empty.
    if (!warnedNoReferences_)
        scene().platform().log.warning("money area \"" + entity().name() +
                                       "\" has no floor references");
    warnedNoReferences_ = true;
    return false;
}

// The height of the first layer that is not complete; a fill always begins at the first
// reference.
void MoneyAreaScript::setLayerHeight() {
    const int perLayer = static_cast<int>(stackGroundRefList.size());
    cursorY = 0.05f + 0.1f * static_cast<float>(static_cast<int>(moneyList.size()) / perLayer);
}

void MoneyAreaScript::createPiece(engine::Entity& reference) {
    if (!gameManScr || !gameManScr->moneyPrefab) return;
    engine::Entity& piece = scene().instantiate(*gameManScr->moneyPrefab, entity().position(),
                                                reference.localRotation(), &entity());
    const engine::Vec3 at = reference.localPosition();
    piece.setLocalPosition({at.x, cursorY, at.z});
    moneyList.emplace_back(piece);
}

engine::Routine MoneyAreaScript::CreateMoney(int count, float interval) {
    co_await engine::wait(0.02f);
    if (!hasReferences()) co_return;
    setLayerHeight();
    const int perLayer = static_cast<int>(stackGroundRefList.size());
    const int floorCount = count / perLayer;
    const int remainedCount = count % perLayer;
    int created = 0;
    for (int layer = 0; layer <= floorCount; ++layer) {
        const int inLayer = layer < floorCount ? perLayer : remainedCount;
        if (inLayer == 0) break;
        for (int i = 0; i < inLayer; ++i) {
            if (created > 0) co_await engine::wait(interval);  // no wait after the last piece
            if (engine::Entity* ref = stackGroundRefList[i].get()) createPiece(*ref);
            ++created;
        }
        cursorY += diffY;
    }
}

// Whole layers at once; the remainder of count over the references is not created.
void MoneyAreaScript::CreateMoneyFast(int count) {
    if (!hasReferences()) return;
    setLayerHeight();
    const int layers = count / static_cast<int>(stackGroundRefList.size());
    for (int layer = 0; layer < layers; ++layer) {
        for (const auto& ref : stackGroundRefList)
            if (ref) createPiece(*ref);
        cursorY += diffY;
    }
}

void MoneyAreaScript::DecreaseMoneyCountOfTutorial() {
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    prefs.setInt(keys::kMoneyCountInTutorialStack,
                 prefs.getInt(keys::kMoneyCountInTutorialStack) - 1);
}

}  // namespace venue
