# The converter's tables, read as the program is built from the libraries
# the Linux build runs on: code page 936 from ICU (make_cp936_data), the
# simplified/traditional dictionaries from OpenCC (make_variant_data). The
# generators run on the build machine: the Linux build includes this file in
# textconv/, the cross builds (Windows, AArch64) in the host tools' project
# (tools/CMakeLists.txt).
#
# Sets ZEMBROLT_CP936_DATA and ZEMBROLT_VARIANT_DATA to the files written, in
# the including folder's build folder, and ZEMBROLT_OPENCC_DATA_DIR.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OPENCC REQUIRED IMPORTED_TARGET GLOBAL opencc)
pkg_get_variable(OPENCC_PREFIX opencc prefix)
include(${CMAKE_CURRENT_LIST_DIR}/../textconv/icu.cmake)

set(zembrolt_tools_dir ${CMAKE_CURRENT_LIST_DIR})
set(zembrolt_source_dir ${CMAKE_CURRENT_LIST_DIR}/..)

# Code page 936's tables, read from ICU's own converter.
set(ZEMBROLT_CP936_DATA ${CMAKE_CURRENT_BINARY_DIR}/cp936_data.cpp)
add_executable(make_cp936_data ${zembrolt_tools_dir}/make_cp936_data.cpp)
target_include_directories(make_cp936_data PRIVATE ${zembrolt_source_dir})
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
add_executable(make_variant_data ${zembrolt_tools_dir}/make_variant_data.cpp)
target_include_directories(make_variant_data PRIVATE ${zembrolt_source_dir})
add_custom_command(OUTPUT ${ZEMBROLT_VARIANT_DATA}
                   COMMAND make_variant_data ${ZEMBROLT_VARIANT_DATA} ${zembrolt_variant_texts}
                   DEPENDS make_variant_data ${zembrolt_variant_texts}
                   COMMENT "Writing OpenCC's simplified/traditional dictionaries as data" VERBATIM)
