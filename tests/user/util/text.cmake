# Tests of the formatting, time, value, identity and math helpers of user/util.
target_sources(user_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/number_format_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_values_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_text_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_time_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_generic_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_em_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/natural_string_comparer_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_math_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_device_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_engine_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_display_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_loaders_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_media_loaders_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_device_lookup_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_assets_test.cpp)
# The look-up test runs a loopback HTTP server (cpp-httplib needs its feature macros).
target_link_libraries(user_tests PRIVATE PkgConfig::HTTPLIB)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/utile_class_device_lookup_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_media_loaders_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "CPPHTTPLIB_OPENSSL_SUPPORT;CPPHTTPLIB_ZLIB_SUPPORT;CPPHTTPLIB_BROTLI_SUPPORT")
