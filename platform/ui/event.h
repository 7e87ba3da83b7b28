// Events the controls fire, and listeners that run a component's published operation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace squish {

// A list of listeners called in the order they were added. Listeners may add or remove
// listeners (themselves included) while the event is being invoked: removed ones are not called
// again, added ones are called from the next Invoke on.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id for RemoveListener (ids start at 1 and are never reused by this event).
    int AddListener(Listener listener) {
        slots_.push_back(std::make_unique<Slot>(Slot{++lastId_, std::move(listener), false}));
        return lastId_;
    }
    void RemoveListener(int id) {
        for (auto& s : slots_)
            if (s->id == id) s->removed = true;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& s : slots_) s->removed = true;
        Compact();
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t count = slots_.size();  // listeners added meanwhile wait for the next Invoke
        for (size_t i = 0; i < count; ++i) {
            Slot* s = slots_[i].get();  // stable: slots live on the heap, the vector may grow
            if (!s->removed && s->call) s->call(args...);
        }
        --depth_;
        Compact();
    }
    [[nodiscard]] int listenerCount() const {
        int n = 0;
        for (auto& s : slots_) n += s->removed ? 0 : 1;
        return n;
    }

private:
    struct Slot {
        int id;
        Listener call;
        bool removed;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return s->removed; });
    }
    std::vector<std::unique_ptr<Slot>> slots_;
    int lastId_ = 0;
    int depth_ = 0;
};

// A listener that runs the published operation `operation` of `target` (the way a scene binds a
// button to a component's operation); does nothing once the target is destroyed.
[[nodiscard]] std::function<void()> OperationCall(Component& target, std::string operation);

}  // namespace squish
