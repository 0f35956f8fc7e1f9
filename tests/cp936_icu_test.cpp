// The code page layer's tables and loops held against ICU itself: every
// table entry, then whole texts through every conversion, each beside the
// same steps done with ICU's converters (the way the layer worked before it
// had tables). Random and built inputs, invalid sequences included.
#include "test_support.h"
#include "textconv/charset_names.h"
#include "textconv/codepage.h"
#include "textconv/icu_converters.h"
#include "textconv/text_converter.h"
#include "textconv/utf16le.h"
#include "textconv/utf_scalars.h"
#include "textconv/windows_charset_names.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;
using textconv::Bytes;
using textconv::Text;
using textconv::TextConverter;
namespace codepage = textconv::codepage;

// ---- the same steps with ICU ----

class Icu {
public:
    Icu() : cp936_(codepage::icuconv::openCp936()) {}

    std::u16string decode(std::string_view bytes) const {
        std::u16string out(bytes.size() + 4, u'\0');
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(cp936_.get(), out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                        static_cast<int32_t>(bytes.size()), &status);
        EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    std::string encode(std::u16string_view units) const {
        std::string out(units.size() * 2 + 4, '\0');
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(cp936_.get(), out.data(), static_cast<int32_t>(out.size()), units.data(),
                                          static_cast<int32_t>(units.size()), &status);
        EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    bool roundTrips(UChar32 c) const {
        static const icu::UnicodeSet set = [this] {
            icu::UnicodeSet s;
            UErrorCode status = U_ZERO_ERROR;
            ucnv_getUnicodeSet(cp936_.get(), s.toUSet(), UCNV_ROUNDTRIP_SET, &status);
            return s;
        }();
        return set.contains(c);
    }

    // A base character followed by combining marks composed where Unicode
    // composes them and the code page has the result.
    std::u16string composeMarks(std::u16string_view units) const {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
        std::u16string out;
        UChar32 base = U_SENTINEL;
        const auto length = static_cast<int32_t>(units.size());
        for (int32_t i = 0; i < length;) {
            UChar32 c;
            U16_NEXT(units.data(), i, length, c);
            if (U_GET_GC_MASK(c) & U_GC_M_MASK) {
                UChar32 composed = base < 0 ? U_SENTINEL : nfc->composePair(base, c);
                if (composed >= 0 && !roundTrips(composed)) composed = U_SENTINEL;
                if (composed >= 0) {
                    out.resize(out.size() - static_cast<std::size_t>(U16_LENGTH(base)));
                    base = c = composed;
                } else {
                    base = U_SENTINEL;
                }
            } else {
                base = c;
            }
            char16_t buf[2];
            int32_t n = 0;
            U16_APPEND_UNSAFE(buf, n, c);
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }

    static std::u16string fromUtf8(std::string_view bytes) {
        std::u16string out(bytes.size() + 1, u'\0');
        int32_t n = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &n, bytes.data(),
                             static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &status);
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    static std::string toUtf8(std::u16string_view units) {
        std::string out(units.size() * 3 + 1, '\0');
        int32_t n = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &n, units.data(),
                           static_cast<int32_t>(units.size()), 0xFFFD, nullptr, &status);
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    // A named charset as DecodeWithCharset read it with ICU alone.
    std::string charsetToCp936(std::string_view bytes, const char* name) const {
        codepage::icuconv::ConverterPtr c = codepage::icuconv::openCharset(name);
        std::u16string units(bytes.size() + 4, u'\0');
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(c.get(), units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                                        static_cast<int32_t>(bytes.size()), &status);
        units.resize(static_cast<std::size_t>(n));
        if (!units.empty() && units.front() == 0xFEFF) units.erase(0, 1);
        const std::string text = encode(units);
        return text.substr(0, text.find('\0'));
    }

private:
    codepage::icuconv::ConverterPtr cp936_;
};

std::u16string unitsOf(std::string_view utf16le) { return textconv::utf16le::units(Bytes(utf16le)); }
std::string utf16le(std::u16string_view units) { return textconv::utf16le::bytes(units).str(); }

// The converter's operations, step by step as they are defined, on ICU.
struct Reference {
    const Icu& icu;

    Bytes ansiToUtf16(const Text& t) const {
        if (t.empty()) return {};
        return Bytes(utf16le(icu.decode(t.view()) + u'\0'));
    }
    Bytes utf16ToUtf8(const Bytes& b) const {
        const std::u16string units = unitsOf(b.view());
        const std::size_t zero = units.find(u'\0');
        const std::size_t converted = zero == std::u16string::npos ? units.size() : zero + 1;
        std::string out = Icu::toUtf8(std::u16string_view(units).substr(0, converted));
        out.append(Icu::toUtf8(std::u16string_view(units).substr(converted)).size(), '\0');
        return Bytes(out);
    }
    Bytes textToUtf8(const Text& t) const { return utf16ToUtf8(ansiToUtf16(t)); }
    Bytes utf8ToUtf16(const Bytes& b) const { return Bytes(utf16le(Icu::fromUtf8(b.view()))); }
    Text utf16ToGbk(const Bytes& b) const {
        std::u16string units = unitsOf(b.view());
        units.resize(std::min(units.size(), units.find(u'\0')));
        return Text(icu.encode(icu.composeMarks(units)));
    }
    Text utf8ToGbk(const Bytes& b) const { return utf16ToGbk(utf8ToUtf16(b)); }
    Text urlEncodeUtf8(const Text& t) const {
        std::string r;
        const Bytes utf8 = textToUtf8(t);
        for (unsigned char c : utf8.view()) {
            if (c >= 0x21 && c <= 0x7A) {
                r += static_cast<char>(c);
            } else {
                r += '%';
                r += "0123456789ABCDEF"[c >> 4];
                r += "0123456789ABCDEF"[c & 15];
            }
        }
        if (r.size() >= 3 && r.compare(r.size() - 3, 3, "%00") == 0) r.resize(r.size() - 3);
        return Text(r);
    }
    Text urlDecodeUtf8(const Text& t) const {
        const TextConverter conv;
        std::string b;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t.at(i) == '%') {
                b += static_cast<char>(conv.ParseHex(Text(t.view().substr(i + 1, 2))) & 0xFF);
                i += 2;
            } else {
                b += static_cast<char>(t.at(i));
            }
        }
        return utf8ToGbk(Bytes(b));
    }
};

// ---- every table entry ----

TEST(Cp936AgainstIcu, EverySingleByteAndEveryPairDecodesAndEncodesBackAsIcuDoes) {
    const Icu icu;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        ASSERT_EQ(codepage::decodeCp936(one), icu.decode(one)) << b;
    }
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string two{static_cast<char>(first), static_cast<char>(second)};
            const std::u16string units = codepage::decodeCp936(two);
            ASSERT_EQ(units, icu.decode(two)) << toHex(two);
            ASSERT_EQ(codepage::encodeCp936(units), icu.encode(units)) << toHex(two);
        }
    }
}

