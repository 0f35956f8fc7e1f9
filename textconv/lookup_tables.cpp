/*
 * Answers the character and key-name lookups by walking two fixed tables from the first row. One
 * holds printable ASCII, where a character's code is its own byte; the other pairs key names with
 * codes and is converted to code page 936 on first use. The four public key-name operations all
 * end in the same two private lookups, so both pairs give the same answers. A miss is reported as
 * 0 or an empty text, values that no row holds.
 */
#include "textconv/lookup_tables.h"

#include "textconv/text_converter.h"
#include "textconv/utf8_text.h"

#include <iterator>
#include <vector>

namespace textconv {
namespace tables {
namespace {

static_assert(kPrintableAscii.size() == 95);
// CharToCode and CodeToChar use each byte as its own code, so the string must run without gap from
// 32: index 33 has to hold "A", 32 + 33 = 65.
static_assert([] {
    for (std::size_t i = 0; i < kPrintableAscii.size(); ++i)
        if (kPrintableAscii[i] != static_cast<char>(32 + i)) return false;
    return true;
}());

struct KeyNameRow {
    std::string_view utf8Name;
    std::int32_t code;
};

// Names are written in UTF-8 here and held in code page 936 at run time.
constexpr KeyNameRow kKeyNameRows[] = {
    {"Ctrl键", 17}, {"Shift键", 16}, {"Alt键", 18},

    {"键0", 48}, {"键1", 49}, {"键2", 50}, {"键3", 51}, {"键4", 52},
    {"键5", 53}, {"键6", 54}, {"键7", 55}, {"键8", 56}, {"键9", 57},

    {"A键", 65}, {"B键", 66}, {"C键", 67}, {"D键", 68}, {"E键", 69}, {"F键", 70}, {"G键", 71},
    {"H键", 72}, {"I键", 73}, {"J键", 74}, {"K键", 75}, {"L键", 76}, {"M键", 77}, {"N键", 78},
    {"O键", 79}, {"P键", 80}, {"Q键", 81}, {"R键", 82}, {"S键", 83}, {"T键", 84}, {"U键", 85},
    {"V键", 86}, {"W键", 87}, {"X键", 88}, {"Y键", 89}, {"Z键", 90},

    {"F1键", 112}, {"F2键", 113}, {"F3键", 114}, {"F4键", 115},
    {"F5键", 116}, {"F6键", 117}, {"F7键", 118}, {"F8键", 119},
    {"F9键", 120}, {"F10键", 121}, {"F11键", 122}, {"F12键", 123},
    {"F13键", 124}, {"F14键", 125}, {"F15键", 126}, {"F16键", 127},

    {"Break键", 3},
    {"回车键", 13},
    {"Pause键", 19},
    {"CapsLock键", 20},
    {"NumLock键", 144},
    {"ScrollLock键", 145},
    {"Esc键", 27},
    {"空格键", 32},
    {"PageUp键", 33},
    {"PageDown键", 34},
    {"Home键", 36},
    {"End键", 35},
    {"左光标键", 37},
    {"上光标键", 38},
    {"右光标键", 39},
    {"下光标键", 40},
    {"Ins键", 45},
    {"Del键", 46},
    {"分号键", 186},
    {"等号键", 187},
    {"逗号键", 188},
    {"减号键", 189},
    {"圆点键", 190},
    {"除号键", 191}, // the slash key of a US layout
    {"反撇号键", 192},
    {"左中括号键", 219},
    {"右中括号键", 221},
    {"斜杠键", 220}, // the backslash key of a US layout
    {"单引号键", 222},
    {"乘号键", 106}, // numeric keypad
    {"加号键", 107}, // numeric keypad
    {"<无>", 8},     // "none"; 8 is the Backspace key's code
};
static_assert(std::size(kKeyNameRows) == 87);

} // namespace

std::span<const KeyName> keyNames() {
    // Built once, on the first call, and not changed afterwards, so the returned span stays valid
    // for later callers.
    static const std::vector<KeyName> names = [] {
        std::vector<KeyName> out;
        out.reserve(std::size(kKeyNameRows));
        for (const KeyNameRow& row : kKeyNameRows) out.push_back({textFromUtf8(row.utf8Name), row.code});
        return out;
    }();
    return names;
}

} // namespace tables

std::int32_t TextConverter::CharToCode(const Text& text) const {
    // The whole text must equal one table character: "A" gives 65, while an empty text, "AB" or a
    // double-byte character gives 0.
    for (const char& c : tables::kPrintableAscii)
        if (text.view() == std::string_view(&c, 1)) return static_cast<unsigned char>(c);
    return 0;
}

Text TextConverter::CodeToChar(std::int32_t code) const {
    // The comparison is between full integers, so 353 is not cut down to 97 ("a"); negative codes
    // and those above 126 give an empty text.
    for (const char& c : tables::kPrintableAscii)
        if (code == static_cast<unsigned char>(c)) return Text(std::string_view(&c, 1));
    return {};
}

std::int32_t TextConverter::KeyNameToCode(const Text& name) const { return keyNameToCode(name); }

Text TextConverter::KeyCodeToName(std::int32_t code) const { return keyCodeToName(code); }

std::int32_t TextConverter::KeyNameToVirtualKey(const Text& name) const { return keyNameToCode(name); }

Text TextConverter::VirtualKeyToName(std::int32_t code) const { return keyCodeToName(code); }

std::int32_t TextConverter::keyNameToCode(const Text& name) const {
    // No row has code 0, so 0 can only mean an unknown name.
    for (const tables::KeyName& row : tables::keyNames())
        if (row.name == name) return row.code;
    return 0;
}

Text TextConverter::keyCodeToName(std::int32_t code) const {
    // Code 13 gives "回车键"; a code without a row, such as 96, gives an empty text.
    for (const tables::KeyName& row : tables::keyNames())
        if (row.code == code) return row.name;
    return {};
}

} // namespace textconv
