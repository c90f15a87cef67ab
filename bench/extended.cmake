# SPDX-License-Identifier: MIT
quidlet_add_bench(bench_extended SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExtendedBench.cpp LIBS quidlet::rtl)
