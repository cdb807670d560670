#ifndef ZEPTOR_SCAN_DECIMAL_FIELD_PORTABLE_H_
#define ZEPTOR_SCAN_DECIMAL_FIELD_PORTABLE_H_

#include <cstddef>
#include <string_view>

#include "scan/decimal.h"
#include "scan/decimal_field.h"

// The fields of CPUs without a vector reading of their own here: byte by
// byte.
struct PortableDecimalField {
  static constexpr std::string_view kName = "portable";

  static double read(const char* field, size_t width) {
    return readDecimal(std::string_view(field, width));
  }
};

#endif  // ZEPTOR_SCAN_DECIMAL_FIELD_PORTABLE_H_
