/*
 * Runs the first entry of the virtual Operations() table whose name matches, reporting whether one
 * did.
 */
#include "platform/core/component.h"

namespace squish {

Component::~Component() = default;

bool Component::Call(std::string_view name) {
    for (const Operation& op : Operations())
        if (op.name == name) {
            op.call(*this);
            return true;
        }
    return false;
}

}  // namespace squish
