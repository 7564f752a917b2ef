# Fails when a source file includes across the layers.
#   cmake -DSRC=<repo>/src -P check_layers.cmake
#
# The game's folders, bottom to top. A file may include its own folder and any folder below it,
# never one above: each arrow between two folders runs one way.
set(GAME_LAYERS
    ads      # the ads layer: uses only the engine and the services
    core     # game state, saved keys, level files, records and their check, GameData
    economy  # coins, power-up counts, rewards, day and slot timers
    shell    # start-up, loading, sound, settings, home-screen dots, UI widgets
    play     # a level being played: its run, art, HUD, power-ups, offers, tutorial, dialogs
    flow     # the level managers that load and start a level for a mode, the play-order index
    modes    # home, level maps, challenges, word levels, events, store
    scenes   # what each scene holds; may use every folder
)

if(NOT SRC)
  message(FATAL_ERROR "check_layers: pass -DSRC=<repo>/src")
endif()

set(faults 0)

# Reports one include against the rules.
macro(layer_fault file include rule)
  file(RELATIVE_PATH rel "${SRC}/.." "${file}")
  message(NOTICE "${rel}: #include ${include} breaks the rule: ${rule}")
  math(EXPR faults "${faults} + 1")
endmacro()

# The top folder of src/ a path lies in, and for src/game the game folder below it.
function(where file out_area out_folder)
  file(RELATIVE_PATH rel "${SRC}" "${file}")
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 area)
  set(folder "")
  if(area STREQUAL "game")
    list(LENGTH parts n)
    if(n GREATER 2)
      list(GET parts 1 folder)
    endif()
  endif()
  set(${out_area} "${area}" PARENT_SCOPE)
  set(${out_folder} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT sources)
foreach(file ${sources})
  where("${file}" area folder)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" include "${line}")
    string(REGEX MATCH "^[\"<][^\">]*[\">]" include "${include}")
    string(REGEX REPLACE "^[\"<](.*)[\">]$" "\\1" path "${include}")
    # A relative include ("../modes/X.h") names the file it reaches from the source root.
    if(path MATCHES "^\\.\\.?/")
      get_filename_component(dir "${file}" DIRECTORY)
      get_filename_component(abs "${path}" ABSOLUTE BASE_DIR "${dir}")
      file(RELATIVE_PATH path "${SRC}" "${abs}")
    endif()

    # SDL belongs to the backends and the app.
    if(path MATCHES "^SDL2?/|^SDL[_.]")
      if(NOT area STREQUAL "backend" AND NOT area STREQUAL "app")
        layer_fault("${file}" "${include}" "only src/app and src/backend see SDL")
      endif()
      continue()
    endif()

    # A game include names its folder with or without the leading "game/".
    set(target_area "")
    set(target_folder "")
    if(path MATCHES "^(engine|services|game|backend|app)/")
      string(REGEX REPLACE "/.*" "" target_area "${path}")
      if(target_area STREQUAL "game")
        string(REGEX REPLACE "^game/([^/]+)/.*" "\\1" target_folder "${path}")
      endif()
    else()
      string(REGEX REPLACE "/.*" "" first "${path}")
      list(FIND GAME_LAYERS "${first}" known)
      if(NOT known EQUAL -1 AND path MATCHES "/")
        set(target_area "game")
        set(target_folder "${first}")
      endif()
    endif()
    if(target_area STREQUAL "")
      continue()
    endif()

    if(area STREQUAL "engine" AND NOT target_area STREQUAL "engine")
      layer_fault("${file}" "${include}" "src/engine includes nothing of game, services, backend or app")
    elseif(target_area STREQUAL "backend" AND NOT area STREQUAL "app" AND NOT area STREQUAL "backend")
      layer_fault("${file}" "${include}" "only src/app picks a backend")
    elseif(target_area STREQUAL "app" AND NOT area STREQUAL "app")
      layer_fault("${file}" "${include}" "nothing below src/app includes it")
    elseif(area STREQUAL "services" AND target_area STREQUAL "game")
      layer_fault("${file}" "${include}" "src/services sits below the game")
    elseif(area STREQUAL "game" AND target_area STREQUAL "game")
      list(FIND GAME_LAYERS "${folder}" from)
      list(FIND GAME_LAYERS "${target_folder}" to)
      if(from EQUAL -1)
        layer_fault("${file}" "${include}" "src/game/${folder} is not in the layer table of tools/check_layers.cmake")
      elseif(to EQUAL -1)
        layer_fault("${file}" "${include}" "game/${target_folder} is not in the layer table of tools/check_layers.cmake")
      elseif(to GREATER from)
        layer_fault("${file}" "${include}" "game/${folder} sits below game/${target_folder} and may not include it")
      endif()
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "check_layers: ${faults} include(s) against the layers")
endif()
message(STATUS "check_layers: every include keeps to the layers")
