# ICU as the converter loads it at run time (icu_library.h): the library
# textconv_icu (the loader, ICU's converters set up on it, the charset names)
# and the soname it loads, for the Linux converter and for the build step that
# reads code page 936's tables (tools/generated_data.cmake).
#
# A native build takes ICU from its package. The AArch64 cross build takes the
# build machine's headers, which are the same on every processor, and the
# target's library that the multiarch package installs (ZEMBROLT_TARGET_LIBDIR,
# set by its toolchain file). Either way ICU::uc and ICU::i18n name them.
include_guard(GLOBAL)

if(CMAKE_CROSSCOMPILING)
  find_path(ZEMBROLT_ICU_INCLUDE_DIR unicode/uvernum.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(STRINGS ${ZEMBROLT_ICU_INCLUDE_DIR}/unicode/uvernum.h icu_major REGEX "^#define U_ICU_VERSION_MAJOR_NUM ")
  string(REGEX REPLACE ".* ([0-9]+).*" "\\1" icu_major "${icu_major}")
  foreach(part uc i18n)
    find_library(ZEMBROLT_ICU_${part}_FILE NAMES libicu${part}.so.${icu_major} PATHS ${ZEMBROLT_TARGET_LIBDIR}
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    add_library(ICU::${part} SHARED IMPORTED GLOBAL)
    set_target_properties(ICU::${part} PROPERTIES IMPORTED_LOCATION ${ZEMBROLT_ICU_${part}_FILE}
                                                  INTERFACE_INCLUDE_DIRECTORIES ${ZEMBROLT_ICU_INCLUDE_DIR})
  endforeach()
else()
  find_package(ICU REQUIRED COMPONENTS uc i18n)
endif()

# The soname a shared library file carries, e.g. libicuuc.so.72.
function(zembrolt_soname out library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE headers)
  if(NOT headers MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "cannot read the soname of ${library}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

get_target_property(ZEMBROLT_ICU_UC_LIBRARY ICU::uc IMPORTED_LOCATION)
if(NOT ZEMBROLT_ICU_UC_LIBRARY)
  set(ZEMBROLT_ICU_UC_LIBRARY ${ICU_UC_LIBRARY})
endif()
zembrolt_soname(ZEMBROLT_ICU_UC_SONAME ${ZEMBROLT_ICU_UC_LIBRARY})

set(zembrolt_textconv_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(textconv_icu STATIC ${zembrolt_textconv_dir}/icu_library.cpp ${zembrolt_textconv_dir}/icu_converters.cpp
                                ${zembrolt_textconv_dir}/charset_names.cpp)
target_include_directories(textconv_icu PUBLIC ${zembrolt_textconv_dir}/..
                                               $<TARGET_PROPERTY:ICU::uc,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(textconv_icu PRIVATE ZEMBROLT_ICU_UC_LIBRARY="${ZEMBROLT_ICU_UC_SONAME}")
target_link_libraries(textconv_icu PRIVATE ${CMAKE_DL_LIBS})
