# SPDX-License-Identifier: MIT
# The project's build settings as interface targets, linked only inside this
# build ($<BUILD_INTERFACE:...>): installed targets and projects that add ours
# with add_subdirectory get neither.
#
# quidlet_build_warnings: the warning set, errors when QUIDLET_WERROR is on.
add_library(quidlet_build_warnings INTERFACE)
target_compile_options(quidlet_build_warnings INTERFACE -Wall -Wextra
  # g++ 12 warns -Wrestrict inside libstdc++'s own string concatenation
  # ("x" + std::string) at -O2: a compiler fault (GCC bug 105329), not ours.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
  $<$<BOOL:${QUIDLET_WERROR}>:-Werror>)

# quidlet_short_names: the project's own programs, tests and benchmarks use the
# library's names unqualified (rtl/ShortNames.h); the libraries do not.
add_library(quidlet_short_names INTERFACE)
target_compile_definitions(quidlet_short_names INTERFACE QUIDLET_SHORT_NAMES)

# quidlet_warnings(target): a library of ours.
function(quidlet_warnings target)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:quidlet_build_warnings>)
endfunction()

# quidlet_program(target): a program, test or benchmark of ours.
function(quidlet_program target)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:quidlet_build_warnings>
    $<BUILD_INTERFACE:quidlet_short_names>)
endfunction()
