// Wider vectors for a hot loop, where the compiler and the C library can
// pick a copy of the function at load time (GCC on x86-64 Linux): the
// default copy and copies for AVX2 and AVX-512. Multiplications and
// additions stay separate operations (the engine is built without fused
// multiply-add), so every copy gives the same bits.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define KAMIR_WIDE_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KAMIR_WIDE_VECTORS
#endif
