#pragma once

// The library's rounding order: every product is rounded to a double before it is added, and
// sums run strictly left to right, so results are the same bits with any compiler flags.
//
// Most operations are inline in the headers for speed, so they are compiled with the caller's
// flags, and flags cannot carry the guarantee: where the target has a fused multiply-add (x86
// with -mfma or -march=haswell and later, ARM64, ...), GCC fuses a product into a later sum by
// default (-ffp-contract=fast), across statements and inlined calls, and ignores
// #pragma STDC FP_CONTRACT; Clang fuses within an expression by default and ignores the pragma
// under -ffp-contract=fast. So on such targets every product passes through an empty asm
// statement that returns it in the same register as a value the compiler cannot see into: no
// instruction is spent, but no sum can be fused with the multiplication. Where the target has no
// fused instruction (x86-64 as the distributions build it, WebAssembly) the product is returned
// as it is and the compiler stays free to vectorize.
//
// The caller's own products are the caller's: one written in user code and passed straight into
// an inline sum of ours may be fused under the caller's flags (-ffp-contract=off prevents it).

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && \
    (defined(__FMA__) || defined(__FMA4__))
#define ZORP_MATH_PRODUCT_BARRIER(p) __asm__("" : "+x"(p))
#elif defined(__GNUC__) && (defined(__aarch64__) || defined(__ARM_FEATURE_FMA))
#define ZORP_MATH_PRODUCT_BARRIER(p) __asm__("" : "+w"(p))
#elif defined(__GNUC__) && !defined(__x86_64__) && !defined(__i386__) && !defined(__wasm__)
// Another target that may have a fused instruction: through memory, slower but certain.
#define ZORP_MATH_PRODUCT_BARRIER(p) __asm__("" : "+m"(p))
#else
#define ZORP_MATH_PRODUCT_BARRIER(p) static_cast<void>(p)
#endif

// a * b rounded to double, never fused into a following addition.
inline double roundedProduct(double a, double b) {
  double p = a * b;
  ZORP_MATH_PRODUCT_BARRIER(p);
  return p;
}
