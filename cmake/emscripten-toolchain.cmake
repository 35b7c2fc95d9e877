# The distribution's emscripten toolchain, found through em-config wherever it is installed,
# so that the web preset names no machine's path (emcmake does the same for a plain cmake).
find_program(ZORP_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${ZORP_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE ZORP_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(${ZORP_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
