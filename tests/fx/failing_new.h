#pragma once

#include <cstddef>

// The test binary's global operator new, which can be told to fail once, so the pool's
// allocation failure can be reached without exhausting the machine.
namespace failing_new {

// The next allocation of at least `minBytes` throws std::bad_alloc; smaller ones go through.
void failNextAllocationOfAtLeast(std::size_t minBytes);
bool armed();

}  // namespace failing_new