// Marks send the writer to ICU's composition; the table tells them, beyond
// the BMP too.
TEST(Cp936AgainstIcu, EveryCodePointIsACombiningMarkWhereIcuSaysSo) {
    const codepage::Cp936Encoding& table = codepage::cp936Encoding();
    for (UChar32 c = 0; c <= 0x10FFFF; ++c)
        ASSERT_EQ(table.isMark(static_cast<char32_t>(c)), (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0) << std::hex << c;
}

TEST(Cp936AgainstIcu, EveryCodePointEncodesAsIcuEncodesIt) {
    const Icu icu;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        char16_t buf[2];
        int32_t n = 0;
        U16_APPEND_UNSAFE(buf, n, c); // a surrogate stays one unpaired unit
        const std::u16string_view units(buf, static_cast<std::size_t>(n));
        ASSERT_EQ(codepage::encodeCp936(units), icu.encode(units)) << std::hex << c;
        ASSERT_EQ(codepage::cp936Has(static_cast<char32_t>(c)), icu.roundTrips(c)) << std::hex << c;
    }
}

// Every thread reads the same tables. Run alone (as ctest runs each test),
// threads encoding every character at once each get all of them right.
TEST(Cp936AgainstIcu, ThreadsEncodingAtOnceEncodeAsIcuEncodes) {
    const Icu icu;
    std::u16string everyCharacter;
    for (char32_t c = 1; c < 0x10000; ++c)
        if (!U_IS_SURROGATE(c)) everyCharacter += static_cast<char16_t>(c);
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] { results[t] = codepage::encodeCp936(everyCharacter); });
    for (auto& thread : threads) thread.join();
    const std::string expected = icu.encode(everyCharacter);
    for (const std::string& r : results) EXPECT_TRUE(r == expected); // no 128 kB in a failure message
}

