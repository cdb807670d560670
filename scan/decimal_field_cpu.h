#ifndef ZEPTOR_SCAN_DECIMAL_FIELD_CPU_H_
#define ZEPTOR_SCAN_DECIMAL_FIELD_CPU_H_

// The reading of a number's field on the CPU the compiler targets
// (decimal_field.h says what it defines).
#if defined(__SSE2__)
#include "scan/decimal_field_sse2.h"  // IWYU pragma: export
#else
#include "scan/decimal_field_portable.h"  // IWYU pragma: export
#endif

#endif  // ZEPTOR_SCAN_DECIMAL_FIELD_CPU_H_
