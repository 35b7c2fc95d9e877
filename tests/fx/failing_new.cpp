/*
 * Replaces global new and delete so that a test can make one allocation fail: the first allocation
 * at least as large as the armed threshold throws std::bad_alloc.
 */
#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t failAt = 0;  // 0: disarmed
}

namespace failing_new {
void failNextAllocationOfAtLeast(std::size_t minBytes) { failAt = minBytes; }
bool armed() { return failAt != 0; }
}  // namespace failing_new

// Plain malloc/free underneath, so the pairing stays right for the sanitizers too.
void* operator new(std::size_t size) {
  // Disarmed before the throw, so only that one allocation fails.
  if (failAt != 0 && size >= failAt) {
    failAt = 0;
    throw std::bad_alloc();
  }
  // A zero-byte request asks malloc for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
