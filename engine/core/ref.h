// Ref<T>: a reference to a scene object or component that goes stale safely.
//
// Every Object and Component owns a life token. A Ref keeps a weak pointer to that token
// beside the raw pointer, so resolving a Ref to something destroyed (by a scene load or a
// destroy) gives null instead of a dangling pointer. Gameplay fields that the scene fills
// in ("item", "guide", "Button3") are Refs; "a missing reference stops the operation" is
// then simply `if (!item) return;`.
#pragma once

#include <memory>

namespace engine {

using LifeToken = std::shared_ptr<const char>;

inline LifeToken makeLifeToken() { return std::make_shared<const char>(0); }

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to `target`; `target` may be null.
    Ref(T* target) { reset(target); }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.getUnchecked()), life_(other.life()) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? std::weak_ptr<const char>(target->lifeToken()) : std::weak_ptr<const char>();
    }

    /// The target, or null if it was never set or has been destroyed.
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // For conversions between Ref types; not for gameplay use.
    T* getUnchecked() const { return ptr_; }
    const std::weak_ptr<const char>& life() const { return life_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> life_;
};

}  // namespace engine
