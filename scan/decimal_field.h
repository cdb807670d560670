#ifndef ZEPTOR_SCAN_DECIMAL_FIELD_H_
#define ZEPTOR_SCAN_DECIMAL_FIELD_H_

#include <cstddef>

// The bytes a field's reading may look at: the field and those before it,
// kDecimalFieldReach in all.
constexpr size_t kDecimalFieldReach = 16;

// Each CPU's reading of a number's field is a type of its own, in a header
// of its own (decimal_field_sse2.h, ...), inline in the scanner;
// decimal_field_cpu.h names the one of the CPU the compiler targets. Every
// reading has these static members:
//
//   std::string_view kName;
// The reading's name, which a benchmark prints.
//
//   double read(const char* field, size_t width);
// Returns readDecimal() of the `width` bytes at `field`, 1 to 15 of them;
// the kDecimalFieldReach bytes that end where the field does must be
// readable.

#endif  // ZEPTOR_SCAN_DECIMAL_FIELD_H_
