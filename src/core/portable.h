// The few C++20 library pieces some standard libraries still lack (the
// WebAssembly toolchain's libc++ has no constexpr std::bit_cast and no
// std::atomic_ref), written on the compiler builtins GCC and Clang share, so
// one source builds everywhere.
#pragma once

#include <type_traits>

namespace korvane {

// std::bit_cast, usable in constant expressions.
template <typename To, typename From>
constexpr To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "a bit cast keeps the size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "a bit cast copies bytes");
  return __builtin_bit_cast(To, from);
}

// std::atomic_ref<T>(field).load / .store with std::memory_order_relaxed: one
// access of the field's own width that the compiler never merges with its
// neighbours.
template <typename T>
inline T RelaxedLoad(const T& field) {
  return __atomic_load_n(&field, __ATOMIC_RELAXED);
}
template <typename T>
inline void RelaxedStore(T& field, T value) {
  __atomic_store_n(&field, value, __ATOMIC_RELAXED);
}

}  // namespace korvane
