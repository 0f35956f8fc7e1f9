// zembrolt-cli as a black box: arguments in, UTF-8 snippets and raw bytes out.
#include "beyond_code_page.h"
#include "run_process.h"
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace {

using testsupport::fromHex;
using testsupport::runProcess;

// The program under test: this build's zembrolt-cli, or the one that
// ZEMBROLT_CLI_PROGRAM names, started through ZEMBROLT_CLI_RUNNER when that
// is set (wine for the Windows build's, qemu for the AArch64 build's): one
// table of cases holds every build to the same results.
std::string program() {
    const char* named = std::getenv("ZEMBROLT_CLI_PROGRAM");
    return named ? named : ZEMBROLT_CLI;
}
const char* runner() { return std::getenv("ZEMBROLT_CLI_RUNNER"); }

bool windowsProgram() { return program().ends_with(".exe"); }

// The command that starts the program, for a shell.
std::string programCommand() { return (runner() ? std::string(runner()) + " " : "") + program(); }

testsupport::ProcessResult cli(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), program());
    if (runner()) args.insert(args.begin(), runner());
    return runProcess(args, input);
}

// Windows hands a program its arguments as UTF-16, so bytes that are no
// UTF-8 cannot reach it (wine turns them into U+FFFD on the way).
#define SKIP_WHERE_ARGUMENTS_ARE_UTF16()                                                    \
    if (windowsProgram()) GTEST_SKIP() << "the arguments of a Windows program are UTF-16, never stray bytes"

const std::string kHost = STATUS_HOST;

