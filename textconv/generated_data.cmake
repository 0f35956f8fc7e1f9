# The converter's tables, read as the program is built from the libraries
# the Linux build runs on: code page 936 from ICU (make_cp936_data), the
# simplified/traditional dictionaries from OpenCC (make_variant_data). The
# tools run on the build machine: the Linux build includes this file in
# textconv/, the Windows cross build in its host tools (cmake/host-tools).
#
# Sets ZEMBROLT_CP936_DATA and ZEMBROLT_VARIANT_DATA to the files written, in
# the including folder's build folder, and defines the library textconv_icu.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OPENCC REQUIRED IMPORTED_TARGET GLOBAL opencc)
pkg_get_variable(OPENCC_PREFIX opencc prefix)
find_package(ICU REQUIRED COMPONENTS uc)

set(zembrolt_textconv_dir ${CMAKE_CURRENT_LIST_DIR})
set(zembrolt_source_dir ${CMAKE_CURRENT_LIST_DIR}/..)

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

# ICU as loaded at run time, and the converters set up on it: the Linux
# converter uses them, and so does the build step that reads the code page
# 936 tables.
add_library(textconv_icu STATIC ${zembrolt_textconv_dir}/icu_library.cpp ${zembrolt_textconv_dir}/icu_converters.cpp
                                ${zembrolt_textconv_dir}/charset_names.cpp)
target_include_directories(textconv_icu PUBLIC ${zembrolt_source_dir}
                                               $<TARGET_PROPERTY:ICU::uc,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(textconv_icu PRIVATE ZEMBROLT_ICU_UC_LIBRARY="${ZEMBROLT_ICU_UC_SONAME}")
target_link_libraries(textconv_icu PRIVATE ${CMAKE_DL_LIBS})

# Code page 936's tables, read from ICU's own converter.
set(ZEMBROLT_CP936_DATA ${CMAKE_CURRENT_BINARY_DIR}/cp936_data.cpp)
add_executable(make_cp936_data ${zembrolt_textconv_dir}/make_cp936_data.cpp)
target_link_libraries(make_cp936_data PRIVATE textconv_icu ICU::uc)
add_custom_command(OUTPUT ${ZEMBROLT_CP936_DATA}
                   COMMAND make_cp936_data ${ZEMBROLT_CP936_DATA}
                   DEPENDS make_cp936_data
                   COMMENT "Reading code page 936's tables from ICU" VERBATIM)

# OpenCC's s2t and t2s dictionaries, as opencc_dict writes them out in text.
find_program(ZEMBROLT_OPENCC_DICT opencc_dict REQUIRED)
set(ZEMBROLT_OPENCC_DATA_DIR ${OPENCC_PREFIX}/share/opencc)
set(zembrolt_variant_texts)
foreach(dictionary STPhrases STCharacters TSPhrases TSCharacters)
  set(text ${CMAKE_CURRENT_BINARY_DIR}/opencc/${dictionary}.txt)
  add_custom_command(OUTPUT ${text}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/opencc
                     COMMAND ${ZEMBROLT_OPENCC_DICT} -i ${ZEMBROLT_OPENCC_DATA_DIR}/${dictionary}.ocd2 -o ${text}
                             -f ocd2 -t text
                     DEPENDS ${ZEMBROLT_OPENCC_DATA_DIR}/${dictionary}.ocd2
                     COMMENT "Reading OpenCC's ${dictionary}" VERBATIM)
  list(APPEND zembrolt_variant_texts ${text})
endforeach()
set(ZEMBROLT_VARIANT_DATA ${CMAKE_CURRENT_BINARY_DIR}/variant_data.cpp)
add_executable(make_variant_data ${zembrolt_textconv_dir}/make_variant_data.cpp)
target_include_directories(make_variant_data PRIVATE ${zembrolt_source_dir})
add_custom_command(OUTPUT ${ZEMBROLT_VARIANT_DATA}
                   COMMAND make_variant_data ${ZEMBROLT_VARIANT_DATA} ${zembrolt_variant_texts}
                   DEPENDS make_variant_data ${zembrolt_variant_texts}
                   COMMENT "Writing OpenCC's simplified/traditional dictionaries as data" VERBATIM)
