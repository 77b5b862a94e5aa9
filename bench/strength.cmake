# The computer's strength over many seeded games (scripts/strength runs it).
add_executable(strength ${CMAKE_CURRENT_SOURCE_DIR}/strength.cpp)
target_link_libraries(strength PRIVATE strategies)
target_include_directories(strength PRIVATE ${BENCH_MODEL_SUPPORT})