// ---- whole texts ----

std::string randomBytes(std::mt19937& rng, std::size_t length) {
    std::string s(length, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Code page 936 that is mostly valid: ASCII runs long enough for the block
// copies, pairs, lone lead bytes, leads before bytes that cannot follow them.
std::string cp936Like(std::mt19937& rng, std::size_t length) {
    std::string s;
    while (s.size() < length) {
        switch (rng() % 6) {
        case 0: s.append(rng() % 40, static_cast<char>('a' + rng() % 26)); break;
        case 1: s += static_cast<char>(0x81 + rng() % 126), s += static_cast<char>(0x40 + rng() % 0xBF); break;
        case 2: s += static_cast<char>(0x81 + rng() % 126), s += static_cast<char>(rng() % 0x40); break;
        case 3: s += static_cast<char>(rng() % 2 ? 0x80 : 0xFF); break;
        case 4: s += static_cast<char>(0x81 + rng() % 126); break;
        default: s += "\xD6\xD0\xB9\xFA"; break;
        }
    }
    return s;
}

// UTF-8 with every length of sequence and every kind of fault.
std::string utf8Like(std::mt19937& rng, std::size_t length) {
    static const std::string_view pieces[] = {
        "a", "hello world, this is a run of ASCII", "\xC3\xA9", "\xE4\xB8\xAD", "\xE6\x88\x91\xE4\xBB\xAC",
        "\xF0\x9F\x98\x80", "\xE4\xB8", "\xC3", "\xED\xA0\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xF4\x90\x80\x80",
        "\xFF", "\x80\xBF", "\xF8\x88\x80\x80\x80", "e\xCC\x81", "u\xCC\x88\xCC\x81", "q\xCC\x84", "\xCC\x81",
        "\xEF\xBB\xBF", "\xE3\x80\x80", std::string_view("\0", 1)};
    std::string s;
    while (s.size() < length) s += pieces[rng() % std::size(pieces)];
    return s;
}

// UTF-16 with unpaired surrogates, pairs, marks after letters and zero units.
std::u16string utf16Like(std::mt19937& rng, std::size_t length) {
    std::u16string s;
    while (s.size() < length) {
        switch (rng() % 8) {
        case 0: s.append(rng() % 40, static_cast<char16_t>('A' + rng() % 26)); break;
        case 1: s += static_cast<char16_t>(0x4E00 + rng() % 0x5000); break;
        case 2: s += static_cast<char16_t>(0x300 + rng() % 0x70); break; // combining marks
        case 3: s += static_cast<char16_t>(0xD800 + rng() % 0x800); break;
        case 4: s += u"\U0001F600"; break;
        case 5: s += static_cast<char16_t>(rng()); break;
        case 6: s += rng() % 4 ? u'u' : u'\0'; break;
        default: s += u"\u00FC\u0301"; break;
        }
    }
    return s;
}

// Lengths around the block sizes of the loops (16-byte ASCII blocks, the
// percent decoder's 16 KiB blocks), and some small ones.
std::size_t someLength(std::mt19937& rng, int round) {
    if (round % 50 == 0) return 16384 + rng() % 64;
    return rng() % 3 == 0 ? rng() % 8 : rng() % 400;
}

TEST(Cp936AgainstIcu, WholeTextsConvertAsIcuConvertsThem) {
    const Icu icu;
    const Reference ref{icu};
    const TextConverter conv;
    std::mt19937 rng(936);
    for (int round = 0; round < 1500; ++round) {
        const std::size_t length = someLength(rng, round);
        const std::string raw = round % 3 ? cp936Like(rng, length) : randomBytes(rng, length);
        const Text text(raw);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + toHex(text.view().substr(0, 64)));
        ASSERT_EQ(conv.AnsiToUtf16(text), ref.ansiToUtf16(text));
        ASSERT_EQ(conv.GbkToUtf16(text), ref.ansiToUtf16(text));
        ASSERT_EQ(conv.TextToUtf8(text), ref.textToUtf8(text));
        ASSERT_EQ(conv.UrlEncodeUtf8(text), ref.urlEncodeUtf8(text));
        ASSERT_EQ(conv.DecodeWithCharset(Bytes(raw), Text("gbk")), Text(icu.charsetToCp936(raw, "gbk")));

        const std::string utf8 = round % 3 ? utf8Like(rng, length) : randomBytes(rng, length);
        ASSERT_EQ(conv.Utf8ToUtf16(Bytes(utf8)), ref.utf8ToUtf16(Bytes(utf8)));
        ASSERT_EQ(conv.Utf8ToGbk(Bytes(utf8)), ref.utf8ToGbk(Bytes(utf8)));
        ASSERT_EQ(conv.DecodeWithCharset(Bytes(utf8), Text("utf-8")), Text(icu.charsetToCp936(utf8, "utf-8")));

        const std::string utf16 = round % 3 ? utf16le(utf16Like(rng, length / 2)) : randomBytes(rng, length);
        ASSERT_EQ(conv.Utf16ToUtf8(Bytes(utf16)), ref.utf16ToUtf8(Bytes(utf16))) << toHex(utf16);
        ASSERT_EQ(conv.Utf16ToGbk(Bytes(utf16)), ref.utf16ToGbk(Bytes(utf16)));
    }
}

TEST(Cp936AgainstIcu, PercentEscapesDecodeAsIcuReadsTheirBytes) {
    const Icu icu;
    const Reference ref{icu};
    const TextConverter conv;
    std::mt19937 rng(3);
    for (int round = 0; round < 400; ++round) {
        // Escapes of UTF-8 with faults, stray "%" and digits, plain bytes.
        std::string text;
        for (unsigned char c : utf8Like(rng, someLength(rng, round))) {
            if (c == 0 || rng() % 4 == 0) {
                const char* digits = rng() % 2 ? "0123456789ABCDEF" : "0123456789abcdef";
                text += '%';
                text += rng() % 16 ? digits[c >> 4] : 'G';
                if (rng() % 16) text += digits[c & 15];
            } else {
                text += static_cast<char>(c);
            }
        }
        const Text t(text);
        ASSERT_EQ(conv.UrlDecodeUtf8(t), ref.urlDecodeUtf8(t)) << round;
    }
    // A sequence and a composition across the decoder's block boundary.
    for (std::size_t prefix = 16376; prefix < 16392; ++prefix) {
        const Text t(std::string(prefix, 'a') + "%E4%B8%ADe%CC%81u%CC%88%CC%81");
        ASSERT_EQ(conv.UrlDecodeUtf8(t), ref.urlDecodeUtf8(t)) << prefix;
    }
}

// ---- character set names ----

// Names as ICU matches them: case and punctuation do not count, nor do the
// zeros that start a number of two or more digits.
TEST(CharsetNamesAgainstIcu, TwoNamesAreOneExactlyWhenIcuSaysSo) {
    const char* names[] = {"utf-8",  "UTF8",   "utf_8",   "u.t.f-8", "utf08",    "utf008", "utf80",  "utf800",
                           "iso-8859-1", "ISO_8859-01", "iso88591", "iso8859001", "gb_2312-80", "GB231280",
                           "gb2312", "x-cp20936", "xcp20936", "cp936", "cp0936", "cp9306", "0", "00", "007",
                           "7", "a0b", "ab", "a00", "a0", "100", "1", "1005", "105", "a-0-7", "a7", "a.0", "a:0:",
                           "-", ""};
    for (const char* a : names)
        for (const char* b : names)
            EXPECT_EQ(codepage::looseCharsetName(a) == codepage::looseCharsetName(b), ucnv_compareNames(a, b) == 0)
                << '"' << a << "\" and \"" << b << '"';
}

// What ICU would open by a name: the Windows names first, then ICU's own.
codepage::BuiltInCharset builtInByIcu(const std::string& name) {
    codepage::icuconv::ConverterPtr c = codepage::icuconv::openCharset(name);
    if (!c) return codepage::BuiltInCharset::None;
    UErrorCode status = U_ZERO_ERROR;
    const std::string_view opened = ucnv_getName(c.get(), &status);
    if (opened == "windows-936-2000") return codepage::BuiltInCharset::Cp936;
    if (opened == "UTF-8") return codepage::BuiltInCharset::Utf8;
    return codepage::BuiltInCharset::None;
}

// Code page 936 and UTF-8 are told by their usual names without ICU: no name
// ICU knows, in any of several spellings, may be told as other than what ICU
// would open by it, and every alias of the two is told.
TEST(CharsetNamesAgainstIcu, NamesToldWithoutIcuAreTheSetsIcuWouldOpen) {
    std::vector<std::string> names;
    for (int32_t i = 0, n = ucnv_countAvailable(); i < n; ++i) {
        const char* converter = ucnv_getAvailableName(i);
        UErrorCode status = U_ZERO_ERROR;
        for (uint16_t a = 0, count = ucnv_countAliases(converter, &status); U_SUCCESS(status) && a < count; ++a)
            names.push_back(ucnv_getAlias(converter, a, &status));
    }
    for (const auto& w : codepage::kWindowsCharsetNames) names.emplace_back(w.name);
    for (const std::string& name : names) {
        std::string upper = name, bare;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        std::copy_if(name.begin(), name.end(), std::back_inserter(bare), [](char c) { return c != '-' && c != '_'; });
        for (const std::string& spelling : {name, upper, bare, "x-" + name, name + "0"}) {
            const codepage::BuiltInCharset told = codepage::builtInCharset(spelling);
            const codepage::BuiltInCharset expected = builtInByIcu(spelling);
            if (told != codepage::BuiltInCharset::None || spelling != "x-" + name) {
                ASSERT_EQ(told, expected) << spelling;
            }
        }
    }
    for (const char* notPlain : {"gbk,swaplfnl", "utf-8 ", "../gbk", ""})
        EXPECT_EQ(codepage::builtInCharset(notPlain), codepage::BuiltInCharset::None) << notPlain;
}

// The layer's own UTF-8 reader takes the same steps as ICU's U8_NEXT on
// every sequence of up to three bytes drawn from the bytes where the rules
// change, and on random longer ones: the same code point or the same
// ill-formed stretch stepped over.
TEST(Utf8ReaderAgainstIcu, ReadsEverySequenceAsIcuReadsIt) {
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                   0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
    auto compare = [](const std::vector<unsigned char>& bytes) {
        const auto n = static_cast<int32_t>(bytes.size());
        for (int32_t ours = 0, icu = 0; icu < n;) {
            UChar32 expected;
            U8_NEXT(bytes.data(), icu, n, expected);
            const int32_t got = textconv::utf::nextUtf8(bytes.data(), ours, n);
            ASSERT_EQ(got, expected < 0 ? -1 : expected) << toHex(std::string(bytes.begin(), bytes.end()));
            ASSERT_EQ(ours, icu) << toHex(std::string(bytes.begin(), bytes.end()));
        }
    };
    for (unsigned char a : edges) {
        compare({a});
        for (unsigned char b : edges) {
            compare({a, b});
            for (unsigned char c : edges) compare({a, b, c});
        }
    }
    std::mt19937 rng(8);
    for (int i = 0; i < 200000; ++i) {
        std::vector<unsigned char> bytes(1 + rng() % 8);
        for (unsigned char& b : bytes) b = edges[rng() % std::size(edges)] + (rng() % 4 == 0 ? rng() % 16 : 0);
        compare(bytes);
    }
}

} // namespace

