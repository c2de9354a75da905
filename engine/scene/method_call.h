#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/status.h"
#include "engine/scene/data_value.h"

namespace engine {

class Component;
class LoadContext;

// A component's method that scene data binds a UI event to, written
//   {"component": "<id>", "method": "RestartLevel"}
// where the component's type offers the method (Fields::method). Calling it after its
// component was destroyed does nothing.
class MethodCall {
public:
    MethodCall() = default;
    MethodCall(Component& target, std::string name, std::function<void(Component&)> call);

    // Tells whether the method ran.
    bool operator()() const;
    Component* target() const { return target_.get(); }
    const std::string& name() const { return name_; }

private:
    Ref<Component> target_;
    std::string name_;
    std::function<void(Component&)> call_;
};

Status readValue(const DataValue& v, MethodCall& out, const LoadContext& ctx);

}  // namespace engine
