# SPDX-License-Identifier: MIT
# cmake -P script: installs BUILD_DIR into WORK_DIR/prefix, compiles SOURCE
# with `pkg-config --cflags --libs PACKAGE` against it (no CMake), and runs
# the program with --check.
file(REMOVE_RECURSE ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# The .pc files name the prefix they were installed to.
file(GLOB pc_file ${prefix}/*/pkgconfig/${PACKAGE}.pc ${prefix}/lib/*/pkgconfig/${PACKAGE}.pc)
if(NOT pc_file)
  message(FATAL_ERROR "not installed: ${PACKAGE}.pc")
endif()
file(STRINGS ${pc_file} prefix_line REGEX "^prefix=")
if(NOT prefix_line STREQUAL "prefix=${prefix}")
  message(FATAL_ERROR "${pc_file} says ${prefix_line}, installed to ${prefix}")
endif()
get_filename_component(pc_dir ${pc_file} DIRECTORY)
get_filename_component(lib_dir ${pc_dir} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
run(${PKG_CONFIG} --cflags --libs ${PACKAGE})
string(STRIP "${out}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
# The linker follows libquidlet-widgets to libquidlet, and the program finds
# both, on this path (outside the system's library folders).
set(ENV{LD_LIBRARY_PATH} ${lib_dir})
run(${CXX} -std=c++20 ${SOURCE} ${flags} -o ${WORK_DIR}/program)
run(${WORK_DIR}/program --check)
