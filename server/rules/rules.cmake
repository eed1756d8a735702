# The request handlers: the shared pieces, one file per area, and the rule table. A new area adds
# its <area>_rules.cpp here and its registration to kRuleAreas (rule_table.cpp).
target_sources(bunker_server_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/energy_settle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rule_answer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rule_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rule_params.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rule_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stage_waves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accounts_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_account.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stages_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/energy_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gacha_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shop_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shop_membership.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timedeal_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mail_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/equipment_rules_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/equipment_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/missions_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tutorial_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/patrol_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ranking_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/luckydraw_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dungeon_rules.cpp)
