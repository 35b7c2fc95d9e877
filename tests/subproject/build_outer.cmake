# cmake -DZORP_SOURCE=<repository> -DOUTER_SOURCE=<outer> -DOUTER_BINARY=<dir> -P build_outer.cmake
# Configures the outer project from scratch and builds the game in it.
file(REMOVE_RECURSE ${OUTER_BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${OUTER_SOURCE} -B ${OUTER_BINARY}
                        -DZORP_SOURCE=${ZORP_SOURCE} -DCMAKE_BUILD_TYPE=Release
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${OUTER_BINARY} --target zorp -j2
                COMMAND_ERROR_IS_FATAL ANY)
# The game's own build directory is the subproject's, not the outer one's.
if(NOT EXISTS ${OUTER_BINARY}/zorp/zorp)
  message(FATAL_ERROR "the game was not built into the subproject's build directory")
endif()
