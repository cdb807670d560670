#ifndef ZEPTOR_SCAN_TAG_SEARCH_CPU_H_
#define ZEPTOR_SCAN_TAG_SEARCH_CPU_H_

// The tag-line search of the CPU the compiler targets (tag_search.h says
// what it defines): changing the compiler's flags changes the search.
#if defined(__AVX512BW__)
#include "scan/tag_search_avx512.h"  // IWYU pragma: export
#elif defined(__SSE2__)
#include "scan/tag_search_sse2.h"  // IWYU pragma: export
#elif defined(__ARM_NEON)
#include "scan/tag_search_neon.h"  // IWYU pragma: export
#elif defined(__wasm_simd128__)
#include "scan/tag_search_simd128.h"  // IWYU pragma: export
#else
#include "scan/tag_search_portable.h"  // IWYU pragma: export
#endif

#endif  // ZEPTOR_SCAN_TAG_SEARCH_CPU_H_
