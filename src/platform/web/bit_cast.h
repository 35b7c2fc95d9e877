// Force-included (-include) into the web build: the C++ library of emscripten 3.1.6 has no
// std::bit_cast. Its compiler has the builtin the standard one is made of.
#pragma once
#include <bit>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
