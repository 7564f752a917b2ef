# The difficulty figures the level check writes for the shipped levels are the ones checked in.
# cmake -DTROVE=... -DOUT=... -DEXPECTED=... -DLEVELS="a;b;..." -P figures_match.cmake
execute_process(COMMAND ${TROVE} check-level --figures ${OUT} ${LEVELS} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "check-level failed (${rc}):\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} is not what the check writes (see ${OUT}); run "
                      "trove check-level --figures assets/levels/DIFFICULTY.md assets/levels/*.json")
endif()
