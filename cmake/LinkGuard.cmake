# Refuses, at configure time, a target that links a library it must not reach, directly or
# through the libraries it links: the stand-in server and the tools read the game's data through
# game_tables and game_util and never link the client library `game`.
function(bunker_collect_links target out)
  set(seen ${${out}})
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs ${target} ${prop})
    if(NOT libs)
      continue()
    endif()
    foreach(lib IN LISTS libs)
      # Generator expressions such as $<LINK_ONLY:x> name their library inside.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(TARGET ${lib} AND NOT lib IN_LIST seen)
        list(APPEND seen ${lib})
        set(${out} ${seen})
        bunker_collect_links(${lib} ${out})
        set(seen ${${out}})
      endif()
    endforeach()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# bunker_refuse_link(<forbidden> <target>...): a configure error when a target reaches <forbidden>.
function(bunker_refuse_link forbidden)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(links "")
    bunker_collect_links(${target} links)
    if(${forbidden} IN_LIST links)
      message(FATAL_ERROR "${target} links ${forbidden}: the stand-in server and the tools link "
                          "game_util and game_tables only (see CONVENTIONS.md, Layers)")
    endif()
  endforeach()
endfunction()
