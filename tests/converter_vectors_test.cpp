// The converter's operations on fixed vectors, every one called by its name
// through the method table (callMethod), as the command line and the fuzzer
// call them: one table of {operations, case, operand, result}, with the
// character set DecodeWithCharset reads and the operand as an operation that
// writes it back leaves it. A row names several operations where twins give
// the same result.
#include "test_support.h"
#include "textconv/method_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using testsupport::fromHex;
using testsupport::toHex;

std::string hex(std::string_view digits) { return fromHex(digits); }
// Code page 936 bytes of a UTF-8 literal.
std::string cp936(std::string_view utf8) { return testsupport::gbk(utf8).str(); }

struct Vector {
    std::string_view operations; // separated by spaces
    const char* name;
    std::string operand;
    std::string result;
    std::string charset = {};                          // DecodeWithCharset's
    std::optional<std::string> operandAfter = {}; // Base64Encode's and Base64Decode's
};

const Vector kVectors[] = {
    // ---- UTF-8 percent-encoding (UrlEncodeUtf8) ----
    {"UrlEncodeUtf8", "plain", "abc", "abc"},
    {"UrlEncodeUtf8", "space", "a b", "a%20b"},
    {"UrlEncodeUtf8", "tab", "a\tb", "a%09b"},
    {"UrlEncodeUtf8", "tilde", "tom~1", "tom%7E1"},
    {"UrlEncodeUtf8", "query_chars_pass", "x&y=1%", "x&y=1%"},
    {"UrlEncodeUtf8", "zhong", cp936("中"), "%E4%B8%AD"},
    {"UrlEncodeUtf8", "women", cp936("我们"), "%E6%88%91%E4%BB%AC"},
    {"UrlEncodeUtf8", "empty", "", ""},
    {"UrlEncodeUtf8", "range_ends", "!z", "!z"},
    {"UrlEncodeUtf8", "brace_space", "{ ", "%7B%20"},
    {"UrlEncodeUtf8", "del_and_controls", "\x7F\x01", "%7F%01"},
    // Only the escape of the appended zero byte is removed.
    {"UrlEncodeUtf8", "own_trailing_escape", "5%00", "5%00"},
    {"UrlEncodeUtf8", "euro_is_0x80", hex("80"), "%E2%82%AC"},
    // Undecodable bytes become U+FFFD before encoding.
    {"UrlEncodeUtf8", "lone_lead_byte", hex("41 D6"), "A%EF%BF%BD"},

    // ---- code page 936 to UTF-16LE and UTF-8 ----
    {"AnsiToUtf16", "empty", "", ""},
    {"TextToUtf8 AnsiToUtf8", "empty", "", ""},
    {"AnsiToUtf16", "one_char", "a", hex("61 00 00 00")},
    {"TextToUtf8 AnsiToUtf8", "one_char", "a", hex("61 00")},
    {"AnsiToUtf16", "zhong", cp936("中"), hex("2D 4E 00 00")},
    {"TextToUtf8 AnsiToUtf8", "zhong", cp936("中"), hex("E4 B8 AD 00")},
    {"AnsiToUtf16", "euro", hex("80"), hex("AC 20 00 00")},
    {"TextToUtf8 AnsiToUtf8", "euro", hex("80"), hex("E2 82 AC 00")},
    {"AnsiToUtf16", "invalid_pair", hex("81 20"), hex("FD FF 20 00 00 00")},
    {"TextToUtf8 AnsiToUtf8", "invalid_pair", hex("81 20"), hex("EF BF BD 20 00")},
    {"AnsiToUtf16", "lone_lead_at_end", hex("D6"), hex("FD FF 00 00")},
    {"TextToUtf8 AnsiToUtf8", "lone_lead_at_end", hex("D6"), hex("EF BF BD 00")},
    {"AnsiToUtf16", "ff_byte", hex("FF"), hex("F5 F8 00 00")},
    {"TextToUtf8 AnsiToUtf8", "ff_byte", hex("FF"), hex("EF A3 B5 00")},
    {"GbkToUtf16 GbkToUnicode", "empty", "", ""},
    {"TextToUtf16", "empty", "", hex("00 00")},
    {"GbkToUtf16 GbkToUnicode", "one_char", "a", hex("61 00 00 00")},
    {"TextToUtf16", "one_char", "a", hex("61 00 00 00")},
    {"GbkToUtf16 GbkToUnicode", "zhong", cp936("中"), hex("2D 4E 00 00")},
    {"TextToUtf16", "zhong", cp936("中"), hex("2D 4E 00 00")},
    {"GbkToUtf16 GbkToUnicode", "mixed", hex("41 D6 D0 80"), hex("41 00 2D 4E AC 20 00 00")},
    {"TextToUtf16", "mixed", hex("41 D6 D0 80"), hex("41 00 2D 4E AC 20 00 00")},
    {"GbkToUtf16 GbkToUnicode", "user_defined_area", hex("AA A1"), hex("00 E0 00 00")},
    {"TextToUtf16", "user_defined_area", hex("AA A1"), hex("00 E0 00 00")},
    {"GbkToUtf16 GbkToUnicode", "invalid_trail", hex("81 7F"), hex("FD FF 7F 00 00 00")},
    {"TextToUtf16", "invalid_trail", hex("81 7F"), hex("FD FF 7F 00 00 00")},

    // ---- UTF-16LE to UTF-8, up to and including the first zero unit ----
    {"Utf16ToUtf8", "odd_byte_ignored", hex("41 00 42"), hex("41")},
    {"Utf16ToUtf8", "zero_then_unit", hex("41 00 00 00 42 00"), hex("41 00 00")},
    {"Utf16ToUtf8", "zero_then_chinese", hex("00 00 2D 4E"), hex("00 00 00 00")},
    {"Utf16ToUtf8", "empty", "", ""},
    {"Utf16ToUtf8", "single_byte", hex("41"), ""},
    {"Utf16ToUtf8", "surrogate_pair", hex("3D D8 00 DE"), hex("F0 9F 98 80")},
    {"Utf16ToUtf8", "unpaired_high", hex("00 D8 41 00"), hex("EF BF BD 41")},
    {"Utf16ToUtf8", "unpaired_low", hex("00 DC 00 00"), hex("EF BF BD 00")},

    // ---- UTF-8 to UTF-16LE: every byte converted, no zero unit added ----
    {"Utf8ToUtf16", "one_byte", hex("61"), hex("61 00")},
    {"Utf8ToUtf16", "own_zero_byte", hex("61 00"), hex("61 00 00 00")},
    {"Utf8ToUtf16", "zero_in_the_middle", hex("61 00 62"), hex("61 00 00 00 62 00")},
    {"Utf8ToUtf16", "empty", "", ""},
    {"Utf8ToUtf16", "zhong", hex("E4 B8 AD"), hex("2D 4E")},
    {"Utf8ToUtf16", "supplementary", hex("F0 9F 98 80"), hex("3D D8 00 DE")},
    {"Utf8ToUtf16", "invalid_byte", hex("41 FF 42"), hex("41 00 FD FF 42 00")},
    {"Utf8ToUtf16", "truncated_sequence", hex("E4 B8"), hex("FD FF")},

    // ---- UTF-16LE to code page 936: up to the first zero unit, marks composed ----
    {"Utf16ToGbk", "zhong", hex("2D 4E"), hex("D6 D0")},
    {"Utf16ToGbk", "zero_unit_ends_it", hex("41 00 00 00 42 00"), hex("41")},
    {"Utf16ToGbk", "odd_byte_ignored", hex("41 00 42"), hex("41")},
    {"Utf16ToGbk", "empty", "", ""},
    {"Utf16ToGbk", "only_a_zero_unit", hex("00 00"), ""},
    {"Utf16ToGbk", "single_byte", hex("41"), ""},
    {"Utf16ToGbk", "euro", hex("AC 20"), hex("80")},
    // a + combining macron -> the precomposed pinyin letter
    {"Utf16ToGbk", "a_macron", hex("61 00 04 03"), hex("A8 A1")},
    // u + diaeresis + acute compose step by step
    {"Utf16ToGbk", "u_diaeresis_acute", hex("75 00 08 03 01 03"), hex("A8 B6")},
    {"Utf16ToGbk", "precomposed_stays", hex("E1 00"), hex("A8 A2")},
    // no q with macron exists: the mark stays and code page 936 lacks it
    {"Utf16ToGbk", "mark_without_composite", hex("71 00 04 03"), hex("71 3F")},
    {"Utf16ToGbk", "second_mark_left_over", hex("61 00 04 03 04 03"), hex("A8 A1 3F")},
    // A with ring is a character, but not one of code page 936:
    // the letter and the mark go separately, the letter kept.
    {"Utf16ToGbk", "composite_outside_the_code_page", hex("41 00 0A 03"), hex("41 3F")},
    {"Utf16ToGbk", "e_dot_below_outside", hex("65 00 23 03"), hex("65 3F")},
    {"Utf16ToGbk", "mark_at_the_start", hex("01 03 61 00"), hex("3F 61")},
    {"Utf16ToGbk", "mark_after_the_zero_unit", hex("61 00 00 00 04 03"), hex("61")},
    // a mark joins only the character just before it, here a space
    {"Utf16ToGbk", "mark_needs_its_base_next_to_it", hex("65 00 20 00 01 03"), hex("65 20 3F")},
    {"Utf16ToGbk", "unpaired_surrogate", hex("00 D8 41 00"), hex("3F 41")},
    {"Utf16ToGbk", "outside_the_code_page", hex("3D D8 00 DE"), hex("3F")},
    {"Utf16ToGbk", "invisible_character_still_marked", hex("0D 20 61 00"), hex("3F 61")},

    // ---- UTF-8 to code page 936: up to the first zero character ----
    {"Utf8ToGbk Utf8ToText", "zhong", hex("E4 B8 AD"), hex("D6 D0")},
    {"Utf8ToGbk Utf8ToText", "text_to_utf8_output", hex("E4 B8 AD 00"), hex("D6 D0")},
    {"Utf8ToGbk Utf8ToText", "zero_ends_it", hex("61 00 62"), hex("61")},
    {"Utf8ToGbk Utf8ToText", "empty", "", ""},
    {"Utf8ToGbk Utf8ToText", "gbk_bytes_are_no_utf8", hex("D6 D0"), hex("3F 3F")},
    {"Utf8ToGbk Utf8ToText", "decomposed_e_acute", hex("65 CC 81"), hex("A8 A6")},
    {"Utf8ToGbk Utf8ToText", "emoji", hex("F0 9F 98 80"), hex("3F")},

    // ---- decoding by a named character set ----
    {"DecodeWithCharset", "utf8", hex("E4 B8 AD"), cp936("中"), "utf-8"},
    {"DecodeWithCharset", "utf8_loose_spelling", hex("E4 B8 AD"), cp936("中"), "UTF8"},
    {"DecodeWithCharset", "utf8_windows_alias", hex("E4 B8 AD"), cp936("中"), "unicode-2-0-utf-8"},
    {"DecodeWithCharset", "utf8_bom_dropped", hex("EF BB BF 61"), "a", "utf-8"},
    {"DecodeWithCharset", "utf8_inner_bom_kept_as_unknown", hex("61 EF BB BF"), "a?", "utf-8"},
    {"DecodeWithCharset", "utf8_zero_ends_text", hex("61 00 62"), "a", "utf-8"},
    {"DecodeWithCharset", "utf8_invalid", hex("61 FF"), "a?", "utf-8"},
    {"DecodeWithCharset", "utf8_no_data", "", "", "utf-8"},
    // Windows' "unicode" and "utf-16" are little-endian, BOM or not.
    {"DecodeWithCharset", "unicode_is_little_endian", hex("2D 4E"), cp936("中"), "unicode"},
    {"DecodeWithCharset", "unicode_bom_dropped", hex("FF FE 2D 4E"), cp936("中"), "Unicode"},
    {"DecodeWithCharset", "utf16_is_little_endian", hex("2D 4E"), cp936("中"), "utf-16"},
    {"DecodeWithCharset", "ucs2_is_little_endian", hex("2D 4E"), cp936("中"), "ucs-2"},
    {"DecodeWithCharset", "unicode_odd_byte", hex("2D 4E 41"), cp936("中?"), "unicode"},
    {"DecodeWithCharset", "unicodeFFFE_is_big_endian", hex("4E 2D"), cp936("中"), "unicodeFFFE"},
    {"DecodeWithCharset", "utf16be", hex("FE FF 4E 2D"), cp936("中"), "utf-16BE"},
    {"DecodeWithCharset", "utf32_is_little_endian", hex("2D 4E 00 00"), cp936("中"), "utf-32"},
    {"DecodeWithCharset", "gbk", hex("D6 D0 81 40"), cp936("中丂"), "gbk"},
    {"DecodeWithCharset", "cp936", hex("D6 D0"), cp936("中"), "cp936"},
    // GB2312 names read GBK as Windows reads them: 丂 (81 40) is GBK only.
    {"DecodeWithCharset", "gb2312_reads_gbk", hex("D6 D0 81 40"), cp936("中丂"), "gb2312"},
    {"DecodeWithCharset", "euc_cn_reads_gbk", hex("81 40"), cp936("丂"), "EUC-CN"},
    {"DecodeWithCharset", "cp20936_is_gb2312_proper", hex("D6 D0"), cp936("中"), "x-cp20936"},
    {"DecodeWithCharset", "gb18030", hex("D6 D0"), cp936("中"), "GB18030"},
    {"DecodeWithCharset", "hz", hex("7E 7B 56 50 7E 7D"), cp936("中"), "hz-gb-2312"},
    {"DecodeWithCharset", "big5", hex("A4 A4 B0 EA"), cp936("中國"), "big5"},
    {"DecodeWithCharset", "cn_big5", hex("A4 A4"), cp936("中"), "cn-big5"},
    {"DecodeWithCharset", "shift_jis", hex("82 A0"), cp936("あ"), "shift_jis"},
    {"DecodeWithCharset", "euc_kr_lacking_in_gbk", hex("B0 A1"), "?", "euc-kr"},
    // Bytes that form no character become U+FFFD, never a charset's own
    // substitute control character (U+001A).
    {"DecodeWithCharset", "shift_jis_undecodable", hex("FF 81 20"), "?? ", "shift_jis"},
    {"DecodeWithCharset", "euc_kr_undecodable", hex("FF"), "?", "euc-kr"},
    {"DecodeWithCharset", "utf7", hex("2B 54 69 30 2D"), cp936("中"), "utf-7"},
    {"DecodeWithCharset", "ascii", hex("41"), "A", "ascii"},
    {"DecodeWithCharset", "us_ascii_high_byte", hex("41 80"), "A?", "us-ascii"},
    {"DecodeWithCharset", "latin1", hex("E9"), cp936("é"), "iso-8859-1"},
    {"DecodeWithCharset", "windows1252_euro", hex("80"), hex("80"), "windows-1252"},
    // Names this decoder does not know give the empty text.
    {"DecodeWithCharset", "empty_name", hex("41"), "", ""},
    {"DecodeWithCharset", "unknown_name", hex("41"), "", "no-such-charset"},
    {"DecodeWithCharset", "autodetect", hex("41"), "", "_autodetect"},
    {"DecodeWithCharset", "autodetect_all", hex("41"), "", "_autodetect_all"},
    {"DecodeWithCharset", "user_defined", hex("41"), "", "x-user-defined"},
    {"DecodeWithCharset", "icu_options_refused", hex("41"), "", "utf-8,swaplfnl"},
    {"DecodeWithCharset", "path_refused", hex("41"), "", "../utf-8"},
    {"DecodeWithCharset", "space_refused", hex("41"), "", "utf 8"},
    {"DecodeWithCharset", "chinese_name", hex("41"), "", "\xD6\xD0\xCE\xC4"},

    // ---- simplified and traditional Chinese: by phrase, keeping the length ----
    {"SimplifiedToTraditional", "simplified", hex("D6 D0 B9 FA"), hex("D6 D0 87 F8")},
    {"TraditionalToSimplified", "simplified", hex("D6 D0 B9 FA"), hex("D6 D0 B9 FA")},
    {"SimplifiedToTraditional", "traditional", hex("D6 D0 87 F8"), hex("D6 D0 87 F8")},
    {"TraditionalToSimplified", "traditional", hex("D6 D0 87 F8"), hex("D6 D0 B9 FA")},
    {"SimplifiedToTraditional", "ascii", "Hello, world! 123", "Hello, world! 123"},
    {"TraditionalToSimplified", "ascii", "Hello, world! 123", "Hello, world! 123"},
    {"SimplifiedToTraditional", "empty", "", ""},
    {"TraditionalToSimplified", "empty", "", ""},
    {"SimplifiedToTraditional", "mixed", cp936("abc中国x"), cp936("abc中國x")},
    {"TraditionalToSimplified", "mixed", cp936("abc中国x"), cp936("abc中国x")},
    // 后 alone is ambiguous; the phrase decides.
    {"SimplifiedToTraditional", "phrase_after", cp936("后来"), cp936("後來")},
    {"TraditionalToSimplified", "phrase_after", cp936("后来"), cp936("后来")},
    {"SimplifiedToTraditional", "phrase_empress", cp936("皇后"), cp936("皇后")},
    {"TraditionalToSimplified", "phrase_empress", cp936("皇后"), cp936("皇后")},
    // 刾's traditional form and 俓's simplified form are outside
    // code page 936: they keep their own form, not "?".
    {"SimplifiedToTraditional", "counterpart_outside_cp936_s2t", cp936("刾"), cp936("刾")},
    {"TraditionalToSimplified", "counterpart_outside_cp936_s2t", cp936("刾"), cp936("刾")},
    {"SimplifiedToTraditional", "counterpart_outside_cp936_t2s", cp936("俓"), cp936("俓")},
    {"TraditionalToSimplified", "counterpart_outside_cp936_t2s", cp936("俓"), cp936("俓")},
    {"SimplifiedToTraditional", "invalid_bytes", hex("81 20 D6"), "? ?"},
    {"TraditionalToSimplified", "invalid_bytes", hex("81 20 D6"), "? ?"},

    // ---- percent-escapes back to bytes: each decoder by its digit rules ----
    {"UrlDecodeUtf8", "space", "a%20b", "a b"},
    {"UrlDecode", "space", "a%20b", "a b"},
    {"UrlDecodeUtf8", "utf8_escapes", "%E4%B8%AD", cp936("中")},
    {"UrlDecode", "utf8_escapes", "%E4%B8%AD", hex("E4 B8 AD")},
    {"UrlDecodeUtf8", "lower_case_escapes", "%e4%b8%ad", cp936("中")},
    {"UrlDecode", "lower_case_escapes", "%e4%b8%ad", hex("E4 B8 AD")},
    // Code page 936 bytes are no UTF-8: each becomes U+FFFD, then "?".
    {"UrlDecodeUtf8", "gbk_escapes", "%D6%D0", "??"},
    {"UrlDecode", "gbk_escapes", "%D6%D0", cp936("中")},
    {"UrlDecodeUtf8", "plus_stays", "a+b", "a+b"},
    {"UrlDecode", "plus_stays", "a+b", "a+b"},
    {"UrlDecodeUtf8", "zero_escape", "a%00b", "a"},
    {"UrlDecode", "zero_escape", "a%00b", "ab"},
    {"UrlDecodeUtf8", "percent_at_the_end", "abc%", "abc"},
    {"UrlDecode", "percent_at_the_end", "abc%", "abc"},
    // One digit left: UrlDecodeUtf8 reads "4" as a number, UrlDecode as 4 then 0.
    {"UrlDecodeUtf8", "one_digit_at_the_end", "%4", hex("04")},
    {"UrlDecode", "one_digit_at_the_end", "%4", "@"},
    {"UrlDecodeUtf8", "non_digit", "%G1", "?"},
    {"UrlDecode", "non_digit", "%G1", hex("E1")},
    {"UrlDecodeUtf8", "empty", "", ""},
    {"UrlDecode", "empty", "", ""},
    {"UrlDecodeUtf8", "percent_percent", "%%41", "?1"},
    {"UrlDecode", "percent_percent", "%%41", hex("E4 31")},
    {"UrlDecodeUtf8", "two_non_digits", "%GG", "?"},
    {"UrlDecode", "two_non_digits", "%GG", hex("DE")},
    {"UrlDecodeUtf8", "escape_then_text", "%41%42c", "ABc"},
    {"UrlDecode", "escape_then_text", "%41%42c", "ABc"},
    // The escape takes the lead byte of 中 as its second digit: 4 * 16 - 2.
    {"UrlDecodeUtf8", "half_a_double_byte_character", hex("25 34 D6 D0"), ">?"},
    {"UrlDecode", "half_a_double_byte_character", hex("25 34 D6 D0"), hex("3E D0")},
    {"UrlDecodeUtf8", "unescaped_chinese_passes", cp936("中%20文"), "?? ??"},
    {"UrlDecode", "unescaped_chinese_passes", cp936("中%20文"), cp936("中 文")},

    // ---- UrlEncode: all but * , - . / 0-9 @ A-Z _ a-z escaped ----
    {"UrlEncode", "space", "a b", "a%20b"},
    {"UrlEncode", "plus_and_equals", "a+b=c", "a%2Bb%3Dc"},
    {"UrlEncode", "percent", "100%", "100%25"},
    {"UrlEncode", "kept_punctuation", "x,y/z_a-b.c*", "x,y/z_a-b.c*"},
    {"UrlEncode", "tab_padded_to_two_digits", "a\tb", "a%09b"},
    {"UrlEncode", "control_byte", "\x01", "%01"},
    {"UrlEncode", "tilde", "~", "%7E"},
    {"UrlEncode", "zhong", cp936("中"), "%D6%D0"},
    // the trail byte 0x40 of 丂 is the at sign, which is kept
    {"UrlEncode", "ascii_trail_byte", cp936("丂"), "%81@"},
    {"UrlEncode", "empty", "", ""},
    {"UrlEncode", "escaped_punctuation", "!\"#$&'():;<>?[\\]^`{|}", "%21%22%23%24%26%27%28%29%3A%3B%3C%3E%3F%5B%5C%5D%5E%60%7B%7C%7D"},
    {"UrlEncode", "range_edges", "@AZ_az09\x7F", "@AZ_az09%7F"},
    {"UrlEncode", "top_byte", hex("FF"), "%FF"},

    // ---- area-position codes and internal codes ----
    {"AreaPositionCode", "a_first", cp936("啊"), "1601"},
    {"InternalCodeHex", "a_first", cp936("啊"), "B0A1"},
    {"AreaPositionCode", "zhong", cp936("中"), "5448"},
    {"InternalCodeHex", "zhong", cp936("中"), "D6D0"},
    {"AreaPositionCode", "guo", cp936("国"), "2590"},
    {"InternalCodeHex", "guo", cp936("国"), "B9FA"},
    {"AreaPositionCode", "two_characters", cp936("中国"), ""},
    {"InternalCodeHex", "two_characters", cp936("中国"), "D6FA"},
    {"AreaPositionCode", "outside_gb2312", hex("87 F8"), ""},
    {"InternalCodeHex", "outside_gb2312", hex("87 F8"), "87F8"},
    {"AreaPositionCode", "ascii", "A", ""},
    {"InternalCodeHex", "ascii", "A", "141141"},
    {"AreaPositionCode", "two_ascii", "AB", ""},
    {"InternalCodeHex", "two_ascii", "AB", "141142"},
    {"AreaPositionCode", "empty", "", ""},
    {"InternalCodeHex", "empty", "", "100100"},
    {"AreaPositionCode", "first_pair", hex("A1 A1"), "0101"},
    {"InternalCodeHex", "first_pair", hex("A1 A1"), "A1A1"},
    {"AreaPositionCode", "last_pair", hex("F7 FE"), "8794"},
    {"InternalCodeHex", "last_pair", hex("F7 FE"), "F7FE"},
    {"AreaPositionCode", "area_zero", hex("A0 A1"), ""},
    {"InternalCodeHex", "area_zero", hex("A0 A1"), "A0A1"},
    {"AreaPositionCode", "area_88", hex("F8 A1"), ""},
    {"InternalCodeHex", "area_88", hex("F8 A1"), "F8A1"},
    {"AreaPositionCode", "position_zero", hex("B0 A0"), ""},
    {"InternalCodeHex", "position_zero", hex("B0 A0"), "B0A0"},
    {"AreaPositionCode", "position_95", hex("B0 FF"), ""},
    {"InternalCodeHex", "position_95", hex("B0 FF"), "B0FF"},
    {"AreaPositionCode", "del_and_euro", hex("7F 80"), ""},
    {"InternalCodeHex", "del_and_euro", hex("7F 80"), "17F80"},
    {"AreaPositionCode", "chinese_then_ascii", hex("D6 D0 41"), ""},
    {"InternalCodeHex", "chinese_then_ascii", hex("D6 D0 41"), "D6141"},

    // ---- Base64, and the argument as each operation leaves it ----
    {"Base64Encode", "man", hex("4D 61 6E"), "TWFu", {}, hex("4D 61 6E")},
    {"Base64Encode", "ma", hex("4D 61"), "TWE=", {}, hex("4D 61 00")},
    {"Base64Encode", "m", hex("4D"), "TQ==", {}, hex("4D 00 00")},
    {"Base64Encode", "zhong", hex("D6 D0"), "1tA=", {}, hex("D6 D0 00")},
    {"Base64Encode", "empty", "", "", {}, ""},
    {"Base64Encode", "zeros", hex("00 00 00 00"), "AAAAAA==", {}, hex("00 00 00 00 00 00")},
    {"Base64Encode", "last_two_letters", hex("FB FF"), "+/8=", {}, hex("FB FF 00")},
    {"Base64Encode", "two_groups", hex("4D 61 6E 4D 61 6E"), "TWFuTWFu", {}, hex("4D 61 6E 4D 61 6E")},
    {"Base64Decode", "man", "TWFu", hex("4D 61 6E"), {}, "TWFu"},
    {"Base64Decode", "one_pad", "TWE=", hex("4D 61"), {}, "TWE="},
    {"Base64Decode", "two_pads", "TQ==", hex("4D"), {}, "TQ=="},
    {"Base64Decode", "space", "TW Fu", hex("4D 61 6E"), {}, "TWFu"},
    {"Base64Decode", "crlf", "TWFu\r\nTWFu", hex("4D 61 6E 4D 61 6E"), {}, "TWFuTWFu"},
    // The missing fourth character counts as 0 and nothing is removed.
    {"Base64Decode", "no_pad", "TWE", hex("4D 61 00"), {}, "TWE"},
    // A group that stops early but is not the last keeps its three bytes.
    {"Base64Decode", "pad_inside", "TQ==TWFu", hex("4D 0F 40 4D 61 6E"), {}, "TQ==TWFu"},
    // The last group stops at once: four bytes go, one of the group before.
    {"Base64Decode", "pad_alone_at_end", "TWFu=", hex("4D 61"), {}, "TWFu="},
    {"Base64Decode", "empty", "", "", {}, ""},
    // After its stop a group keeps the previous group's values ("F", "u").
    {"Base64Decode", "values_kept_between_groups", "TWFuT===TWFu", hex("4D 61 6E 4F D1 6E 4D 61 6E"), {}, "TWFuT===TWFu"},
    {"Base64Decode", "removal_stops_at_empty", "=", "", {}, "="},
    {"Base64Decode", "full_width_space", cp936("TW　Fu"), hex("4D 61 6E"), {}, "TWFu"},
    // Only a real A1 A1 character goes: here the A1 bytes end 啊 and begin
    // another character.
    {"Base64Decode", "a1_a1_across_characters", hex("B0 A1 A1 B0"), "", {}, hex("B0 A1 A1 B0")},
    {"Base64Decode", "a1_a1_then_lone_lead", hex("A1 A1 A1"), "", {}, hex("A1")},
    {"Base64Decode", "a1_a1_after_ascii", hex("54 A1 A1 51 3D 3D"), hex("4D"), {}, "TQ=="},
    // A lead byte that nothing valid follows stands alone; the space goes.
    {"Base64Decode", "lead_byte_then_space", hex("81 20 41"), "", {}, hex("81 41")},
    // Lone line breaks stay and stop their group like any other byte.
    {"Base64Decode", "lone_lf_at_end", "TWFu\n", hex("4D 61"), {}, "TWFu\n"},
    {"Base64Decode", "lone_cr_inside", "TWFu\rTWFu", hex("4D 61 6E 35 61 6E B8 00 00"), {}, "TWFu\rTWFu"},
    // Spaces go first, so a pair they held apart goes too; one pass only.
    {"Base64Decode", "space_inside_crlf", "TW\r \nFu", hex("4D 61 6E"), {}, "TWFu"},
    // ...and full-width spaces after the spaces: A1 20 A1 becomes A1 A1 and goes.
    {"Base64Decode", "space_inside_full_width", hex("54 A1 20 A1 57"), hex("4D 60 00"), {}, "TW"},
    {"Base64Decode", "crlf_one_pass", "TWFu\r\r\n\n", hex("4D 61"), {}, "TWFu\r\n"},
    {"Base64Decode", "chinese_character", cp936("中"), "", {}, cp936("中")},
    // Longer texts are searched for blanks sixteen bytes at a time.
    {"Base64Decode", "space_in_a_long_text", "TWFuTWFuTW FuTWFuTWFu", hex("4D 61 6E 4D 61 6E 4D 61 6E 4D 61 6E 4D 61 6E"), {}, "TWFuTWFuTWFuTWFuTWFu"},
    {"Base64Decode", "full_width_space_in_a_long_text", cp936("TWFuTWFu　TWFuTWFuTWFu"), hex("4D 61 6E 4D 61 6E 4D 61 6E 4D 61 6E 4D 61 6E"), {}, "TWFuTWFuTWFuTWFuTWFu"},
};

