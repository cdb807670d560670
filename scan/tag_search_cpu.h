// The tag-line search of the CPU this build targets, chosen when zeptor is
// built (tag_search.h says what it defines).
#include "report/tag_search_@tag_search@.h"  // IWYU pragma: export
