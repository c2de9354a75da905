#pragma once

#include <vector>

#include "core/references_set.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace venue {

class GameManager;

// A pile of money pieces laid out in layers over floor reference points. One pile is the
// tutorial pile: filled with 30 pieces in the first run, its remaining count kept in the
// preference store between runs.
class MoneyAreaScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> moneyList;  // creation order; the last is the top
    bool isWeddingMoneyStack = false;
    bool isTutorialMoneyStack = false;
    std::vector<engine::Ref<engine::Entity>> stackGroundRefList;  // one column per reference
    float cursorY = 0.05f;
    float diffY = 0.1f;
    int moneyCountInTutorialStack = 0;

    static void declareFields(engine::Fields<MoneyAreaScript>& f);
    // A pile the game fills (the tutorial's, a wedding table's) lays its pieces out in columns
    // on its floor references: it needs at least one, each set.
    engine::Status checkReferences() const;

    void onStart() override;
    void onUpdate() override;

    // Adds `count` pieces, one every `interval` seconds.
    engine::Routine CreateMoney(int count, float interval);
    void DecreaseMoneyCountOfTutorial();

private:
    void CreateMoneyFast(int count);
    void setLayerHeight();
    void createPiece(engine::Entity& reference);
    bool hasReferences();

    engine::Ref<GameManager> gameManScr;
    bool warnedNoReferences_ = false;
    bool heldPieces_ = false;  // held a piece in the last frame: its emptying is news
};

}  // namespace venue
