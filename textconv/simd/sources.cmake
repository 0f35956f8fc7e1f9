# The vector code's files for this build's processor and compiler (see
# kernels.h): sets zembrolt_simd_sources and zembrolt_simd_definitions for
# the converter's library.
set(zembrolt_simd_sources simd/dispatch.cpp)
set(zembrolt_simd_definitions)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  list(APPEND zembrolt_simd_sources simd/avx2_kernels.cpp simd/avx512_kernels.cpp)
  list(APPEND zembrolt_simd_definitions ZEMBROLT_SIMD_X86)
  # How the processor's features are read: the C library's record where a
  # C++ compiler can read it (GCC on glibc), else CPUID.
  include(CheckIncludeFileCXX)
  check_include_file_cxx(sys/platform/x86.h ZEMBROLT_HAVE_GLIBC_CPU_FEATURES)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND ZEMBROLT_HAVE_GLIBC_CPU_FEATURES)
    list(APPEND zembrolt_simd_sources simd/cpu_features_glibc.cpp)
  else()
    list(APPEND zembrolt_simd_sources simd/cpu_features_cpuid.cpp)
  endif()
else()
  list(APPEND zembrolt_simd_sources simd/cpu_features_none.cpp)
endif()
