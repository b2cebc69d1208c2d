# Header-only libraries (Boost, nlohmann-json) come from Debian packages. The native build uses
# them where they are; the MinGW build sees them through a folder of links made here, so that no
# host include directory lands on its include path.
set(KALVORA_HOST_INCLUDE /usr/include)
foreach(dir boost nlohmann)
  if(NOT EXISTS "${KALVORA_HOST_INCLUDE}/${dir}")
    message(FATAL_ERROR "${KALVORA_HOST_INCLUDE}/${dir} is missing: run scripts/deps")
  endif()
endforeach()

add_library(kalvora_headers INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(KALVORA_DEPS_INCLUDE "${CMAKE_BINARY_DIR}/deps-include")
  file(MAKE_DIRECTORY "${KALVORA_DEPS_INCLUDE}")
  foreach(dir boost nlohmann)
    if(NOT EXISTS "${KALVORA_DEPS_INCLUDE}/${dir}")
      file(CREATE_LINK "${KALVORA_HOST_INCLUDE}/${dir}" "${KALVORA_DEPS_INCLUDE}/${dir}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(kalvora_headers SYSTEM INTERFACE "${KALVORA_DEPS_INCLUDE}")
endif()

# GoogleTest: the installed libraries natively, built from Debian's sources for MinGW.
if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()
include(GoogleTest)

# Under Wine a GoogleTest program's exit status is not to be trusted (a crash can end with 0):
# tests/win/run_gtest.py runs it and passes only when it ran to its summary with every test
# passed. Every GoogleTest program of the MinGW tree runs through it: COMMAND
# ${KALVORA_RUN_GTEST} [WRAPPER ...] ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:T> ...
if(CMAKE_CROSSCOMPILING)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(KALVORA_RUN_GTEST ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/win/run_gtest.py --)
endif()

# Registers a test executable: every test case on its own natively, the whole executable as one
# CTest test under Wine (discovering cases would start Wine once per case). Further arguments go
# to gtest_discover_tests natively (for example PROPERTIES LABELS ui).
function(kalvora_add_gtest target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target}
        COMMAND ${KALVORA_RUN_GTEST} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>)
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${ARGN})
  endif()
endfunction()

# The feed fixtures: the repository's own copy in tests/fixtures/feeds (all a clean clone has),
# else the shared ones beside the repository in ../shared (two levels up from a worktree in wt/).
foreach(candidate "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/../shared"
                  "${PROJECT_SOURCE_DIR}/../../shared")
  if(NOT KALVORA_FEED_FIXTURES AND EXISTS "${candidate}/fixtures/feeds/truncgil_v4_sample.json")
    get_filename_component(KALVORA_FEED_FIXTURES "${candidate}/fixtures/feeds" REALPATH)
  endif()
endforeach()
if(NOT KALVORA_FEED_FIXTURES)
  message(FATAL_ERROR "feed fixtures not found in ../shared/fixtures/feeds")
endif()
