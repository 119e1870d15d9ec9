#pragma once
// A method reference: a callable bound to an object, with an identity (the object and the code) so that lists of
// handlers and listeners can refuse duplicates and remove an entry again. A default-made reference is empty (nil).
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace tarvik {

template <class Sig>
class TMethodRef;

template <class R, class... A>
class TMethodRef<R(A...)> {
 public:
  TMethodRef() = default;

  // obj->method(...). Two references are the same when both the object and the member function are.
  template <class C, class M>
  requires std::is_member_function_pointer_v<M> TMethodRef(C* obj, M method) : fObject(obj) {
    static_assert(sizeof(M) <= sizeof(fCode), "member function pointer too large");
    std::memcpy(fCode.data(), &method, sizeof(M));
    fFn = [obj, method](A... args) -> R { return (obj->*method)(std::forward<A>(args)...); };
  }

  // A plain function: the same when the function is.
  TMethodRef(R (*fn)(A...)) {
    if (fn == nullptr) return;
    std::memcpy(fCode.data(), &fn, sizeof fn);
    fFn = fn;
  }

  // Any callable, with an explicit identity: the same as another reference made with the same owner and key.
  template <class F>
  static TMethodRef Make(const void* owner, const void* key, F&& fn) {
    TMethodRef m;
    m.fObject = owner;
    std::memcpy(m.fCode.data(), &key, sizeof key);
    m.fFn = std::forward<F>(fn);
    return m;
  }

  explicit operator bool() const { return static_cast<bool>(fFn); }
  R operator()(A... args) const { return fFn(std::forward<A>(args)...); }
  const void* Object() const { return fObject; }

  bool operator==(const TMethodRef& other) const {
    if (!fFn || !other.fFn) return !fFn && !other.fFn;
    return fObject == other.fObject && fCode == other.fCode;
  }

 private:
  std::function<R(A...)> fFn;
  const void* fObject = nullptr;
  std::array<unsigned char, 16> fCode{};
};

}  // namespace tarvik
