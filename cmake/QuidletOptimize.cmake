# SPDX-License-Identifier: MIT
# How programs are optimised and linked (figures in bench/HISTORY.md).

# Code where -O3 pays for its size in Release builds: the number text reader
# and writer and the calculator engine.
function(quidlet_speed_critical target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O3>)
endfunction()

# Functions and data no program reaches are left out of it.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options("LINKER:--gc-sections")

# Position-independent programs carry a relocation for every pointer in their
# virtual tables and type descriptions; packed, those take a few kilobytes
# instead of a hundred, read once at start. Linkers that lack it go without.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" QUIDLET_LINKER_PACKS_RELOCS)
if(QUIDLET_LINKER_PACKS_RELOCS)
  add_link_options("LINKER:-z,pack-relative-relocs")
endif()
