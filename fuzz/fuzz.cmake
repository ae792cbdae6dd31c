# libFuzzer targets, one per kind of outside input, built with clang
# (-DKORVANE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14) over the emulation
# library instrumented with AddressSanitizer and UndefinedBehaviorSanitizer.
set(KORVANE_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
target_compile_options(korvane_core PRIVATE -fsanitize=fuzzer-no-link ${KORVANE_FUZZ_FLAGS})
target_link_options(korvane_core PUBLIC -fsanitize=address,undefined)
# The picture, the processor, the scheduler and the memory map compare
# counters in tight loops (pixels, cycles, addresses), where a comparison
# traced for the fuzzer costs more than the work and leads it nowhere that
# edge coverage does not: there only the edges are counted.
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/src/video/display.cpp ${CMAKE_SOURCE_DIR}/src/video/ef9345_render.cpp
  ${CMAKE_SOURCE_DIR}/src/video/mc6847.cpp ${CMAKE_SOURCE_DIR}/src/video/frame_buffer.cpp
  ${CMAKE_SOURCE_DIR}/src/video/fonts.cpp ${CMAKE_SOURCE_DIR}/src/cpu/execute.cpp
  ${CMAKE_SOURCE_DIR}/src/cpu/timer.cpp ${CMAKE_SOURCE_DIR}/src/core/scheduler.cpp
  ${CMAKE_SOURCE_DIR}/src/core/memory.cpp ${CMAKE_SOURCE_DIR}/src/core/audio.cpp
  ${CMAKE_SOURCE_DIR}/src/files/cassette_signal.cpp
  TARGET_DIRECTORY korvane_core
  PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
# So is the WAV target's own resampler, which makes the sound it decodes.
set_source_files_properties(${CMAKE_SOURCE_DIR}/fuzz/wav_fuzzer.cpp
  PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)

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
# The page's module, built for the host around its file entry, its folder
# in memory where the host has a tmpfs.
target_sources(fuzz_web_file PRIVATE ${CMAKE_SOURCE_DIR}/src/web/web_main.cpp ${CMAKE_SOURCE_DIR}/src/ui/help_texts.cpp)
target_include_directories(fuzz_web_file PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/web_shim)
if(IS_DIRECTORY /dev/shm)
  set(KORVANE_FUZZ_WEB_DIRECTORY /dev/shm/korvane-fuzz-web/)
else()
  set(KORVANE_FUZZ_WEB_DIRECTORY /tmp/korvane-fuzz-web/)
endif()
target_compile_definitions(fuzz_web_file PRIVATE KORVANE_WEB_DIRECTORY="${KORVANE_FUZZ_WEB_DIRECTORY}")
