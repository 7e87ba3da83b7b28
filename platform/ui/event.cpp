/*
 * Wraps a component's named operation as a listener; the name is tried at each call, so a wrong
 * one surfaces then, as a logged error.
 */
#include "platform/ui/event.h"

#include "platform/base/log.h"

namespace squish {

std::function<void()> OperationCall(Component& target, std::string operation) {
    return [ref = Ref<Component>(&target), op = std::move(operation)] {
        if (!ref) return;
        if (!ref->Call(op))
            Log::Error("Listener target '" + ref->gameObject().name + "' publishes no operation '" + op + "'");
    };
}

}  // namespace squish
