# Stages the Windows folder and zips it; run by the zorp_zip target with -D EXE, STRIP, SOURCE,
# RAYLIB_LICENSE, STAGE, FOLDER, OUT_DIR, ZIP, PYTHON and MAKE_ZIP.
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
# Not cmake -E tar: it stores owners, access times and the folder's own order.
execute_process(COMMAND ${PYTHON} ${MAKE_ZIP} ${ZIP} ${FOLDER}=${dir} COMMAND_ERROR_IS_FATAL ANY)
