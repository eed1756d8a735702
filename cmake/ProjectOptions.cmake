# One place for the options every target of ours gets: warnings, sanitizers, validation.
function(bunker_setup_target target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12 reports overlapping copies inside std::string concatenation once it is inlined at -O2
  # and above (GCC bug 105329, fixed in 13); the warning fires in library code, not in ours.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
  if(BUNKER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(BUNKER_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(BUNKER_VALIDATE)
    target_compile_definitions(${target} PUBLIC BUNKER_VALIDATE=1)
  endif()
endfunction()

# A test executable of one top folder; sources are added by the subfolders.
function(bunker_add_test_executable target)
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/test_main.cpp)
  bunker_setup_target(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    BUNKER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BUNKER_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# Registers a test executable with CTest; LABELS become CTest labels.
function(bunker_discover_tests target)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  set(lock "")
  if(ARG_RESOURCE_LOCK)
    set(lock " RESOURCE_LOCK \"${ARG_RESOURCE_LOCK}\"")
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    TEST_LIST ${target}_TESTS
    DISCOVERY_TIMEOUT 60)
  # Labels are set after discovery: a list passed through the discovery's PROPERTIES is split
  # into separate properties, so "unit;server" would lose its second label.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${script} "if(DEFINED ${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\"${lock})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
