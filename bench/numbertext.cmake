# SPDX-License-Identifier: MIT
quidlet_add_bench(bench_numbertext SOURCES ${CMAKE_CURRENT_LIST_DIR}/NumberTextBench.cpp LIBS quidlet::rtl)
