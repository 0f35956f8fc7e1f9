# The tests of the converter, the generator and the core that need neither a
# toolkit nor OpenCC's library: the Linux build runs them in core_tests, the
# AArch64 build under qemu-user (tests/cross/CMakeLists.txt).
set(zembrolt_converter_tests
  textconv_core_test.cpp
  converter_vectors_test.cpp
  charset_conversion_test.cpp
  cp936_table_test.cpp
  cp936_icu_test.cpp
  simd_kernels_test.cpp
  unicode_test.cpp
  percent_codec_test.cpp
  method_table_test.cpp
  lookup_tables_test.cpp
  chinese_codes_base64_test.cpp
  snippet_generator_test.cpp
  snippet_form_test.cpp
  quoted_text_test.cpp
  settings_file_test.cpp
)
list(TRANSFORM zembrolt_converter_tests PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
