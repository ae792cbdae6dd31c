# The library's tests, the firmware's and the runner's: GoogleTest only,
# built with or without the desktop.
enable_testing()

# One executable per library folder.
include(GoogleTest)
file(GLOB KORVANE_TEST_SUPPORT CONFIGURE_DEPENDS tests/support/*.cpp)
# The tests' own stand-ins for a user's ROM image (tests/firmware/roms),
# assembled like the firmware and written as raw 8 KB MC-10 ROM files.
set(KORVANE_TEST_ROM_DIR ${CMAKE_BINARY_DIR}/test-roms)
file(MAKE_DIRECTORY ${KORVANE_TEST_ROM_DIR})
file(GLOB KORVANE_TEST_ROM_SOURCES CONFIGURE_DEPENDS tests/firmware/roms/*.asm tests/firmware/roms/*.inc)
set(KORVANE_TEST_ROMS "")
foreach(rom typing-recorder typing-recorder-hang)
  set(records ${KORVANE_TEST_ROM_DIR}/${rom}.s19)
  add_custom_command(
    OUTPUT ${KORVANE_TEST_ROM_DIR}/${rom}.rom
    COMMAND sh ${KORVANE_FIRMWARE_DIR}/assemble.sh ${CMAKE_SOURCE_DIR}/tests/firmware/roms/${rom}.asm
            ${records} ${KORVANE_TEST_ROM_DIR}/${rom}.lst
    COMMAND korvane-srec-to-cpp --binary ${KORVANE_TEST_ROM_DIR}/${rom}.rom Mc10:8192:E000=${records}
    DEPENDS ${KORVANE_TEST_ROM_SOURCES} ${KORVANE_FIRMWARE_DIR}/assemble.sh korvane-srec-to-cpp
    COMMENT "Assembling the test ROM ${rom}"
    VERBATIM)
  list(APPEND KORVANE_TEST_ROMS ${KORVANE_TEST_ROM_DIR}/${rom}.rom)
endforeach()
add_custom_target(korvane_test_roms DEPENDS ${KORVANE_TEST_ROMS})
foreach(area core cpu video devices files firmware cli)
  file(GLOB area_sources CONFIGURE_DEPENDS tests/${area}/*.cpp)
  if(area_sources)
    add_executable(test_${area} ${area_sources} ${KORVANE_TEST_SUPPORT})
    korvane_link_plain(test_${area})
    target_link_libraries(test_${area} PRIVATE korvane_core GTest::gtest GTest::gtest_main)
    target_include_directories(test_${area} PRIVATE tests)
    target_compile_definitions(test_${area} PRIVATE
      KORVANE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
      KORVANE_CLI_PATH="$<TARGET_FILE:korvane-cli>"
      KORVANE_TEST_ROM_DIR="${KORVANE_TEST_ROM_DIR}")
    add_dependencies(test_${area} korvane-cli korvane_test_roms)
    gtest_discover_tests(test_${area} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  endif()
endforeach()

# The floating-point package of Korvane BASIC, assembled with the driver its
# test runs.
set(KORVANE_FLOAT_IMAGE ${KORVANE_FIRMWARE_BUILD}/basic_float_driver.s19)
add_custom_command(
  OUTPUT ${KORVANE_FLOAT_IMAGE}
  COMMAND sh ${KORVANE_FIRMWARE_DIR}/assemble.sh ${CMAKE_SOURCE_DIR}/tests/firmware/basic_float_driver.asm
          ${KORVANE_FLOAT_IMAGE} ${KORVANE_FIRMWARE_BUILD}/basic_float_driver.lst
  DEPENDS tests/firmware/basic_float_driver.asm rom/basic/float.asm rom/basic/float.inc
          ${KORVANE_FIRMWARE_DIR}/assemble.sh
  COMMENT "Assembling the floating-point package's test driver"
  VERBATIM)
add_custom_target(korvane-float-image DEPENDS ${KORVANE_FLOAT_IMAGE})
add_dependencies(test_firmware korvane-float-image)
target_compile_definitions(test_firmware PRIVATE KORVANE_FLOAT_IMAGE="${KORVANE_FLOAT_IMAGE}")

# The soak test: long, outside the default suite (label "soak", `make soak`).
add_executable(test_soak tests/soak/soak_test.cpp ${KORVANE_TEST_SUPPORT})
korvane_link_plain(test_soak)
target_link_libraries(test_soak PRIVATE korvane_core GTest::gtest GTest::gtest_main)
target_include_directories(test_soak PRIVATE tests)
add_test(NAME soak COMMAND test_soak)
set_tests_properties(soak PROPERTIES LABELS soak TIMEOUT 3600)
# The same rounds, short, in the default suite: the work they drive cannot
# stop reaching its files unseen between two long runs.
add_test(NAME soak_short COMMAND test_soak)
set_tests_properties(soak_short PROPERTIES ENVIRONMENT KORVANE_SOAK_CYCLES=110000000)

# The sanitizer build: every process a test starts (the test programs, the
# runner and the desktop they launch, xvfb-run's children) gets exit codes
# of the sanitizers' own, never the 1 of a refused file, and AddressSanitizer
# and LeakSanitizer write their reports into sanitizer-reports/, which
# `make test` requires to stay empty (tests/sanitizer/check_reports.sh), so
# a report counts even where a test swallowed a child's output (GCC's
# UndefinedBehaviorSanitizer prints to stderr whatever log_path says: it
# halts with the status). ctest reads this file before any test runs.
if(KORVANE_SANITIZE)
  # One status for all three: the sanitizers of a process share it.
  set(KORVANE_SANITIZER_STATUS 86)
  set(KORVANE_SANITIZER_REPORTS ${CMAKE_BINARY_DIR}/sanitizer-reports)
  file(MAKE_DIRECTORY ${KORVANE_SANITIZER_REPORTS})
  file(WRITE ${CMAKE_BINARY_DIR}/sanitizer_environment.cmake
    "file(MAKE_DIRECTORY ${KORVANE_SANITIZER_REPORTS})\n"
    "set(ENV{ASAN_OPTIONS} \"detect_leaks=1:abort_on_error=0:exitcode=${KORVANE_SANITIZER_STATUS}:log_path=${KORVANE_SANITIZER_REPORTS}/asan\")\n"
    "set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1:halt_on_error=1:exitcode=${KORVANE_SANITIZER_STATUS}:log_path=${KORVANE_SANITIZER_REPORTS}/ubsan\")\n"
    "set(ENV{LSAN_OPTIONS} \"suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizer/lsan.supp:exitcode=${KORVANE_SANITIZER_STATUS}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/sanitizer_environment.cmake)

  # Shown to work: a heap overflow, a signed overflow and a leak each end
  # the probe with the sanitizers' status and leave a report the check sees.
  add_executable(sanitizer_probe tests/sanitizer/probe.cpp)
  add_test(NAME sanitizer.reports_fail_the_suite
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/sanitizer/probe_test.sh $<TARGET_FILE:sanitizer_probe>
            ${CMAKE_SOURCE_DIR}/tests/sanitizer/check_reports.sh ${CMAKE_BINARY_DIR}/sanitizer-probe
            ${KORVANE_SANITIZER_STATUS})
endif()

# The corpus runner: a folder of tapes and listings, each run and judged.
add_executable(korvane-corpus bench/corpus/corpus_runner.cpp)
target_link_libraries(korvane-corpus PRIVATE korvane_core)

# Benchmarks (not part of the tests; they use the float test image).
find_package(benchmark QUIET)
if(benchmark_FOUND AND NOT KORVANE_SANITIZE)
  file(GLOB KORVANE_BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
  if(KORVANE_BENCH_SOURCES)
    add_executable(korvane-bench ${KORVANE_BENCH_SOURCES})
    target_link_libraries(korvane-bench PRIVATE korvane_core benchmark::benchmark benchmark::benchmark_main)
    korvane_optimise_whole(korvane-bench)
    add_dependencies(korvane-bench korvane-float-image)
    target_compile_definitions(korvane-bench PRIVATE KORVANE_FLOAT_IMAGE="${KORVANE_FLOAT_IMAGE}")
  endif()
endif()
