// The reading of a number's field on the CPU this build targets, chosen
// when zeptor is built (decimal_field.h says what it defines).
#include "report/decimal_field_@decimal_field@.h"  // IWYU pragma: export
