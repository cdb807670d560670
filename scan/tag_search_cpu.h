#ifndef ZEPTOR_SCAN_TAG_SEARCH_CPU_H_
#define ZEPTOR_SCAN_TAG_SEARCH_CPU_H_

// CpuTagSearch: the tag-line search of the CPU the compiler targets, by
// its own macros, so that the compiler's flags choose it (-march=native on
// a CPU with AVX-512BW, say). tag_search.h says what a search defines.
#if defined(__AVX512BW__)
#include "scan/tag_search_avx512.h"
using CpuTagSearch = Avx512TagSearch;
#elif defined(__SSE2__)
#include "scan/tag_search_sse2.h"
using CpuTagSearch = Sse2TagSearch;
#elif defined(__ARM_NEON)
#include "scan/tag_search_neon.h"
using CpuTagSearch = NeonTagSearch;
#elif defined(__wasm_simd128__)
#include "scan/tag_search_simd128.h"
using CpuTagSearch = Simd128TagSearch;
#else
#include "scan/tag_search_portable.h"
using CpuTagSearch = PortableTagSearch;
#endif

#endif  // ZEPTOR_SCAN_TAG_SEARCH_CPU_H_
