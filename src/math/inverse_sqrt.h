#pragma once

// Approximate 1 / sqrt(x): the classic single-precision bit estimate (magic 0x5F3759DF) and one
// Newton step y * (1.5 - 0.5 * x * y * y) in double. Relative error below 0.2 % for positive x
// in single precision's normal range (about 1.2e-38 to 3.4e38); outside it the result is
// meaningless but still defined. Keeps no state.
double fastInverseSqrt(double x);
