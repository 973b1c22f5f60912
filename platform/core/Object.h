#pragma once
// Base of everything that lives in a scene: game objects and their components.
// An object is "alive" until it is destroyed; weak references see that at once, while the
// memory itself is released only at the end of the frame.
#include <memory>

namespace eng {

class Object {
  public:
    Object() : life_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *life_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return *life_; }
    const std::shared_ptr<bool>& LifeToken() const { return life_; }

  protected:
    void MarkDead() { *life_ = false; }

  private:
    std::shared_ptr<bool> life_;
};

// A non-owning reference that knows when its object was destroyed.
template <typename T>
class Weak {
  public:
    Weak() = default;
    Weak(T* p) : ptr_(p), life_(p ? p->LifeToken() : nullptr) {}
    T* get() const { return life_ && *life_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> life_;
};

}  // namespace eng
