#include "game/piece_templates.h"

#include <cstdint>

namespace {

// 16 values per template, row by row from the top, each row from the left: 0 Empty, 2 Block.
// The rows of a template are spaced apart, so the formatter leaves the table as it is.
// clang-format off
constexpr std::int8_t kTemplateTable[kTemplateCount * 16] = {
    0, 2, 0, 0,  0, 2, 2, 0,  0, 0, 2, 0,  0, 0, 0, 0,  // 0: S standing
    0, 0, 2, 0,  0, 2, 2, 0,  0, 2, 0, 0,  0, 0, 0, 0,  // 1: Z standing
    0, 2, 0, 0,  0, 2, 0, 0,  0, 2, 0, 0,  0, 2, 0, 0,  // 2: straight
    0, 2, 0, 0,  0, 2, 0, 0,  0, 2, 2, 0,  0, 0, 0, 0,  // 3: L
    0, 0, 2, 0,  0, 0, 2, 0,  0, 2, 2, 0,  0, 0, 0, 0,  // 4: J
    0, 0, 0, 0,  0, 2, 2, 2,  0, 0, 2, 0,  0, 0, 0, 0,  // 5: T pointing down
    0, 0, 0, 0,  0, 2, 2, 0,  0, 2, 2, 0,  0, 0, 0, 0,  // 6: square
};
// clang-format on

constexpr Color kTemplateFill[kTemplateCount] = {
    {255, 161, 0, 255}, {253, 249, 0, 255},   {0, 121, 241, 255},  {230, 41, 55, 255},
    {0, 228, 48, 255},  {200, 122, 255, 255}, {127, 106, 79, 255},
};

constexpr Color kTemplateOutline{80, 80, 80, 255};

}  // namespace

void fillTemplates(Shape (&templates)[kTemplateCount]) {
  int next = 0;
  for (int t = 0; t < kTemplateCount; ++t)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        Cell& cell = templates[t].cells[c][r];
        cell.occupancy = kTemplateTable[next++];
        cell.fill = kTemplateFill[t];
        cell.outline = kTemplateOutline;
      }
}
