# Cross-compiling for 64-bit Windows with Debian's mingw-w64, the
# posix-threads flavour (std::thread and std::async need it).
#
#     cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEMBROLT_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEMBROLT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEMBROLT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEMBROLT_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZEMBROLT_MINGW_PREFIX})

# Libraries and headers come from the target's tree only; programs (the
# tools the build runs) from the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
