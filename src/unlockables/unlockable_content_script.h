#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/fields.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace venue {

class GameManager;

// A pay spot: a sign with the remaining price and a fill bar. Every piece paid lowers the price
// by one money value and is saved at once; at exactly 0 the spot reveals its content.
class UnlockableContentScript : public engine::Component {
public:
    int price = 0;      // remaining price; 0 means unlocked
    int priceTemp = 0;  // the full price
    int unlockableId = 0;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Canvas> canvas;  // the sign; its entity holds the "Unlockable" trigger
    engine::Ref<engine::Image> fillerImage;
    engine::Ref<engine::Entity> unlockedContent;
    bool isDecorativeUnlockable = false;

    static void declareFields(engine::Fields<UnlockableContentScript>& f);

    void onStart() override;
    void onUpdate() override;

    // One payment, when a money piece has arrived at the sign.
    void PayToUnlock();
    void SaveUnlockableData();

    bool isUnlocked() const { return price == 0; }

private:
    float PaidFraction() const;
    void RestoreRecord();
    void RevealContent();
    engine::Entity* SignEntity() const;

    engine::Ref<GameManager> gameManScr;
};

}  // namespace venue
