# How every Windows program is built (the top CMakeLists includes this when
# the target system is Windows).

enable_language(RC)

# The W (Unicode) API as Windows 7 has it: a call newer than the oldest
# Windows the programs start on does not compile, and is looked up at run
# time instead (win32/dpi_calls.h).
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
# Windows keeps the stack 16-byte aligned, and GCC's aligned moves of AVX
# vectors it spills there would fault: the assembler writes unaligned ones.
add_compile_options(-Wa,-muse-unaligned-vector-move)
# Nothing to install but the program: the C++ runtime, libgcc and
# winpthread are linked in, so a program imports only Windows' own DLLs.
# Address space layout randomisation (64-bit) and no execution of data.
add_link_options(-static -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
# A release carries no symbols: they would double the programs' size.
add_link_options($<$<CONFIG:Release>:-s>)
# No link time in the programs' headers: two builds of one commit give the
# same bytes.
add_link_options(-Wl,--no-insert-timestamp)

# The programs land at the top of the build folder, beside the installer
# and the zip made of them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

set(ZEMBROLT_WINDOWS_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows)

# A version resource for `target`: the project's version, and the
# description and file name Explorer shows in the file's properties.
function(zembrolt_version_resource target description)
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  set(ZEMBROLT_FILE_DESCRIPTION "${description}")
  set(ZEMBROLT_ORIGINAL_FILENAME "${output_name}.exe")
  set(ZEMBROLT_INTERNAL_NAME "${output_name}")
  string(REPLACE "." "," ZEMBROLT_VERSION_COMMAS "${PROJECT_VERSION}.0")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${ZEMBROLT_WINDOWS_RESOURCES_DIR}/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# Signing (make release with a certificate): the command that signs a
# program in place, scripts/sign-file, which takes the certificate from the
# environment; nothing secret is kept in the cache. Each program is signed
# as it is linked, before the installer and the zip take it; the installer
# and its uninstaller as NSIS writes them (packaging/windows/installer.nsi).
set(ZEMBROLT_SIGN_COMMAND "" CACHE STRING
    "Command that signs a Windows program in place (scripts/sign-file); empty: nothing is signed")
function(zembrolt_sign_program target)
  if(ZEMBROLT_SIGN_COMMAND)
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${ZEMBROLT_SIGN_COMMAND} $<TARGET_FILE:${target}> VERBATIM)
  endif()
endfunction()
