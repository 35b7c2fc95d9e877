#pragma once

#include "game/shape.h"

constexpr int kTemplateCount = 7;

// Fills the seven piece templates in their own orientation; templateIndex is left alone.
void fillTemplates(Shape (&templates)[kTemplateCount]);
