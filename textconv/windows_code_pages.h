// The code page Windows reads each character set name with: the names of
// its MIME charset database, as the data access objects' text streams take
// them, with the UTF-16 and UTF-32 names that the Linux build's ICU also
// reads. Matched as ICU matches names (looseCharsetName), so both builds
// take the same spellings.
#pragma once

#include <string_view>

namespace textconv::codepage {

// One row of the table, read from name to number only. Going back is ambiguous, since 936 stands
// beside gbk, gb2312 and chinese alike. The name is a view of a string literal that lives as long
// as the program, so nothing owns or frees it and the rows can be constants. They are filled by
// position, so the order of the two fields matters.
struct WindowsCodePage {
    // Case and punctuation do not count in a match, so shift_jis and shift-jis, or KSC_5601 and
    // KSC5601, fold to one key. Rows that fold alike must keep the same number, or the result
    // would hang on which of them is found first. Letters do count: iso-8859-8-i stays a different
    // name from iso-8859-8 and has its own number.
    std::string_view name;
    // A Windows code page identifier. It has to be compared with the four UTF-16 and UTF-32
    // constants below before it goes to MultiByteToWideChar. The number also limits that call's
    // flags: 65000, 50220 and 50225 take only zero, while 65001 and 54936 take zero or
    // MB_ERR_INVALID_CHARS.
    unsigned codePage;
};

// Code pages MultiByteToWideChar does not read, decoded by the layer's own loops.
inline constexpr unsigned kUtf16le = 1200, kUtf16be = 1201, kUtf32le = 12000, kUtf32be = 12001;

// The rows are grouped by script, not sorted, so a binary search would miss names. Near relatives
// stay apart where their bytes read differently: gb2312 gives 936, where 81 40 is a character, but
// x-cp20936 gives 20936, whose lead bytes start at A1; iso-8859-1 gives 28591, where 80 is a
// control character, not the euro sign it is in 1252. The names in kWindowsCharsetNames all stand
// here too, so a number changed here must still agree with the converter named there, or the two
// builds would read one label differently.
inline constexpr WindowsCodePage kWindowsCodePages[] = {
    // Unicode
    {"utf-8", 65001}, {"unicode-1-1-utf-8", 65001}, {"unicode-2-0-utf-8", 65001}, {"x-unicode20utf8", 65001},
    {"utf-7", 65000}, {"csUnicode11UTF7", 65000}, {"unicode-1-1-utf-7", 65000}, {"unicode-2-0-utf-7", 65000},
    {"x-unicode-1-1-utf-7", 65000}, {"x-unicode-2-0-utf-7", 65000},
    {"unicode", kUtf16le}, {"utf-16", kUtf16le}, {"utf-16le", kUtf16le}, {"ucs-2", kUtf16le},
    {"iso-10646-ucs-2", kUtf16le}, {"csUnicode", kUtf16le},
    {"unicodeFFFE", kUtf16be}, {"utf-16be", kUtf16be},
    {"utf-32", kUtf32le}, {"utf-32le", kUtf32le}, {"utf-32be", kUtf32be},
    // Chinese
    {"gb2312", 936}, {"gbk", 936}, {"chinese", 936}, {"cn-gb", 936}, {"csGB2312", 936}, {"csGB231280", 936},
    {"csISO58GB231280", 936}, {"GB_2312-80", 936}, {"GB231280", 936}, {"GB2312-80", 936}, {"iso-ir-58", 936},
    {"x-gbk", 936}, {"euc-cn", 936}, {"x-euc-cn", 936}, {"windows-936", 936}, {"cp936", 936},
    {"gb18030", 54936}, {"hz-gb-2312", 52936}, {"x-cp20936", 20936},
    {"big5", 950}, {"cn-big5", 950}, {"csbig5", 950}, {"x-x-big5", 950}, {"windows-950", 950},
    // Japanese
    {"shift_jis", 932}, {"shift-jis", 932}, {"csShiftJIS", 932}, {"csWindows31J", 932}, {"ms_Kanji", 932},
    {"x-ms-cp932", 932}, {"x-sjis", 932}, {"windows-31j", 932},
    {"euc-jp", 20932}, {"csEUCPkdFmtJapanese", 20932}, {"Extended_UNIX_Code_Packed_Format_for_Japanese", 20932},
    {"x-euc", 20932}, {"x-euc-jp", 20932},
    {"iso-2022-jp", 50220}, {"csISO2022JP", 50220},
    // Korean
    {"ks_c_5601-1987", 949}, {"euc-kr", 949}, {"csEUCKR", 949}, {"csKSC56011987", 949}, {"iso-ir-149", 949},
    {"korean", 949}, {"ks_c_5601", 949}, {"ks_c_5601_1987", 949}, {"ks_c_5601-1989", 949}, {"KSC_5601", 949},
    {"KSC5601", 949}, {"windows-949", 949}, {"iso-2022-kr", 50225}, {"csISO2022KR", 50225}, {"Johab", 1361},
    // Windows' own code pages
    {"windows-874", 874}, {"DOS-874", 874}, {"TIS-620", 874}, {"iso-8859-11", 874},
    {"windows-1250", 1250}, {"x-cp1250", 1250}, {"windows-1251", 1251}, {"x-cp1251", 1251},
    {"windows-1252", 1252}, {"x-ansi", 1252}, {"windows-1253", 1253}, {"windows-1254", 1254},
    {"windows-1255", 1255}, {"windows-1256", 1256}, {"cp1256", 1256}, {"windows-1257", 1257},
    {"windows-1258", 1258},
    // ISO 8859 and other standards
    {"us-ascii", 20127}, {"ascii", 20127}, {"us", 20127}, {"ANSI_X3.4-1968", 20127}, {"ANSI_X3.4-1986", 20127},
    {"cp367", 20127}, {"csASCII", 20127}, {"IBM367", 20127}, {"iso-ir-6", 20127}, {"ISO646-US", 20127},
    {"ISO_646.irv:1991", 20127},
    {"iso-8859-1", 28591}, {"latin1", 28591}, {"l1", 28591}, {"iso_8859-1", 28591}, {"ISO_8859-1:1987", 28591},
    {"iso-ir-100", 28591}, {"cp819", 28591}, {"IBM819", 28591}, {"csISOLatin1", 28591},
    {"iso-8859-2", 28592}, {"latin2", 28592}, {"l2", 28592}, {"iso_8859-2", 28592}, {"iso-ir-101", 28592},
    {"csISOLatin2", 28592},
    {"iso-8859-3", 28593}, {"latin3", 28593}, {"l3", 28593}, {"iso-ir-109", 28593}, {"csISOLatin3", 28593},
    {"iso-8859-4", 28594}, {"latin4", 28594}, {"l4", 28594}, {"iso-ir-110", 28594}, {"csISOLatin4", 28594},
    {"iso-8859-5", 28595}, {"cyrillic", 28595}, {"iso-ir-144", 28595}, {"csISOLatinCyrillic", 28595},
    {"iso-8859-6", 28596}, {"arabic", 28596}, {"ECMA-114", 28596}, {"iso-ir-127", 28596},
    {"csISOLatinArabic", 28596},
    {"iso-8859-7", 28597}, {"greek", 28597}, {"greek8", 28597}, {"ECMA-118", 28597}, {"ELOT_928", 28597},
    {"iso-ir-126", 28597}, {"csISOLatinGreek", 28597},
    {"iso-8859-8", 28598}, {"hebrew", 28598}, {"iso-ir-138", 28598}, {"csISOLatinHebrew", 28598},
    {"iso-8859-8-i", 38598},
    {"iso-8859-9", 28599}, {"latin5", 28599}, {"l5", 28599}, {"iso-ir-148", 28599}, {"csISOLatin5", 28599},
    {"iso-8859-13", 28603}, {"iso-8859-15", 28605}, {"latin-9", 28605}, {"latin9", 28605}, {"l9", 28605},
    {"koi8-r", 20866}, {"koi8r", 20866}, {"koi8", 20866}, {"koi", 20866}, {"csKOI8R", 20866},
    {"koi8-u", 21866}, {"koi8-ru", 21866},
    // DOS and Mac
    {"ibm437", 437}, {"cp437", 437}, {"ibm850", 850}, {"cp850", 850}, {"ibm852", 852}, {"cp852", 852},
    {"ibm866", 866}, {"cp866", 866}, {"ibm737", 737}, {"ibm775", 775}, {"ibm857", 857}, {"ibm861", 861},
    {"ibm869", 869}, {"ibm00858", 858}, {"DOS-720", 720}, {"DOS-862", 862}, {"ASMO-708", 708},
    {"macintosh", 10000}, {"x-mac-japanese", 10001}, {"x-mac-chinesetrad", 10002}, {"x-mac-korean", 10003},
    {"x-mac-arabic", 10004}, {"x-mac-hebrew", 10005}, {"x-mac-greek", 10006}, {"x-mac-cyrillic", 10007},
    {"x-mac-chinesesimp", 10008}, {"x-mac-romanian", 10010}, {"x-mac-ukrainian", 10017},
    {"x-mac-thai", 10021}, {"x-mac-ce", 10029}, {"x-mac-icelandic", 10079}, {"x-mac-turkish", 10081},
    {"x-mac-croatian", 10082},
};

} // namespace textconv::codepage
