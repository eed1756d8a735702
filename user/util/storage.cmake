# Stored files, ciphers around them, the CSV reader and the MessagePack reader: target_sources(game_util PRIVATE ...)
