/*
 * Links an object to its transform, ends its liveness token and relays messages to its components.
 */
#include "platform/core/game_object.h"

namespace squish {

GameObject::GameObject(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(&engine) {
    transform_.owner_ = this;
}

GameObject::~GameObject() { life_->alive = false; }

int GameObject::SendMessage(std::string_view message) {
    int count = 0;
    // Indexing stays valid even if a Call grows the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyMarked_ && c->Call(message)) ++count;
    }
    return count;
}

}  // namespace squish
