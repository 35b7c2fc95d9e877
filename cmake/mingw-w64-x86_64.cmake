# Cross-builds for 64-bit Windows with Debian's mingw-w64 (the POSIX threads flavour, whose
# C++ library has std::thread and std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZORP_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZORP_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZORP_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZORP_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZORP_MINGW_TRIPLET})
# Programs (compilers, python) from the build machine; headers and libraries for Windows only
# from the target's root or from the prefixes the project names.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
