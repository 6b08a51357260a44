# The level proofs: every content/replays/level_NN.json must take level NN (number NN - 1)
# of the game scene to the next level's respawn point (the last level: the ending) without
# a death, the same way twice; full_game.json a new game to the ending. A replay added or
# removed re-runs this at the next build.
file(GLOB QM_LEVEL_REPLAYS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/replays/level_*.json")
foreach(replay ${QM_LEVEL_REPLAYS})
  get_filename_component(name ${replay} NAME_WE)
  if(NOT name MATCHES "^level_0*([1-9][0-9]*)$")
    message(WARNING "${replay}: not named level_NN.json, so no level to prove it on")
    continue()
  endif()
  math(EXPR level "${CMAKE_MATCH_1} - 1")
  add_test(NAME replay.${name}
           COMMAND quillmoth prove --scene 1 --level ${level} --input ${replay} --runs 2)
  set_tests_properties(replay.${name} PROPERTIES TIMEOUT 300 LABELS replay)
endforeach()
file(GLOB QM_FULL_GAME_REPLAY CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/replays/full_game.json")
if(QM_FULL_GAME_REPLAY)
  add_test(NAME replay.full_game
           COMMAND quillmoth prove --scene 1 --level -1 --goal ending --input ${QM_FULL_GAME_REPLAY} --runs 2)
  set_tests_properties(replay.full_game PROPERTIES TIMEOUT 900 LABELS replay)
endif()
