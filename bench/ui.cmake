# SPDX-License-Identifier: MIT
# The demo window and the calculator popup against plain Qt widgets. The
# demo's form code only exists when the demo is built.
if(QUIDLET_BUILD_DEMO)
  quidlet_add_bench(bench_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/UiBench.cpp
    LIBS quidlet::component quidlet_demo_form Qt6::Widgets)
endif()

# The demo's window in plain Qt as a program of its own (nothing but Qt
# linked): the baseline for the demo process's peak memory, which bench_ui
# measures by running both programs.
if(QUIDLET_BUILD_DEMO)
  add_executable(bench_plain_window ${CMAKE_CURRENT_LIST_DIR}/PlainWindowMain.cpp)
  target_link_libraries(bench_plain_window PRIVATE Qt6::Widgets)
  quidlet_program(bench_plain_window)
  add_dependencies(bench_ui bench_plain_window quidlet_demo)
  target_compile_definitions(bench_ui PRIVATE QUIDLET_DEMO_PROGRAM="$<TARGET_FILE:quidlet_demo>"
                                              QUIDLET_PLAIN_PROGRAM="$<TARGET_FILE:bench_plain_window>")
endif()