// One operation on one row's operand: a text or bytes, as the operation takes it.
class RowOperands : public textconv::Operands {
public:
    RowOperands(const Vector& row) : row_(row) {}
    textconv::Text& text() override { return text_.emplace(row_.operand); }
    textconv::Bytes& bytes(bool) override { return bytes_.emplace(row_.operand); }
    std::int32_t number() override { throw std::logic_error("no row takes a number"); }
    textconv::Text charsetName() override { return textconv::Text(row_.charset); }
    // The operand as the call left it.
    std::string after() const { return text_ ? text_->str() : bytes_ ? std::string(bytes_->view()) : row_.operand; }

private:
    const Vector& row_;
    std::optional<textconv::Text> text_;
    std::optional<textconv::Bytes> bytes_;
};

struct Call {
    std::string operation;
    const Vector* row;
};

std::vector<Call> calls() {
    std::vector<Call> all;
    for (const Vector& row : kVectors) {
        std::string_view names = row.operations;
        while (!names.empty()) {
            const std::size_t space = names.find(' ');
            all.push_back({std::string(names.substr(0, space)), &row});
            names.remove_prefix(space == std::string_view::npos ? names.size() : space + 1);
        }
    }
    return all;
}

class ConverterVectors : public testing::TestWithParam<Call> {};

TEST_P(ConverterVectors, GiveTheirResult) {
    const Call& call = GetParam();
    const textconv::Method* method = textconv::findMethod(call.operation);
    ASSERT_NE(method, nullptr) << call.operation;
    static const textconv::TextConverter converter;
    RowOperands operands(*call.row);
    const textconv::MethodResult result = textconv::callMethod(converter, *method, operands);
    std::string bytes;
    if (const auto* text = std::get_if<textconv::Text>(&result)) {
        bytes = text->str();
    } else if (const auto* data = std::get_if<textconv::Bytes>(&result)) {
        bytes = std::string(data->view());
    } else {
        FAIL() << call.operation << " gives neither a text nor bytes";
    }
    EXPECT_EQ(toHex(bytes), toHex(call.row->result));
    if (call.row->operandAfter) {
        EXPECT_EQ(toHex(operands.after()), toHex(*call.row->operandAfter));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ConverterVectors, testing::ValuesIn(calls()),
                         [](const testing::TestParamInfo<Call>& info) {
                             return info.param.operation + "_" + info.param.row->name;
                         });

} // namespace
