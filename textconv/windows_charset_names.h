// Character set names that Windows users type and ICU's alias table either
// lacks or reads differently. They are looked up before ICU's own aliases,
// with ICU's loose name matching (case and punctuation do not count).
#pragma once

#include <string_view>

namespace textconv::codepage {

struct WindowsCharsetName {
    std::string_view name;    // as Windows spells it
    std::string_view icuName; // the ICU converter that reads it as Windows does
};

inline constexpr WindowsCharsetName kWindowsCharsetNames[] = {
    // Windows' "Unicode" is little-endian UTF-16 with no byte order
    // detection; ICU takes these names as UTF-16 that defaults to big-endian.
    {"unicode", "UTF-16LE"},
    {"utf-16", "UTF-16LE"},
    {"ucs-2", "UTF-16LE"},
    {"iso-10646-ucs-2", "UTF-16LE"},
    {"csUnicode", "UTF-16LE"},
    {"unicodeFFFE", "UTF-16BE"},
    {"utf-32", "UTF-32LE"},
    // Windows reads every GB2312 name with code page 936 (GBK), the superset
    // that Chinese text labelled GB2312 is really written in; ICU would use
    // GB2312 alone and garble the GBK-only characters.
    {"gb2312", "windows-936-2000"},
    {"csGB2312", "windows-936-2000"},
    {"GB231280", "windows-936-2000"},
    {"GB_2312-80", "windows-936-2000"},
    {"csISO58GB231280", "windows-936-2000"},
    {"iso-ir-58", "windows-936-2000"},
    {"chinese", "windows-936-2000"},
    {"euc-cn", "windows-936-2000"},
    {"x-euc-cn", "windows-936-2000"},
    // Code page 20936 is GB2312 proper, without the GBK extensions.
    {"x-cp20936", "ibm-1383"},
    {"cn-big5", "windows-950-2000"},
    {"DOS-874", "windows-874-2000"},
    {"csUnicode11UTF7", "UTF-7"},
};

} // namespace textconv::codepage
