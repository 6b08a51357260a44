# Fuzz programs (clang's libFuzzer): one per target of tests/fuzz/fuzz_targets.h, each
# calling the readers the program uses. Configured with -DQM_FUZZ=ON and clang, which also
# instruments and sanitizes everything they link (see CMakeLists.txt); scripts/fuzz runs them.
set(QM_FUZZ_TARGETS scene scene_run project input_script settings query)
add_library(quillmoth_fuzz_targets STATIC tests/fuzz/fuzz_targets.cpp)
target_include_directories(quillmoth_fuzz_targets PUBLIC tests)
target_link_libraries(quillmoth_fuzz_targets PUBLIC quillmoth_game)
foreach(target IN LISTS QM_FUZZ_TARGETS)
  add_executable(fuzz_${target} tests/fuzz/fuzz_main.cpp)
  target_compile_definitions(fuzz_${target} PRIVATE QM_FUZZ_TARGET="${target}")
  target_link_libraries(fuzz_${target} PRIVATE quillmoth_fuzz_targets)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
endforeach()
