# The calculator's numbers are 80-bit extended values: long double must carry
# a 64-bit significand on the target, or every result would differ.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64, \"\");
int main() { return 0; }" QUIDLET_HAVE_X87_LONG_DOUBLE)
if(NOT QUIDLET_HAVE_X87_LONG_DOUBLE)
  message(FATAL_ERROR
    "Quidlet needs long double with a 64-bit significand (x87 extended precision, "
    "as on x86 and x86-64). This target's long double differs; build for x86-64.")
endif()
