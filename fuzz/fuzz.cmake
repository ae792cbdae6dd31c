# libFuzzer targets, one per kind of outside input, built with clang
# (-DKORVANE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14) over the emulation
# library instrumented with AddressSanitizer and UndefinedBehaviorSanitizer.
set(KORVANE_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
target_compile_options(korvane_core PRIVATE -fsanitize=fuzzer-no-link ${KORVANE_FUZZ_FLAGS})
target_link_options(korvane_core PUBLIC -fsanitize=address,undefined)

# One list of targets, read here and by the scripts that run them.
file(STRINGS ${CMAKE_SOURCE_DIR}/fuzz/targets.txt KORVANE_FUZZERS)
foreach(fuzzer ${KORVANE_FUZZERS})
  add_executable(fuzz_${fuzzer} ${CMAKE_SOURCE_DIR}/fuzz/${fuzzer}_fuzzer.cpp)
  target_compile_options(fuzz_${fuzzer} PRIVATE -fsanitize=fuzzer ${KORVANE_FUZZ_FLAGS})
  target_link_options(fuzz_${fuzzer} PRIVATE -fsanitize=fuzzer ${KORVANE_FUZZ_FLAGS})
  target_link_libraries(fuzz_${fuzzer} PRIVATE korvane_core)
endforeach()
# The runner's argument parsing is no part of the library.
target_sources(fuzz_arguments PRIVATE ${CMAKE_SOURCE_DIR}/src/cli/arguments.cpp)
