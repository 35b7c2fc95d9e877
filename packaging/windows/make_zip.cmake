# Stages the Windows folder and zips it; run by the zorp_zip target with -D EXE, STRIP, SOURCE,
# RAYLIB_LICENSE, STAGE, FOLDER, OUT_DIR and ZIP.
if(NOT EXISTS "${RAYLIB_LICENSE}")
  message(FATAL_ERROR "raylib's licence is not at ${RAYLIB_LICENSE}: build raylib for Windows "
                      "with scripts/windows.sh, or set ZORP_RAYLIB_LICENSE")
endif()
set(dir ${STAGE}/${FOLDER})
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${dir} ${OUT_DIR})

execute_process(COMMAND ${STRIP} -o ${dir}/zorp.exe ${EXE} COMMAND_ERROR_IS_FATAL ANY)
file(COPY ${SOURCE}/res DESTINATION ${dir})
file(COPY ${SOURCE}/README.md ${SOURCE}/LICENSE DESTINATION ${dir})
file(COPY_FILE ${RAYLIB_LICENSE} ${dir}/raylib-LICENSE.txt)

file(COPY_FILE ${dir}/zorp.exe ${OUT_DIR}/zorp.exe)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${FOLDER}
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
