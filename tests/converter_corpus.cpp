// Every converter operation on one corpus, written out: the Linux and the
// Windows build each run this program, and the test holds the two files to
// each other byte for byte (tests/windows/run-converter-parity).
//
//     converter_corpus OUTPUT
//
// A line per call: the operation, the case, the result and the operand as
// the call left it, in hexadecimal (an integer result in decimal).
#include "textconv/method_table.h"
#include "textconv/simd/kernels.h"
#include "textconv/text_converter.h"
#include "textconv/utf8_text.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace {

using textconv::Bytes;
using textconv::Text;

// Code page 936 text from UTF-8, as the command line takes its arguments.
std::string gbk(std::string_view utf8) { return std::string(textconv::textFromUtf8(utf8).view()); }

std::string utf16le(std::u16string_view units) {
    std::string out;
    for (char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

// Inputs by name: text in code page 936, UTF-8 and UTF-16LE, the ill-formed
// bytes of each, combining marks, escapes, Base64, key names, every byte,
// and long texts mixing all the above.
std::vector<std::pair<std::string, std::string>> corpus() {
    std::mt19937 rng(936);
    const char* pieces[] = {"中国", "后来", "皇后", "头发", "頭髮", "干净", "乾隆", "中國", "發展", "点击这里给我发消息",
                            "请输入旺旺号码", "卡拉OK", "abc", " ", "\n", "，", "。", "%", "+", "=", "回车键",
                            "Alt键", "F1", "刾", "俓", "ü", "é", "鬱", "纔", "著", "乾", "瞭", "麼"};
    std::string mixed;
    while (mixed.size() < 60000) mixed += pieces[rng() % std::size(pieces)];
    const std::string marks = "u\u0308\u0301 a\u0304 e\u0301 \u00fc\u0301 \u2126\u0301 A\u030a x\u0301 \u0301 "
                              "\u0391\u0301 \u0435\u0308 \U0001d15e\u0301 \u3046\u3099";
    const std::u16string marks16 = u"u\u0308\u0301 a\u0304 e\u0301 \u00fc\u0301 \u2126\u0301 A\u030a x\u0301 "
                                   u"\u0301 \u0391\u0301 \u0435\u0308 \U0001d15e\u0301 \u3046\u3099";
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    std::string everyPair; // every lead byte with every byte after it, a line each
    for (int lead = 0x81; lead < 0xFF; ++lead)
        for (int next = 0x40; next < 0xFF; ++next) {
            everyPair += static_cast<char>(lead);
            everyPair += static_cast<char>(next);
            everyPair += '\n';
        }
    std::u16string mixed16;
    for (std::size_t i = 0; i < 20000; ++i) mixed16 += static_cast<char16_t>(0x20 + rng() % 0xFFE0);
    return {
        {"empty", ""},
        {"ascii", "Hello, World! 0123 ~{}|\t\r\n"},
        {"every_byte", everyByte},
        {"every_pair", everyPair},
        {"gbk", gbk("点击这里给我发消息 中国 后来 皇后 头发 中國 乾隆 ，。【】€")},
        {"gbk_invalid", "\x81\x20\xff\x80\xd6\xd0\xa1\x7f\xfe\xfe\xd6"},
        {"gbk_mixed", gbk(mixed)},
        {"utf8", "中文 测试 😀 € ß"},
        {"utf8_marks", marks},
        {"utf8_invalid", "\xed\xa0\x80 \xf4\x90\x80\x80 \xc0\xaf \xe4\xb8 \xe0\x80\xaf \xf0\x9f\x98 a\xff\xfe"},
        {"utf8_bom_and_zero", std::string("\xef\xbb\xbf\xe4\xb8\xad\x00\xe6\x96\x87", 10)},
        {"utf8_mixed", mixed},
        {"utf16", utf16le(u"\uFEFF中文 测试 😀 € ß")},
        {"utf16_marks", utf16le(marks16)},
        {"utf16_odd_and_lone_surrogates", std::string("\x00\xd8" "a\x00\x00\xdc\x3d\xd8\x00\xde\x2d\x4e\x00", 13)},
        {"utf16_every_unit", utf16le(mixed16)},
        {"utf16_mixed", utf16le(textconv::utf16FromText(Text(gbk(mixed))))},
        {"percent", "%E4%B8%AD%2%zz%D6%D0+a%%41%4g%00%"},
        {"base64", gbk("TW Fu\r\nTQ==\n5Lit5paH　== ?*")},
        {"key_names", gbk("回车键")},
        {"zero_inside", std::string("ab\0c", 4)},
    };
}

// Names both builds read alike on the whole corpus, and names neither reads.
const char* const kCharsets[] = {
    "utf-8", "UTF8", "gbk", "GB2312", "cp936", "euc-cn", "chinese", "unicode", "utf-16", "utf-16le", "unicodeFFFE",
    "utf-16be", "utf-32", "utf-32be", "iso-8859-1", "latin1", "windows-1252", "windows-1251", "windows-1250",
    "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258", "windows-874",
    "koi8-r", "iso-8859-2", "iso-8859-5", "iso-8859-15", "no-such-charset", "", "utf-8,swaplfnl", "../gbk"};

// Names whose Windows table parts from ICU's on some bytes (docs/charsets-by-platform.md):
// held to each other on well-formed text in the set, away from those bytes.
struct CharsetSample {
    const char* charset;
    const char* hex;
};
const CharsetSample kCharsetSamples[] = {
    {"big5", "A4 A4 A4 E5 C1 63 C5 E9 A6 72 B4 FA B8 D5 A1 41 41 42 43 20 AB E1 A8 D3"},
    {"shift_jis", "93 FA 96 7B 8C EA 82 CC 83 65 83 4C 83 58 83 67 81 41 41 42 43 20 83 4A 83 5E 83 4A 83 69"},
    {"euc-jp", "C6 FC CB DC B8 EC A4 CE A5 C6 A5 AD A5 B9 A5 C8 A1 A2 41 42 43"},
    {"euc-kr", "C7 D1 B1 B9 BE EE 20 C5 D8 BD BA C6 AE 20 41 42 43"},
    {"ks_c_5601-1987", "C7 D1 B1 B9 BE EE 20 C5 D8 BD BA C6 AE 20 41 42 43 20 8C 63 B9 E6 B0 A2 C7 CF"},
    {"koi8-u", "F5 CB D2 C1 A7 CE D3 D8 CB C1 20 CD CF D7 C1 2C 20 41 42 43"},
    {"iso-8859-7", "C5 EB EB E7 ED E9 EA DC 20 41 42 43"},
    {"ibm866", "90 E3 E1 E1 AA A8 A9 20 E2 A5 AA E1 E2 20 41 42 43"},
    {"ibm437", "43 61 66 82 20 A4 20 41 42 43 20 B0 B1 B2"},
    {"macintosh", "43 61 66 8E 20 41 42 43 20 B6 B7"},
    {"us-ascii", "70 6C 61 69 6E 20 41 53 43 49 49 20 7E 7B 7D"},
    {"utf-7", "48 69 20 4D 6F 6D 20 2D 2B 4A 6A 6F 2D 2D 21 20 2B 5A 65 56 6E 4C 49 71 65 20 41 2B 2D 42"},
};

std::string fromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

const std::int32_t kIntegers[] = {INT32_MIN, -1, 0, 8, 9, 13, 16, 17, 18, 27, 32, 33, 45, 48, 65, 90, 91, 96, 106,
                                  112, 123, 126, 127, 128, 144, 160, 186, 192, 219, 222, 255, 256, 65535, INT32_MAX};

class CorpusOperands : public textconv::Operands {
public:
    CorpusOperands(std::string_view data, std::string_view charset, std::int32_t number)
        : data_(data), charset_(charset), number_(number) {}
    Text& text() override { return text_ = Text(data_); }
    Bytes& bytes(bool) override { return bytes_ = Bytes(data_); }
    std::int32_t number() override { return number_; }
    Text charsetName() override { return Text(charset_); }
    std::string_view after() const { return !text_.empty() ? text_.view() : bytes_.view(); }

private:
    std::string_view data_, charset_;
    std::int32_t number_;
    Text text_;
    Bytes bytes_;
};

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string shown(const textconv::MethodResult& result) {
    if (const Text* t = std::get_if<Text>(&result)) return "text " + hex(t->view());
    if (const Bytes* b = std::get_if<Bytes>(&result)) return "bytes " + hex(b->view());
    if (const std::int32_t* v = std::get_if<std::int32_t>(&result)) return "integer " + std::to_string(*v);
    return "nothing";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: converter_corpus OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "converter_corpus: cannot write %s\n", argv[1]);
        return 2;
    }
    // The vector loops in force (the same machine runs both builds, each at
    // its best level unless ZEMBROLT_SIMD says otherwise).
    std::fprintf(out, "vector level %s\n", std::string(textconv::simd::levelName(textconv::simd::activeLevel())).c_str());
    const textconv::TextConverter converter;
    const auto inputs = corpus();
    auto call = [&](const textconv::Method& m, const std::string& name, std::string_view data,
                    std::string_view charset, std::int32_t number) {
        CorpusOperands operands(data, charset, number);
        const std::string result = shown(textconv::callMethod(converter, m, operands));
        std::fprintf(out, "%s\t%s\t%s\t%s\n", std::string(m.name).c_str(), name.c_str(), result.c_str(),
                     hex(operands.after()).c_str());
    };
    for (const textconv::Method& m : textconv::methodTable()) {
        if (std::holds_alternative<textconv::Sig::IntToText>(m.pointer)) {
            for (std::int32_t n : kIntegers) call(m, std::to_string(n), "", "", n);
        } else if (std::holds_alternative<textconv::Sig::BytesAndTextToText>(m.pointer)) {
            for (const char* charset : kCharsets)
                for (const auto& [name, data] : inputs) call(m, std::string(charset) + " " + name, data, charset, 0);
            for (const CharsetSample& sample : kCharsetSamples)
                call(m, std::string(sample.charset) + " sample", fromHex(sample.hex), sample.charset, 0);
        } else {
            for (const auto& [name, data] : inputs) call(m, name, data, "", 0);
        }
    }
    return std::fclose(out) == 0 ? 0 : 2;
}
