# SPDX-License-Identifier: MIT
# cmake -P script: builds the API reference with Doxygen from INPUT_FILES
# (a |-separated list) into OUTPUT_DIR and fails on any warning, such as an
# undocumented public class, property, signal, slot or method.
#   EXPECT_UNDOCUMENTED=<name>  instead: succeed only when Doxygen fails and
#                               names <name> as not documented.
string(REPLACE "|" " " QUIDLET_REFERENCE_INPUT "${INPUT_FILES}")
set(QUIDLET_REFERENCE_OUTPUT ${OUTPUT_DIR})
set(QUIDLET_REFERENCE_STRIP ${STRIP_DIR})
set(QUIDLET_VERSION ${VERSION})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
configure_file(${DOXYFILE_IN} ${OUTPUT_DIR}/Doxyfile @ONLY)
execute_process(COMMAND ${DOXYGEN} ${OUTPUT_DIR}/Doxyfile
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(DEFINED EXPECT_UNDOCUMENTED)
  if(rc EQUAL 0 OR NOT err MATCHES "${EXPECT_UNDOCUMENTED}[^\n]*is not documented")
    message(FATAL_ERROR "the undocumented ${EXPECT_UNDOCUMENTED} went unnoticed (exit ${rc}):\n${err}")
  endif()
  message(STATUS "undocumented ${EXPECT_UNDOCUMENTED} refused")
  return()
endif()
if(NOT rc EQUAL 0 OR err MATCHES "warning:")
  message(FATAL_ERROR "the reference has gaps (exit ${rc}):\n${out}${err}")
endif()
message(STATUS "reference written to ${OUTPUT_DIR}/html/index.html")
