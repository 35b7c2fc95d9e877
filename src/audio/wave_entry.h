#pragma once

#include <cstdint>
#include <string>

// One loaded wave, in either bank.
struct WaveEntry {
  std::string name;       // the file name given to the load
  std::int32_t wave = 0;  // the library's handle, written by its load call
};
