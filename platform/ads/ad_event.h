// The ad networks' events: a list of handlers that any thread may raise, as real ad clients raise
// theirs on threads of their own.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace squish {

// Handlers run in the order they subscribed, on the thread that raises. Subscribe and Unsubscribe
// may be called from any thread. Once Unsubscribe returns, its handler is not running on another
// thread and is not called again: a raise in progress holds the event until it ends, and
// Unsubscribe waits for it. A handler may unsubscribe itself or others (no wait on its own raise);
// one subscribed during a raise is called from the next raise on. A handler must not wait for
// another thread that unsubscribes from the same event.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    // Returns the id Unsubscribe takes (ids start at 1 and are never reused by this event).
    int Subscribe(Handler handler) {
        std::lock_guard list(listMutex_);
        slots_.push_back(std::make_unique<Slot>(Slot{++lastId_, std::move(handler), false}));
        return lastId_;
    }

    void Unsubscribe(int id) {
        std::lock_guard raise(raiseMutex_);
        std::lock_guard list(listMutex_);
        for (auto& s : slots_)
            if (s->id == id) s->removed = true;
        if (depth_ == 0) Compact();
    }

    void Raise(Args... args) {
        std::lock_guard raise(raiseMutex_);
        std::size_t count;
        {
            std::lock_guard list(listMutex_);
            ++depth_;
            count = slots_.size();
        }
        for (std::size_t i = 0; i < count; ++i) {
            Slot* slot;
            {
                // Slots live on the heap: a Subscribe on another thread may grow the vector, but
                // a slot's address holds until a Compact, which only a holder of raiseMutex_ runs.
                std::lock_guard list(listMutex_);
                slot = slots_[i]->removed ? nullptr : slots_[i].get();
            }
            if (slot && slot->call) slot->call(args...);
        }
        std::lock_guard list(listMutex_);
        if (--depth_ == 0) Compact();
    }

    [[nodiscard]] int handlerCount() const {
        std::lock_guard list(listMutex_);
        int n = 0;
        for (auto& s : slots_) n += s->removed ? 0 : 1;
        return n;
    }

private:
    struct Slot {
        int id;
        Handler call;
        bool removed;
    };
    void Compact() {
        std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return s->removed; });
    }

    std::recursive_mutex raiseMutex_;  // held through a raise; recursive so handlers may unsubscribe
    mutable std::mutex listMutex_;     // guards slots_, lastId_ and depth_
    std::vector<std::unique_ptr<Slot>> slots_;
    int lastId_ = 0;
    int depth_ = 0;  // raises in progress (nested when a handler raises the same event)
};

}  // namespace squish
