# Formatting, math, time, value readers, identity: target_sources(game_util PRIVATE ...)
