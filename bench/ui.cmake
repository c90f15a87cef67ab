# The demo window and the calculator popup against plain Qt widgets. The
# demo's form code only exists when the demo is built.
if(QUIDLET_BUILD_DEMO)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  quidlet_add_bench(bench_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/UiBench.cpp
    LIBS quidlet::component quidlet_demo_form Qt6::Widgets)
endif()
