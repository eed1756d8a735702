# Formatting, math, time, value readers, identity.
target_sources(game_util PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/number_format.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_values.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_text.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_time.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/natural_string_comparer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_math.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_device.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_engine.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_display.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_loaders.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_device_lookup.cpp)
