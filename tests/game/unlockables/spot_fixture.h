/*
 * Builds pay spots, loads the player with money and writes saved records, so that a test can set
 * the state a run starts from. The usual order is writeRecord(), addSpot(), carry(), then start(),
 * where a record with the spot's id replaces its scene price. After that a test moves the player
 * into the sign's volume or calls PayToUnlock() itself.
 */
#pragma once

#include <string>

#include "engine/storage/atomic_file.h"
#include "engine/storage/nrbf_writer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "persistence/unlockable_content_data.h"
#include "tests/game/game_fixture.h"
#include "unlockables/unlockable_content_script.h"

namespace venue::testing {

// The play scene with pay spots: each a spot entity with its sign (canvas, "Unlockable" trigger,
// price label, fill bar) and an inactive content entity.
struct SpotFixture : GameFixture {
    // The pointers own nothing and belong to one scene; after buildScene() a test adds its spots
    // again.
    struct Spot {
        UnlockableContentScript* script;
        engine::Entity* sign;
        engine::Entity* content;
        engine::Text* label;
        engine::Image* fill;
        engine::Entity& entity() const { return script->entity(); }
    };

    Spot addSpot(engine::Vec3 at, int price, int id, engine::Entity* parent = nullptr) {
        engine::Entity& e = scene->createEntity("Spot" + std::to_string(id), parent);
        e.setPosition(at);
        auto& spot = e.addComponent<UnlockableContentScript>();
        spot.price = price;
        spot.unlockableId = id;
        engine::Entity& sign = scene->createEntity("Sign", &e);
        sign.setTag("Unlockable");
        spot.canvas = engine::Ref<engine::Canvas>(sign.addComponent<engine::Canvas>());
        auto& volume = sign.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        // The box reaches 0.8 to each side of the spot and from 0 to 1 in height. A player at the
        // origin is inside a spot at the origin, which is why many tests first move it to (50, 0,
        // 50).
        volume.size = {1.6f, 1, 1.6f};
        volume.center = {0, 0.5f, 0};
        auto& label = scene->createEntity("Price", &sign).addComponent<engine::Text>();
        auto& fill = scene->createEntity("Fill", &sign).addComponent<engine::Image>();
        fill.setFillAmount(0);
        spot.priceText = engine::Ref<engine::Text>(label);
        spot.fillerImage = engine::Ref<engine::Image>(fill);
        engine::Entity& content = scene->createEntity("Table", &e);
        // An uneven scale shows whether a reveal returns to the content's own size or just to one.
        content.setLocalScale({2, 1, 1});
        content.setActive(false);
        spot.unlockedContent = engine::Ref<engine::Entity>(content);
        return {&spot, &sign, &content, &label, &fill};
    }

    // Pieces on the player's back, with the money total to match.
    void carry(int pieces) {
        for (int i = 0; i < pieces; ++i) {
            engine::Entity& piece = scene->instantiate(*moneyTemplate, stackRoot);
            playerScript->stackedMoneyList.emplace_back(piece);
        }
        // The totals are set, not added to, so they match a stack that was empty before: carry(4)
        // gives 40.
        gm->totalMoney = playerScript->moneyValue = 10 * pieces;
    }

    void writeRecord(int id, int price, int priceTemp, bool revealed = false) {
        UnlockableContentData d;
        d.price = price;
        d.priceTemp = priceTemp;
        d.isDecorativeUnlockable = revealed;
        auto bytes = engine::writeNrbf(d.toRecord());
        const std::string path = dir.str() + "/unlockables" + std::to_string(id) + ".pemra";
        ASSERT_TRUE(engine::writeFileAtomically(path, bytes.data(), bytes.size()));
    }

    // Pays until the spot's price is 0 (one money value each).
    void payOff(UnlockableContentScript& spot) {
        // Needs no carried money. A price of 20 takes two rounds, and the bound ends the loop for
        // a spot that refuses payment.
        for (int i = 0; i < 100 && spot.price > 0; ++i) spot.PayToUnlock();
    }
};

}  // namespace venue::testing
