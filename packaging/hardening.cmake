# Debian's hardening flags for every program of the build: the ones
# dpkg-buildflags gives with hardening=+all (stack protector, fortified
# functions, RELRO with immediate binding; PIE is the compiler's default), and
# the two that newer releases of dpkg add to them, stack clash protection and
# control-flow protection. The optimisation and debug flags stay the build
# type's. Sanitized and fuzzing builds keep their own instrumentation.
option(ZEMBROLT_HARDENING "Build with Debian's hardening flags (dpkg-buildflags, hardening=+all)" ON)
if(NOT ZEMBROLT_HARDENING OR ZEMBROLT_SANITIZE OR ZEMBROLT_FUZZ)
  return()
endif()

find_program(ZEMBROLT_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
set(hardening_flags "")
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${ZEMBROLT_DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # -O2, -g and the file prefix map are the build type's business.
  list(FILTER flags EXCLUDE REGEX "^-(O[0-9s]?|g[0-9]?|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
  set(hardening_${kind} ${flags})
endforeach()

include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "ZEMBROLT_HAS${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})
  if(${supported} AND NOT flag IN_LIST hardening_CXXFLAGS)
    list(APPEND hardening_CXXFLAGS ${flag})
  endif()
endforeach()

# Fortified functions need the optimiser: a Debug build goes without them.
foreach(flag IN LISTS hardening_CPPFLAGS)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
endforeach()
add_compile_options(${hardening_CXXFLAGS})
add_link_options(${hardening_LDFLAGS})
list(JOIN hardening_CPPFLAGS " " shown_cpp)
list(JOIN hardening_CXXFLAGS " " shown_cxx)
list(JOIN hardening_LDFLAGS " " shown_ld)
message(STATUS "Hardening: ${shown_cpp} ${shown_cxx} ${shown_ld}")
