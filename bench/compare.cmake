# The frames drawn in full, built the same way against this tree and, by
# scripts/bench --against REV, against an older one (the file is copied into
# that tree's bench folder with compare_bench.cpp, gl_pieces.cpp and the
# helpers it takes, which then come first on its include path).
#   bench_compare    the benchmark (needs DISPLAY)
#   bs_gl_pieces     preloaded under it, counts the driver's pieces per frame
set(BS_COMPARE_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(bench_compare ${BS_COMPARE_DIR}/compare_bench.cpp)
target_link_libraries(bench_compare PRIVATE display benchmark::benchmark ${CMAKE_DL_LIBS})
target_include_directories(bench_compare BEFORE PRIVATE ${BS_COMPARE_DIR} ${BS_COMPARE_SUPPORT})
add_library(bs_gl_pieces MODULE ${BS_COMPARE_DIR}/gl_pieces.cpp)
target_link_libraries(bs_gl_pieces PRIVATE ${CMAKE_DL_LIBS})
