// The character table and the key-name table, looked up both ways.
#include "test_support.h"
#include "textconv/lookup_tables.h"
#include "textconv/text_converter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace testsupport;
using textconv::Text;
using textconv::TextConverter;

TEST(CharacterTable, EveryPrintableCodeMapsToItsCharacterAndBack) {
    TextConverter conv;
    for (int code = 32; code <= 126; ++code) {
        // The one-byte string is built straight from the code, so the expected text does not
        // depend on the converter being tested.
        const Text t(std::string(1, static_cast<char>(code)));
        EXPECT_EQ(conv.CodeToChar(code), t) << code;
        EXPECT_EQ(conv.CharToCode(t), code) << code;
        EXPECT_EQ(conv.CodeToChar(conv.CharToCode(t)), t) << code;
    }
}

// A result of 0 stands for "no single printable character", which is unambiguous because the
// lowest valid code is 32. The length counts too: "A " and " A" give 0 instead of being trimmed to
// 65.
TEST(CharacterTable, CharToCodeTakesExactlyOnePrintableCharacter) {
    TextConverter conv;
    const std::vector<std::pair<Text, int>> cases{
        {Text("A"), 65},          {Text("a"), 97},          {Text(" "), 32},    {Text("~"), 126},
        {Text("AB"), 0},          {Text(""), 0},            {Text("\t"), 0},    {Text("\x7F"), 0},
        {hexText("80"), 0},       {gbk("中"), 0},           {Text("A "), 0},    {Text(" A"), 0},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(conv.CharToCode(text), code) << toHex(text.view());
}

// 31 and 127 sit just outside either end of the range. 65 - 256 is -191, which would turn into 65
// if only its low byte were used.
TEST(CharacterTable, CodeToCharGivesEmptyOutsideThePrintableRange) {
    TextConverter conv;
    // 321 is 65 + 256: the code is not cut down to a byte.
    for (int code : {31, 127, 0, -1, 321, 65 - 256, 128, 255, INT_MIN, INT_MAX})
        EXPECT_EQ(conv.CodeToChar(code), Text()) << code;
}

struct KeyRow {
    Text name;
    int code;
    // Comparing whole vectors of rows with EXPECT_EQ needs this; it compares both name and code.
    friend bool operator==(const KeyRow&, const KeyRow&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyRow.
// The name is converted to UTF-8 to make a failure readable.
void PrintTo(const KeyRow& r, std::ostream* os) { *os << utf8FromText(r.name) << " " << r.code; }

// The key-name table as described: modifier keys, digits, letters, function
// keys, then the other keys one by one.
std::vector<KeyRow> expectedKeyRows() {
    std::vector<KeyRow> rows{{gbk("Ctrl键"), 17}, {gbk("Shift键"), 16}, {gbk("Alt键"), 18}};
    // The digit follows the 键 here, while letters and function keys precede it: 7 gives 键7 with
    // code 55.
    for (int d = 0; d <= 9; ++d) rows.push_back({gbk("键" + std::to_string(d)), 48 + d});
    for (char l = 'A'; l <= 'Z'; ++l) rows.push_back({gbk(std::string(1, l) + "键"), l});
    // F1 gets 112 and F16 gets 127.
    for (int f = 1; f <= 16; ++f) rows.push_back({gbk("F" + std::to_string(f) + "键"), 111 + f});
    // The order is that of the table, not of the codes: Home (36) comes before End (35). Sorting
    // these rows would break the order test.
    const std::vector<std::pair<const char*, int>> others{
        {"Break键", 3},      {"回车键", 13},        {"Pause键", 19},       {"CapsLock键", 20},
        {"NumLock键", 144},  {"ScrollLock键", 145}, {"Esc键", 27},         {"空格键", 32},
        {"PageUp键", 33},    {"PageDown键", 34},    {"Home键", 36},        {"End键", 35},
        {"左光标键", 37},    {"上光标键", 38},      {"右光标键", 39},      {"下光标键", 40},
        {"Ins键", 45},       {"Del键", 46},         {"分号键", 186},       {"等号键", 187},
        {"逗号键", 188},     {"减号键", 189},       {"圆点键", 190},       {"除号键", 191},
        {"反撇号键", 192},   {"左中括号键", 219},   {"右中括号键", 221},   {"斜杠键", 220},
        {"单引号键", 222},   {"乘号键", 106},       {"加号键", 107},       {"<无>", 8},
    };
    for (const auto& [name, code] : others) rows.push_back({gbk(name), code});
    return rows;
}

TEST(KeyNameTable, HoldsTheRowsInTableOrder) {
    std::vector<KeyRow> actual;
    for (const auto& row : textconv::tables::keyNames()) actual.push_back({row.name, row.code});
    const auto expected = expectedKeyRows();
    // 3 modifiers, 10 digits, 26 letters, 16 function keys and 32 others make 87. This checks the
    // expected list itself before it is compared.
    ASSERT_EQ(expected.size(), 87u);
    EXPECT_EQ(actual, expected);
}

// The bytes are spelled out in hex, so these checks hold the encoding fixed without going through
// the gbk helper.
TEST(KeyNameTable, NamesAreCodePage936Bytes) {
    TextConverter conv;
    EXPECT_EQ(conv.KeyNameToCode(hexText("43 74 72 6C BC FC")), 17); // Ctrl键
    EXPECT_EQ(conv.KeyNameToCode(hexText("BC FC 30")), 48);          // 键0
    EXPECT_EQ(conv.KeyCodeToName(13), hexText("BB D8 B3 B5 BC FC")); // 回车键
    EXPECT_EQ(conv.KeyCodeToName(8), hexText("3C CE DE 3E"));        // <无>
}

// Both directions can only succeed while no name and no code occurs twice in the table.
TEST(KeyNameTable, EveryRowAnswersBothWaysAndTheTwinsAgree) {
    TextConverter conv;
    for (const KeyRow& row : expectedKeyRows()) {
        EXPECT_EQ(conv.KeyNameToCode(row.name), row.code) << utf8FromText(row.name);
        EXPECT_EQ(conv.KeyNameToVirtualKey(row.name), row.code) << utf8FromText(row.name);
        EXPECT_EQ(conv.KeyCodeToName(row.code), row.name) << row.code;
        EXPECT_EQ(conv.VirtualKeyToName(row.code), row.name) << row.code;
    }
}

TEST(KeyNameTable, NamesOutsideTheTableGiveZero) {
    TextConverter conv;
    // Near misses: names must match exactly in case, order and spacing, and F17 is one past the
    // last function key.
    for (const char* name : {"ctrl键", "0键", "", "Ctrl", "Ctrl键 ", "Tab键", "F17键", "无", "a键"}) {
        EXPECT_EQ(conv.KeyNameToCode(gbk(name)), 0) << name;
        EXPECT_EQ(conv.KeyNameToVirtualKey(gbk(name)), 0) << name;
    }
}

TEST(KeyNameTable, CodesOutsideTheTableGiveEmptyAndTheTwinsAgree) {
    TextConverter conv;
    // Tab, nothing, the Windows key, keypad 0, code 128, a byte-wrapped Ctrl.
    for (int code : {9, 0, 91, 96, 128, 17 + 256, -1, INT_MIN})
        EXPECT_EQ(conv.KeyCodeToName(code), Text()) << code;
    // The sweep crosses codes inside and outside the table, so the twins must agree on names as
    // well as on empty results.
    for (int code = -2; code <= 300; ++code)
        EXPECT_EQ(conv.VirtualKeyToName(code), conv.KeyCodeToName(code)) << code;
}

} // namespace
