// Weak references to scene objects and components: a Ref reads as none once its target is gone.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace squish {

// Shared by an object or component and every reference to it; cleared when it is destroyed.
struct Liveness {
    bool alive = true;
};

// A reference that reads as none once its target is destroyed. It never keeps the target alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->LifeToken() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    [[nodiscard]] T* get() const { return life_ && life_->alive ? target_ : nullptr; }
    T* operator->() const {
        T* t = get();
        assert(t && "dereferenced a Ref whose target is gone: test it with `if (ref)` first");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* target_ = nullptr;
    std::shared_ptr<const Liveness> life_;
};

}  // namespace squish