TEST(CliSnippets, WebCodeForAChineseAccountWithDefaults) {
    const auto r = cli({"web", "--account", "我们"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "<a target=\"_blank\" href=\"http://" + kHost +
                         "/msg.ww?v=2&uid=%E6%88%91%E4%BB%AC&s=1\" ><img border=\"0\" src=\"http://" + kHost +
                         "/online.ww?v=2&uid=%E6%88%91%E4%BB%AC&s=1\" alt=\"点击这里给我发消息\" /></a>\n");
}

TEST(CliSnippets, WebCodeWithHoverAndSecondStyle) {
    const auto r = cli({"web", "--account", "a b", "--hover", "风格\"", "--style", "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("uid=a%20b&s=2\" ><img"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("alt=\"风格&quot;\" />"), std::string::npos) << r.out;
}

TEST(CliSnippets, ForumCodeAndChatAddress) {
    auto r = cli({"forum", "--account", "x&y"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "[url=http://" + kHost + "/msg.ww?v=2&uid=x%26y&s=1][img]http://" + kHost +
                         "/online.ww?v=2&uid=x%26y&s=1[/img][/url]\n");
    r = cli({"chat", "--account", "我们"});
    EXPECT_EQ(r.out, "http://" + kHost + "/msg.ww?v=2&uid=%E6%88%91%E4%BB%AC&s=1\n");
}

// The account as a "uid" value: its own UTF-8 bytes, all but letters,
// digits, "-", "." and "_" percent-escaped.
std::string uidOf(const std::string& account) {
    std::string uid;
    for (const unsigned char c : account) {
        if (std::isalnum(c) && c < 0x80) {
            uid += static_cast<char>(c);
        } else if (c == '-' || c == '.' || c == '_') {
            uid += static_cast<char>(c);
        } else {
            uid += '%';
            uid += "0123456789ABCDEF"[c >> 4];
            uid += "0123456789ABCDEF"[c & 15];
        }
    }
    return uid;
}

std::string webCodeOf(const std::string& account, const std::string& hover) {
    const std::string uid = uidOf(account);
    return "<a target=\"_blank\" href=\"http://" + kHost + "/msg.ww?v=2&uid=" + uid +
           "&s=1\" ><img border=\"0\" src=\"http://" + kHost + "/online.ww?v=2&uid=" + uid + "&s=1\" alt=\"" + hover +
           "\" /></a>";
}

// Texts code page 936 never held reach the snippets whole, typed as
// arguments or read from a batch file: the account as its own UTF-8, the
// hover text as it is.
TEST(CliSnippets, EveryCharacterReachesTheSnippets) {
    std::string accounts, expected;
    for (const auto& [name, text] : testsupport::beyondCodePage936()) {
        const auto r = cli({"web", "--account", text, "--hover", text});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(r.out, webCodeOf(text, text) + "\n") << name;
        EXPECT_EQ(cli({"chat", "--account", text}).out,
                  "http://" + kHost + "/msg.ww?v=2&uid=" + uidOf(text) + "&s=1\n")
            << name;
        accounts += text + "\n";
        expected += webCodeOf(text, "点击这里给我发消息") + "\n";
    }
    const auto batch = cli({"web", "--accounts-file", "-"}, accounts);
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(batch.out, expected);
}

// A file in /tmp holding `content`, removed with the object. Its name holds
// Chinese, which a Windows program must open by its wide form.
struct TempFile {
    explicit TempFile(const std::string& content) {
        char name[] = "/tmp/zembrolt-cli-文本-XXXXXX";
        close(mkstemp(name));
        path = name;
        std::ofstream(path, std::ios::binary) << content;
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

// Texts longer than one command-line argument may hold (128 KiB) come from
// files: the hover text from --hover-file, accounts from a batch of one line.
TEST(CliSnippets, FileOptionsGiveWhatTheInlineOnesGive) {
    const std::string account = "店 a&b", hover = "悬停 \"x\"";
    const TempFile accountFile(account), hoverFile(hover);
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pairs = {
        {{"web", "--account", account, "--hover", hover, "--style", "2"},
         {"web", "--accounts-file", accountFile.path, "--hover-file", hoverFile.path, "--style", "2"}},
        {{"forum", "--account", account}, {"forum", "--accounts-file", accountFile.path}},
        {{"chat", "--account", account}, {"chat", "--accounts-file", accountFile.path}},
    };
    for (const auto& [inlined, filed] : pairs) {
        const auto a = cli(inlined), b = cli(filed);
        EXPECT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.out, b.out) << filed[0];
    }
}

TEST(CliSnippets, AnAccountLineLargerThanACommandLineIsTakenWhole) {
    std::string account;
    for (int i = 0; i < 100000; ++i) account += "中";
    const TempFile accountFile(account + "z");
    const auto r = cli({"forum", "--accounts-file", accountFile.path});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string uid;
    for (int i = 0; i < 100000; ++i) uid += "%E4%B8%AD";
    uid += "z";
    EXPECT_EQ(r.out, "[url=http://" + kHost + "/msg.ww?v=2&uid=" + uid + "&s=1][img]http://" + kHost +
                         "/online.ww?v=2&uid=" + uid + "&s=1[/img][/url]\n");
}

TEST(CliSnippets, FileOptionErrors) {
    const TempFile zero(std::string("ab\0c", 4)), invalid("a\xFF"), fine("a");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"web", "--account", "a", "--hover-file", "/nonexistent/f"}, "cannot read /nonexistent/f"},
        {{"web", "--account", "a", "--hover-file", "/nonexistent/悬停.txt"}, "cannot read /nonexistent/悬停.txt"},
        {{"chat", "--accounts-file", "/nonexistent/旺旺.txt"}, "cannot read /nonexistent/旺旺.txt"},
        {{"web", "--account", "a", "--hover-file", "/tmp"}, "cannot read /tmp"},
        {{"web", "--account", "a", "--hover-file", zero.path}, "zero byte at offset 2"},
        {{"web", "--account", "a", "--hover-file", invalid.path}, "is not valid UTF-8"},
        {{"web", "--account", "a", "--hover", "b", "--hover-file", fine.path},
         "--hover and --hover-file exclude each other"},
        {{"forum", "--hover-file", fine.path, "--account", "a"}, "unknown option: --hover-file"},
    };
    for (const auto& c : cases) {
        const auto r = cli(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(CliConv, DispatchesByNameOnRawBytes) {
    auto r = cli({"conv", "UrlEncodeUtf8"}, fromHex("D6 D0 20 61"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "%E4%B8%AD%20a");
    r = cli({"conv", "TextToUtf8"}, fromHex("D6 D0"));
    EXPECT_EQ(r.out, fromHex("E4 B8 AD 00"));
    // The result's size counts the units after the first zero unit, which
    // are not converted; zeros after it are no content of their own.
    r = cli({"conv", "Utf16ToUtf8"}, fromHex("41 00 00 00 00 00"));
    EXPECT_EQ(r.out, fromHex("41 00 00"));
}

// ICU is bound only by the runs that need it: code page 936, UTF-8 and the
// snippets run on the program's own tables, and a run that binds nothing it
// does not use is as short as its work. The dynamic linker's own log tells.
TEST(CliConv, BindsIcuOnlyForWhatItsOwnTablesDoNotCover) {
    if (windowsProgram()) GTEST_SKIP() << "the Windows build has no ICU to bind";
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string output;
        bool icu;
    };
    const Case cases[] = {
        {{"conv", "TextToUtf8"}, fromHex("D6 D0"), fromHex("E4 B8 AD 00"), false},
        {{"conv", "Utf8ToGbk"}, "\xE4\xB8\xAD", fromHex("D6 D0"), false},
        {{"conv", "DecodeWithCharset", "GBK"}, fromHex("D6 D0"), fromHex("D6 D0"), false},
        {{"conv", "DecodeWithCharset", "utf8"}, "\xE4\xB8\xAD", fromHex("D6 D0"), false},
        {{"conv", "DecodeWithCharset", "gb2312"}, fromHex("81 40"), fromHex("81 40"), false},
        {{"web", "--account", "\xE6\x88\x91"}, "", "", false},
        // Big5 is ICU's; so is Unicode's composition of "u" and two marks into U+01D8.
        {{"conv", "DecodeWithCharset", "big5"}, fromHex("A4 A4"), fromHex("D6 D0"), true},
        {{"conv", "Utf8ToGbk"}, "u\xCC\x88\xCC\x81", fromHex("A8 B6"), true},
    };
    for (const Case& c : cases) {
        setenv("LD_DEBUG", "libs", 1);
        const auto r = cli(c.args, c.input);
        unsetenv("LD_DEBUG");
        EXPECT_EQ(r.status, 0) << c.args[1];
        if (!c.output.empty()) {
            EXPECT_EQ(r.out, c.output) << c.args[1];
        }
        EXPECT_EQ(r.err.find("libicuuc") != std::string::npos, c.icu) << c.args.back();
    }
}

// ZEMBROLT_SIMD sets the vector level of a run: every level gives the same
// bytes, and a level that cannot be had falls back with one warning line.
TEST(CliConv, ZembroltSimdPicksTheLevelAndWarnsOnceWhereItCannot) {
    // Long enough for the block loops, with a turn at every few characters.
    std::string utf8;
    for (int i = 0; i < 300; ++i) utf8 += i % 3 ? "\xE4\xB8\xAD\xE6\x96\x87" : "ab c";
    const auto plain = cli({"conv", "Utf8ToGbk"}, utf8);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(plain.out.size(), 200u * 4 + 100u * 4);
    for (const char* level : {"portable", "avx2", "avx512", "AVX-512"}) {
        setenv("ZEMBROLT_SIMD", level, 1);
        const auto r = cli({"conv", "Utf8ToGbk"}, utf8);
        unsetenv("ZEMBROLT_SIMD");
        EXPECT_EQ(r.status, 0) << level;
        EXPECT_TRUE(r.out == plain.out) << level;
        const std::string head = "zembrolt: ZEMBROLT_SIMD=" + std::string(level) + ": ";
        if (std::string(level) == "AVX-512") {
            EXPECT_TRUE(r.err.starts_with(head + "no such level (portable, avx2 or avx512); using ")) << r.err;
        } else if (!r.err.empty()) { // a level this processor lacks
            EXPECT_TRUE(r.err.starts_with(head + "this processor cannot run it; using ")) << r.err;
        }
        EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

struct ConvCase {
    const char* name;
    std::vector<std::string> args; // after "conv"
    std::string input;
    std::string output;
};

class CliConvOperations : public testing::TestWithParam<ConvCase> {};

TEST_P(CliConvOperations, ReachableByNameWithRawBytesInAndOut) {
    const auto& c = GetParam();
    std::vector<std::string> args{"conv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = cli(args, c.input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::toHex(r.out), testsupport::toHex(c.output));
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, CliConvOperations,
    testing::Values(// The zero byte TextToUtf8 ends its result with ends the operand, as
                    // zeros at the end of any operand do.
                    ConvCase{"utf8_to_gbk", {"Utf8ToGbk"}, fromHex("E4 B8 AD 00"), fromHex("D6 D0")},
                    ConvCase{"text_ending_in_zeros", {"UrlEncodeUtf8"}, fromHex("61 20 00 00"), "a%20"},
                    ConvCase{"utf16_ending_in_a_zero_unit", {"Utf16ToUtf8"}, fromHex("41 00 00 00"), fromHex("41 00")},
                    ConvCase{"gbk_to_unicode", {"GbkToUnicode"}, fromHex("D6 D0"), fromHex("2D 4E 00 00")},
                    ConvCase{"text_to_utf16_empty", {"TextToUtf16"}, "", fromHex("00 00")},
                    ConvCase{"utf16_to_gbk_composes", {"Utf16ToGbk"}, fromHex("61 00 04 03"), fromHex("A8 A1")},
                    ConvCase{"utf8_to_utf16", {"Utf8ToUtf16"}, fromHex("61 00"), fromHex("61 00 00 00")},
                    ConvCase{"to_traditional", {"SimplifiedToTraditional"}, fromHex("D6 D0 B9 FA"), fromHex("D6 D0 87 F8")},
                    ConvCase{"to_simplified", {"TraditionalToSimplified"}, fromHex("D6 D0 87 F8"), fromHex("D6 D0 B9 FA")},
                    ConvCase{"decode_utf8", {"DecodeWithCharset", "utf-8"}, fromHex("E4 B8 AD"), fromHex("D6 D0")},
                    ConvCase{"decode_unicode", {"DecodeWithCharset", "unicode"}, fromHex("2D 4E"), fromHex("D6 D0")},
                    ConvCase{"decode_unknown_charset", {"DecodeWithCharset", "no-such"}, "A", ""},
                    ConvCase{"url_encode", {"UrlEncode"}, "a+b=" + fromHex("D6 D0"), "a%2Bb%3D%D6%D0"},
                    ConvCase{"url_decode", {"UrlDecode"}, "%D6%D0%4", fromHex("D6 D0 40")},
                    ConvCase{"url_decode_utf8", {"UrlDecodeUtf8"}, "%E4%B8%ADa%", fromHex("D6 D0 61")},
                    // Line ends and Ctrl+Z pass both ways as the bytes they are.
                    ConvCase{"raw_bytes_in", {"UrlEncode"}, "a\r\n\x1A" "b\n", "a%0D%0A%1Ab%0A"},
                    ConvCase{"raw_bytes_out", {"UrlDecode"}, "a%0A%1Ab%0D%0A", "a\n\x1A" "b\r\n"}),
    testsupport::caseName);

TEST(CliConv, ArgumentOutWritesTheOperandAsItStands) {
    char path[] = "/tmp/zembrolt-参数-XXXXXX";
    close(mkstemp(path));
    const auto r = cli({"conv", "AnsiToUtf16", "--argument-out", path}, "ab");
    EXPECT_EQ(r.out, fromHex("61 00 62 00 00 00"));
    EXPECT_EQ(testsupport::slurp(path), "ab");
    std::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    TablesAndCodes, CliConvOperations,
    testing::Values(ConvCase{"char_to_code", {"CharToCode"}, "A", "65\n"},
                    ConvCase{"char_to_code_two_chars", {"CharToCode"}, "AB", "0\n"},
                    ConvCase{"code_to_char", {"CodeToChar", "126"}, "", "~"},
                    ConvCase{"code_to_char_negative", {"CodeToChar", "-1"}, "", ""},
                    ConvCase{"key_name_to_code", {"KeyNameToCode"}, fromHex("BB D8 B3 B5 BC FC"), "13\n"},
                    ConvCase{"key_name_to_virtual_key", {"KeyNameToVirtualKey"}, "Alt" + fromHex("BC FC"),
                             "18\n"},
                    ConvCase{"key_code_to_name", {"KeyCodeToName", "8"}, "", fromHex("3C CE DE 3E")},
                    ConvCase{"virtual_key_to_name", {"VirtualKeyToName", "13"}, "",
                             fromHex("BB D8 B3 B5 BC FC")},
                    ConvCase{"area_position_code", {"AreaPositionCode"}, fromHex("D6 D0"), "5448"},
                    ConvCase{"internal_code_hex", {"InternalCodeHex"}, "A", "141141"}),
    testsupport::caseName);

struct ArgumentOutCase {
    const char* name;
    std::string operation;
    std::string input;
    std::string output;
    std::string argumentAfter;
};

std::string repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

class CliBase64ArgumentOut : public testing::TestWithParam<ArgumentOutCase> {};

TEST_P(CliBase64ArgumentOut, ShowsTheArgumentAsTheOperationLeftIt) {
    const auto& c = GetParam();
    char path[] = "/tmp/zembrolt-argout-XXXXXX";
    close(mkstemp(path));
    const auto r = cli({"conv", c.operation, "--argument-out", path}, c.input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.output);
    EXPECT_EQ(testsupport::slurp(path), c.argumentAfter);
    std::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBase64ArgumentOut,
    testing::Values(ArgumentOutCase{"encode_pads", "Base64Encode", "Ma", "TWE=", fromHex("4D 61 00")},
                    ArgumentOutCase{"encode_whole_groups", "Base64Encode", "Man", "TWFu", "Man"},
                    ArgumentOutCase{"encode_zero_bytes", "Base64Encode", fromHex("00 FF 00 00"), "AP8AAA==",
                                    fromHex("00 FF 00 00 00 00")},
                    // A file of whole pages: the padding falls past its last page.
                    ArgumentOutCase{"encode_pads_past_a_page", "Base64Encode", std::string(4096, 'M'),
                                    repeated("TU1N", 1365) + "TQ==", std::string(4096, 'M') + fromHex("00 00")},
                    ArgumentOutCase{"decode_cleans", "Base64Decode", "TW Fu\r\nTQ==", "ManM", "TWFuTQ=="},
                    ArgumentOutCase{"decode_full_width_space", "Base64Decode", "TWFu" + fromHex("A1 A1"), "Man",
                                    "TWFu"},
                    ArgumentOutCase{"decode_keeps_lone_lf", "Base64Decode", "TWFu\n", "Ma", "TWFu\n"}),
    testsupport::caseName);

// A run that fails leaves the argument file as it was: an existing file
// keeps its bytes, and a file that was not there is not left behind.
TEST(CliConv, AFailedRunLeavesTheArgumentFileAsItWas) {
    // Larger than any operand may be, yet taking no room on the disk.
    const TempFile huge("");
    ASSERT_EQ(truncate(huge.path.c_str(), (std::int64_t{512} << 20) + 1), 0);
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        const std::string* inputFile;
    } cases[] = {
        {"zero_byte_in_a_text", {"conv", "UrlEncodeUtf8"}, std::string("a\0b", 3), nullptr},
        {"not_a_number", {"conv", "CodeToChar", "notanumber"}, "", nullptr},
        {"input_over_the_bound", {"conv", "UrlEncode"}, "", &huge.path},
    };
    for (const auto& c : cases) {
        const TempFile existing("keep me");
        const std::string absent = existing.path + "-absent";
        for (const std::string& target : {existing.path, absent}) {
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"--argument-out", target});
            args.insert(args.begin(), program());
            if (runner()) args.insert(args.begin(), runner());
            const auto r = c.inputFile ? testsupport::runProcessOn(args, *c.inputFile) : runProcess(args, c.input);
            EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
        }
        EXPECT_EQ(testsupport::slurp(existing.path), "keep me") << c.name;
        EXPECT_NE(access(absent.c_str(), F_OK), 0) << c.name << " left " << absent;
    }
}

// The argument file may be the input itself: it is read whole before it is
// replaced, so the run gives what it gives with any other file.
TEST(CliConv, TheArgumentFileMayBeTheInput) {
    const TempFile same("hello world");
    std::vector<std::string> args = {program(), "conv", "UrlEncode", "--argument-out", same.path};
    if (runner()) args.insert(args.begin(), runner());
    const auto r = testsupport::runProcessOn(args, same.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "hello%20world");
    EXPECT_EQ(testsupport::slurp(same.path), "hello world");
}

// The percent encoders convert a large input a piece at a time; the output is
// the whole input's, wherever the pieces were cut, and also where a long
// stretch of double-byte characters allows no cut.
TEST(CliConv, PercentEncodersGiveTheWholeResultOfALargeInput) {
    const std::string zhong = fromHex("D6 D0");
    struct Case {
        const char* operation;
        std::string input, output;
    };
    const Case cases[] = {
        {"UrlEncodeUtf8", "", ""},
        {"UrlEncodeUtf8", repeated(zhong + " a", 20000), repeated("%E4%B8%AD%20a", 20000)},
        {"UrlEncodeUtf8", repeated(zhong, 30000) + "a" + repeated(zhong, 30000),
         repeated("%E4%B8%AD", 30000) + "a" + repeated("%E4%B8%AD", 30000)},
        {"UrlEncode", repeated("a+b=" + zhong, 20000), repeated("a%2Bb%3D%D6%D0", 20000)},
    };
    for (const Case& c : cases) {
        const auto r = cli({"conv", c.operation}, c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out == c.output) << c.operation << " of " << c.input.size() << " bytes gave " << r.out.size()
                                       << " bytes, not " << c.output.size();
    }
}

TEST(CliConv, ListPrintsSlotsInOrder) {
    const auto r = cli({"conv", "--list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("0 Destroy\n1 Copy\n2 UrlEncodeUtf8\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n3 UrlDecodeUtf8\n4 Utf8ToGbk\n5 AnsiToUtf8\n6 DecodeWithCharset\n7 UrlEncode\n"
                         "8 UrlDecode\n9 GbkToUtf16\n10 Utf16ToGbk\n11 TextToUtf16\n12 AnsiToUtf16\n"
                         "13 GbkToUnicode\n14 TextToUtf8\n15 Utf8ToText\n16 Utf16ToUtf8\n17 Utf8ToUtf16\n"
                         "18 SimplifiedToTraditional\n19 TraditionalToSimplified\n"),
              std::string::npos)
        << r.out;
}

// The whole method table, slot 0 to slot 29.
TEST(CliConv, ListPrintsAllThirtySlots) {
    const auto r = cli({"conv", "--list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "0 Destroy\n1 Copy\n2 UrlEncodeUtf8\n3 UrlDecodeUtf8\n4 Utf8ToGbk\n5 AnsiToUtf8\n"
              "6 DecodeWithCharset\n7 UrlEncode\n8 UrlDecode\n9 GbkToUtf16\n10 Utf16ToGbk\n"
              "11 TextToUtf16\n12 AnsiToUtf16\n13 GbkToUnicode\n14 TextToUtf8\n15 Utf8ToText\n"
              "16 Utf16ToUtf8\n17 Utf8ToUtf16\n18 SimplifiedToTraditional\n19 TraditionalToSimplified\n"
              "20 CharToCode\n21 CodeToChar\n22 KeyNameToCode\n23 KeyCodeToName\n"
              "24 KeyNameToVirtualKey\n25 VirtualKeyToName\n26 AreaPositionCode\n27 InternalCodeHex\n"
              "28 Base64Encode\n29 Base64Decode\n");
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string message;
    bool bytesInArguments = false; // an argument that is no UTF-8
};

class CliErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CliErrors, OneLineOnStandardErrorAndStatusTwo) {
    const auto& c = GetParam();
    if (c.bytesInArguments) SKIP_WHERE_ARGUMENTS_ARE_UTF16();
    const auto r = cli(c.args, c.input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliErrors,
    testing::Values(ErrorCase{"no_command", {}, "", "no command"},
                    ErrorCase{"empty_account", {"web", "--account", ""}, "", "请输入旺旺号码"},
                    ErrorCase{"missing_account", {"forum"}, "", "请输入旺旺号码"},
                    ErrorCase{"unknown_command", {"frob"}, "", "unknown command"},
                    ErrorCase{"unknown_option", {"chat", "--account", "a", "--x", "1"}, "", "unknown option"},
                    ErrorCase{"option_without_value", {"chat", "--account"}, "", "needs a value"},
                    ErrorCase{"bad_style", {"web", "--account", "a", "--style", "3"}, "", "--style"},
                    ErrorCase{"invalid_utf8", {"chat", "--account", "a\xFF"}, "", "not valid UTF-8", true},
                    ErrorCase{"unknown_service", {"web", "--account", "a", "--service", "https"}, "",
                              "--service must be classic or alicdn, not https"},
                    ErrorCase{"unknown_site", {"forum", "--account", "a", "--site", "cn1688"}, "",
                              "--site must be cntaobao or cnalichn, not cn1688"},
                    ErrorCase{"service_names_are_case_sensitive", {"chat", "--account", "a", "--service", "AliCDN"},
                              "", "--service must be"},
                    ErrorCase{"site_given_twice", {"chat", "--site", "cntaobao", "--account", "a", "--site", "cnalichn"},
                              "", "--site given twice"},
                    ErrorCase{"unknown_operation", {"conv", "Frobnicate"}, "", "unknown operation"},
                    ErrorCase{"superfluous_argument", {"conv", "UrlEncode", "extra"}, "a", "takes no ARGUMENT"},
                    ErrorCase{"list_with_more", {"conv", "--list", "UrlEncode"}, "", "--list takes nothing else"},
                    // Repeated input is escaped, so the message stays one line.
                    ErrorCase{"newline_in_command", {"fo\no"}, "", "unknown command: fo\\x0Ao"},
                    ErrorCase{"invalid_byte_in_style", {"web", "--account", "a", "--style", "\xFF"}, "", "not \\xFF",
                              true},
                    // Checked before anything is printed.
                    ErrorCase{"argument_out_unwritable", {"conv", "UrlEncode", "--argument-out", "/nonexistent/f"}, "ab",
                              "cannot write /nonexistent/f"},
                    ErrorCase{"charset_name_missing", {"conv", "DecodeWithCharset"}, "41", "charset name"},
                    // Every operation that stops at a zero byte or unit refuses
                    // one with more after it, which it would drop unread.
                    ErrorCase{"zero_in_text", {"conv", "UrlEncodeUtf8"}, std::string("ab\0c", 4),
                              "zero byte at offset 2, where UrlEncodeUtf8 stops reading"},
                    ErrorCase{"zero_in_utf8", {"conv", "Utf8ToGbk"}, std::string("ab\0\0c", 5),
                              "zero byte at offset 2, where Utf8ToGbk stops reading"},
                    ErrorCase{"zero_unit_in_utf16", {"conv", "Utf16ToUtf8"}, fromHex("41 00 00 00 42 00"),
                              "zero unit at offset 2, where Utf16ToUtf8 stops reading"},
                    ErrorCase{"code_not_a_number", {"conv", "CodeToChar", "6x"}, "", "not a 32-bit decimal"},
                    ErrorCase{"code_missing", {"conv", "KeyCodeToName"}, "", "needs an integer"},
                    ErrorCase{"zero_in_base64_text", {"conv", "Base64Decode"}, std::string("TW\0Fu", 5),
                              "offset 2"}),
    testsupport::caseName);

// A rejected value of any length is quoted by a short piece. (The value
// stays within the 32,767 characters of a Windows command line.)
TEST(CliErrorLine, QuotesALongValueByItsHeadAndTail) {
    const std::string value = std::string(30'000, 'x') + "END";
    const auto r = cli({"web", "--account", "a", "--style", value});
    EXPECT_EQ(r.status, 2);
    EXPECT_LT(r.err.size(), 200u) << r.err.substr(0, 200);
    EXPECT_NE(r.err.find("not xxxx"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("x…x"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xxEND\n"), std::string::npos) << r.err;
}

// Batch use: a list of accounts, from a file or standard input, gives the
// outputs of the same command and options run once per account, in order.
struct BatchCase {
    const char* name;
    std::vector<std::string> args; // command and options, no account
    std::string input;             // the accounts file's bytes
    bool fromStandardInput;
    std::vector<std::string> accounts; // the single runs the output must equal
};

class CliBatch : public testing::TestWithParam<BatchCase> {};

std::string temporaryFile(const std::string& bytes) {
    char path[] = "/tmp/zembrolt-accounts-XXXXXX";
    close(mkstemp(path));
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST_P(CliBatch, PrintsWhatEachAccountGivesAlone) {
    const auto& c = GetParam();
    std::string expected;
    for (const std::string& account : c.accounts) {
        std::vector<std::string> single = c.args;
        single.insert(single.end(), {"--account", account});
        const auto r = cli(single);
        ASSERT_EQ(r.status, 0) << r.err;
        expected += r.out;
    }
    std::vector<std::string> args = c.args;
    const std::string file = c.fromStandardInput ? "-" : temporaryFile(c.input);
    args.insert(args.end(), {"--accounts-file", file});
    const auto r = cli(args, c.fromStandardInput ? c.input : "");
    if (!c.fromStandardInput) std::remove(file.c_str());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBatch,
    testing::Values(
        BatchCase{"web_options_apply_to_every_line",
                  {"web", "--hover", "有事请留言 <b>", "--style", "2"},
                  "我们\n店铺名:客服1\nseller 01&s=9\n",
                  false,
                  {"我们", "店铺名:客服1", "seller 01&s=9"}},
        BatchCase{"service_and_site_apply_to_every_line",
                  {"forum", "--service", "alicdn", "--site", "cnalichn"},
                  "店铺名:客服1\n店铺名:客服2\n",
                  false,
                  {"店铺名:客服1", "店铺名:客服2"}},
        BatchCase{"crlf_line_ends", {"forum"}, "店铺名:客服1\r\n店铺名:客服2\r\n", false, {"店铺名:客服1", "店铺名:客服2"}},
        BatchCase{"standard_input", {"chat"}, "x\ny\n", true, {"x", "y"}},
        BatchCase{"last_line_without_end", {"web"}, "a\nb", true, {"a", "b"}},
        BatchCase{"input_order_and_repeats_kept", {"chat"}, "b\na\nb\n", false, {"b", "a", "b"}},
        BatchCase{"byte_order_mark_dropped", {"forum"}, "\xEF\xBB\xBF我们\r\n", false, {"我们"}},
        BatchCase{"spaces_and_characters_outside_cp936_as_alone", {"chat"}, " \na😀\n", true, {" ", "a😀"}}),
    testsupport::caseName);

// A bad line prints nothing for the batch, though the lines before it were good.
INSTANTIATE_TEST_SUITE_P(
    Batch, CliErrors,
    testing::Values(
        ErrorCase{"empty_line", {"web", "--accounts-file", "-"}, "a\n\nb\n", "standard input line 2 is empty"},
        ErrorCase{"empty_crlf_line", {"forum", "--accounts-file", "-"}, "a\r\nb\r\n\r\n", "line 3 is empty"},
        ErrorCase{"empty_first_line", {"chat", "--accounts-file", "-"}, "\n", "line 1 is empty"},
        ErrorCase{"invalid_utf8", {"chat", "--accounts-file", "-"}, "a\nb\xFF\n", "line 2 is not valid UTF-8"},
        ErrorCase{"zero_byte", {"chat", "--accounts-file", "-"}, std::string("a\0b\n", 4), "line 1 holds a zero byte"},
        ErrorCase{"no_accounts", {"chat", "--accounts-file", "-"}, "", "standard input holds no accounts"},
        ErrorCase{"missing_file", {"web", "--accounts-file", "/nonexistent/accounts.txt"}, "",
                  "cannot read /nonexistent/accounts.txt"},
        ErrorCase{"folder", {"web", "--accounts-file", "/"}, "", "cannot read /"},
        ErrorCase{"with_account", {"chat", "--account", "a", "--accounts-file", "-"}, "b\n", "exclude each other"},
        ErrorCase{"options_checked_for_a_batch", {"web", "--accounts-file", "-", "--style", "3"}, "a\n", "--style"},
        ErrorCase{"hover_only_for_web", {"forum", "--accounts-file", "-", "--hover", "h"}, "a\n", "unknown option"}),
    testsupport::caseName);

TEST(CliBatchErrors, NameTheFileAndTheLine) {
    const std::string file = temporaryFile("ok\r\nfine\r\n\xC3\r\n");
    const auto r = cli({"forum", "--accounts-file", file});
    std::remove(file.c_str());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zembrolt-cli: " + file + " line 3 is not valid UTF-8\n");
}

TEST(CliOutput, AResultThatCannotBeWrittenIsAnError) {
    for (const char* command : {" conv --list", " chat --account a", " conv UrlEncode"}) {
        const auto r =
            runProcess({"/bin/sh", "-c", "printf abc | " + programCommand() + command + " > /dev/full"});
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_NE(r.err.find("cannot write standard output"), std::string::npos) << r.err;
    }
}

// A reader that leaves early (head) ends the run quietly with status 0, on
// every system: wine says so with an error of its own.
TEST(CliOutput, AReaderThatLeavesEarlyEndsTheRunQuietly) {
    const TempFile accounts(repeated("seller_01\n", 200'000));
    const auto r = runProcess({"/bin/bash", "-c",
                               programCommand() + " chat --accounts-file \"$0\" | head -c 10 > /dev/null; "
                                                  "exit ${PIPESTATUS[0]}",
                               accounts.path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(CliInfo, HelpAndVersion) {
    auto r = cli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("zembrolt-cli web --account TEXT"), std::string::npos);
    r = cli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("zembrolt-cli ", 0), 0u);
}

} // namespace
