# Cross-compiling the toolkit-free part for 64-bit ARM Linux with Debian's
# cross compiler, run under qemu-user (make check-aarch64):
#
#     cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# The target's libraries are Debian's arm64 packages installed beside the
# build machine's own (multiarch: ICU and the C++ library it needs, see
# scripts/install-deps); the programs run on them as on an ARM machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(ZEMBROLT_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${ZEMBROLT_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZEMBROLT_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${ZEMBROLT_CROSS_TRIPLE})
set(ZEMBROLT_TARGET_LIBDIR /usr/lib/${ZEMBROLT_CROSS_TRIPLE})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Whatever the build or the tests run of the target's goes through qemu.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
