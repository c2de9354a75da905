#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/scene/fields.h"
#include "framework/game_flow_actions.h"
#include "framework/notification.h"

namespace venue {

// What the hiding behaviours share: while enabled, listen to one notification of the scene's
// GameFlowActions and, when it is raised, make the own entity inactive. That disables the
// component, which ends its listening; hiding a hidden entity changes nothing. Each behaviour
// names its notification when it is constructed.
template <class... Args>
class HideOnNotification : public engine::Component {
public:
    using Hub = Notification<Args...> GameFlowActions::*;

    void onEnable() override {
        if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
            (hub->*notification_).add(*this, &HideOnNotification::hide);
    }
    void onDisable() override {
        if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
            (hub->*notification_).remove(*this, &HideOnNotification::hide);
    }

    template <class Behaviour>
    static void declareFields(engine::Fields<Behaviour>&) {}

protected:
    explicit HideOnNotification(Hub notification) : notification_(notification) {}

private:
    void hide(Args...) { entity().setActive(false); }

    Hub notification_;
};

}  // namespace venue
