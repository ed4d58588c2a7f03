# The replay of a session played by hand in a window (vehicles_played_docks.input, recorded with
# real key and mouse events): the mission-06 buggy rams a soldier at the docks, the player gets
# out and back in. Checked on the way: one soldier down while driving (the player object is off
# in the car, so its controller reads as absent), on foot after getting out, in the buggy again
# at the end.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P vehicles_played_docks.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
set(input "${SOURCE_DIR}/tests/scenarios/vehicles_played_docks.input")

foreach(stage rammed:1200:driving out:1500:0 in_again:2114:driving)
  string(REPLACE ":" ";" parts "${stage}")
  list(GET parts 0 name)
  list(GET parts 1 frames)
  list(GET parts 2 stance)
  run_salvo(${name} --seed 1 --level 5 --frames ${frames} --input "${input}"
            --watch LevelManager.m_EnemiesKilled --watch PlayerController.state)
  expect("errors" "0")
  expect("watched;LevelManager.m_EnemiesKilled" "1")
  string(JSON type TYPE "${text}" watched PlayerController.state)
  if(stance STREQUAL "driving" AND NOT type STREQUAL "NULL")
    message(FATAL_ERROR "${name}: the player is on foot, not in the buggy")
  endif()
  if(NOT stance STREQUAL "driving")
    expect("watched;PlayerController.state" "${stance}")
  endif()
endforeach()
message(STATUS "played: a soldier rammed at the docks, out of the buggy and back in")
