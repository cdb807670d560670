#ifndef ZEPTOR_SCAN_DECIMAL_FIELD_CPU_H_
#define ZEPTOR_SCAN_DECIMAL_FIELD_CPU_H_

// CpuDecimalField: the reading of a number's field on the CPU the compiler
// targets, by its own macros. decimal_field.h says what a reading defines.
#if defined(__SSE2__)
#include "scan/decimal_field_sse2.h"
using CpuDecimalField = Sse2DecimalField;
#else
#include "scan/decimal_field_portable.h"
using CpuDecimalField = PortableDecimalField;
#endif

#endif  // ZEPTOR_SCAN_DECIMAL_FIELD_CPU_H_
