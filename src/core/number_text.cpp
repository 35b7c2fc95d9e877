/*
 * Formats a double through snprintf with sixteen significant digits.
 */
#include "core/number_text.h"

#include <cstdio>

std::string numberText(double d) {
  char buf[40];
  const int n = std::snprintf(buf, sizeof buf, "%.16g", d);
  // A failed snprintf (negative count) yields empty text.
  std::string text(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}
