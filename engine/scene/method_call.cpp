/*
 * Reads a component and method pair from scene data into a MethodCall, which looks its target up
 * again at each call, so it can outlive the component.
 */
#include "engine/scene/method_call.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/scene/load_context.h"

namespace engine {

MethodCall::MethodCall(Component& target, std::string name, std::function<void(Component&)> call)
    : target_(&target), name_(std::move(name)), call_(std::move(call)) {}

bool MethodCall::operator()() const {
    Component* target = target_.get();
    // An empty std::function would throw when called, so a default-made MethodCall returns false
    // instead.
    if (!target || !call_) return false;
    call_(*target);
    return true;
}

Status readValue(const DataValue& v, MethodCall& out, const LoadContext& ctx) {
    const DataValue* component = v.isObject() ? v.find("component") : nullptr;
    const DataValue* method = v.isObject() ? v.find("method") : nullptr;
    // The size test rejects extra keys; members() is reached only when v is an object, since
    // otherwise component is null.
    if (!component || !method || v.members().size() != 2 || !component->isString() ||
        !method->isString())
        return Status::failure("expected {\"component\": \"<id>\", \"method\": \"<name>\"}");
    Component* target = ctx.component(component->asString());
    if (!target) return Status::failure("no component with id \"" + component->asString() + "\"");
    Result<std::function<void(Component&)>> call = ctx.method(*target, method->asString());
    if (!call)
        return Status::failure("component \"" + component->asString() + "\" has " + call.message());
    // out is assigned only here, so a failed read leaves it as it was.
    out = MethodCall(*target, method->asString(), std::move(*call));
    return Status::success();
}

}  // namespace engine
