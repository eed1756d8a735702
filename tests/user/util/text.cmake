# Tests of the formatting, time, value, identity and math helpers of user/util.
target_sources(user_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/number_format_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_values_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_text_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_time_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_generic_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_em_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/natural_string_comparer_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_math_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_device_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_engine_test.cpp)
