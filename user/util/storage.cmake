# Stored files, ciphers around them, the CSV reader and the MessagePack reader.
target_sources(game_util PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/color.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/en_us_numbers.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/csv_result.cpp)
target_sources(game_util PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/utile_class_files.cpp ${CMAKE_CURRENT_SOURCE_DIR}/patch_files.cpp)
target_sources(game_util PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/msgpack_reader.cpp)
