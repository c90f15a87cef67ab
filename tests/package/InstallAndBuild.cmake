# SPDX-License-Identifier: MIT
# cmake -P script: install BUILD_DIR into WORK_DIR/prefix, build SOURCE_DIR
# against it, run PROGRAM from it with --check.
file(REMOVE_RECURSE ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
# Files the install must have made (relative to the prefix, '|'-separated).
string(REPLACE "|" ";" EXPECT_FILES "${EXPECT_FILES}")
foreach(f IN LISTS EXPECT_FILES)
  if(NOT EXISTS ${WORK_DIR}/prefix/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build -j 2)
# Outside the system's library folders the loader needs to be told where
# libquidlet is: RUNPATH of the program covers only what it links itself, not
# libquidlet-widgets' own need of libquidlet.
file(GLOB_RECURSE libraries ${WORK_DIR}/prefix/libquidlet.so*)
if(libraries)
  list(GET libraries 0 library)
  get_filename_component(library_dir ${library} DIRECTORY)
  set(ENV{LD_LIBRARY_PATH} ${library_dir})
endif()
run(${WORK_DIR}/build/${PROGRAM} --check)
