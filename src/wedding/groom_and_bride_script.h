#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace venue {

class GameManager;

// On the wedding pair: the kiss. Bride and groom step into their kiss poses in 0.25 s, and
// 0.3 s after the call both start their kiss animation.
class GroomAndBrideScript : public engine::Component {
public:
    engine::Ref<engine::Entity> bride;
    engine::Ref<engine::Entity> groom;
    engine::Ref<engine::Entity> brideKissRef;  // pose under the bride's parent
    engine::Ref<engine::Entity> groomKissRef;

    static void declareFields(engine::Fields<GroomAndBrideScript>& f);

    void onCreate() override;
    void Kiss();

private:
    engine::Routine kissCoroutine();

    engine::Ref<GameManager> gameManScr;
};

}  // namespace venue
