# SPDX-License-Identifier: MIT
# The calculator's numbers are 80-bit extended values. Where long double is
# the x87 format the x87 computes them; elsewhere (arm64, MSVC, ...) the
# run-time library's software format gives the same bits. QUIDLET_SOFT_EXTENDED
# forces the software format where the x87 one exists too.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, \"\");
int main() { return 0; }" QUIDLET_HAVE_X87_LONG_DOUBLE)
if(QUIDLET_HAVE_X87_LONG_DOUBLE)
  set(QUIDLET_SOFT_EXTENDED_DEFAULT OFF)
else()
  set(QUIDLET_SOFT_EXTENDED_DEFAULT ON)
endif()
option(QUIDLET_SOFT_EXTENDED "Compute Extended in software instead of on the x87"
  ${QUIDLET_SOFT_EXTENDED_DEFAULT})
if(NOT QUIDLET_SOFT_EXTENDED AND NOT QUIDLET_HAVE_X87_LONG_DOUBLE)
  message(FATAL_ERROR "long double is not the x87 format on this target: configure with -DQUIDLET_SOFT_EXTENDED=ON")
endif()
