#pragma once

// Sum of what the do-nothing DrawLine and DrawTexturePro were given, for DoNotOptimize.
namespace null_raylib {
extern long long checksum;
}
