// Each chip family's own state (its chip context and its settings group's
// controls), held by the session without the core knowing its shape, as a
// driver's private context is held by its framework. A family reaches its
// struct through s.families.Get<T>(), made on first use with T's defaults.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace tilvar {

class FamilyStates {
 public:
  template <class T>
  T& Get() const {
    const size_t slot = Slot<T>();
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    Holder& h = slots_[slot];
    if (!h) h = Holder(new T(), Deleter{[](void* p) { delete static_cast<T*>(p); }});
    return *static_cast<T*>(h.get());
  }

 private:
  struct Deleter {
    void (*remove)(void*) = nullptr;
    void operator()(void* p) const {
      if (remove) remove(p);
    }
  };
  using Holder = std::unique_ptr<void, Deleter>;
  static size_t NextSlot();
  template <class T>
  static size_t Slot() {
    static const size_t slot = NextSlot();
    return slot;
  }
  mutable std::vector<Holder> slots_;
};

}  // namespace tilvar
