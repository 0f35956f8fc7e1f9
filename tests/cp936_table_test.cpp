// The code page 936 table, checked against an independent one: glibc's iconv
// "CP936" (its GBK module). The two agree on every double-byte character
// that glibc knows, in both directions. They differ at exactly these codes,
// each of which glibc rejects as no character:
//
//  - the user-defined areas AAA1-AFFE, F8A1-FEFE and A140-A7A0, and the
//    codes that GBK leaves unassigned: A2AB-A2B0 A2E3-A2E4 A2EF-A2F0
//    A2FD-A2FE A4F4-A4FE A5F7-A5FE A6B9-A6C0 A6D9-A6DF A6EC-A6ED A6F3
//    A6F6-A6FE A7C2-A7D0 A7F2-A7FE A896-A8A0 A8BC A8BF A8C1-A8C4 A8EA-A8FE
//    A958 A95B A95D-A95F A989-A995 A997-A9A3 A9F0-A9FE D7FA-D7FE
//    FE50-FEA0. Microsoft's table, which this program follows as the desktop
//    does, maps each of these 2149 codes one to one onto the private-use
//    characters U+E000..U+E864, so text in those areas survives a round trip;
//  - the single byte 0xFF, which Microsoft's table reads as U+F8F5.
//
// 0x80 (the euro sign), A1A4 (U+00B7) and A1AA (U+2014) agree.
#include "test_support.h"
#include "textconv/text_converter.h"
#include "textconv/utf16le.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <set>

namespace {

using textconv::Bytes;
using textconv::Text;
using textconv::TextConverter;

constexpr char16_t kFirstPrivateUse = 0xE000, kLastPrivateUse = 0xE864;

class Glibc {
public:
    Glibc() : decoder_(iconv_open("UTF-16LE", "CP936")), encoder_(iconv_open("CP936", "UTF-16LE")) {}
    ~Glibc() {
        if (usable()) {
            iconv_close(decoder_);
            iconv_close(encoder_);
        }
    }
    bool usable() const { return decoder_ != kFailed && encoder_ != kFailed; }

    // nullopt where glibc finds no character
    std::optional<std::u16string> decode(const std::string& bytes) {
        const std::optional<std::string> out = run(decoder_, bytes);
        if (!out) return std::nullopt;
        return textconv::utf16le::units(Bytes(*out));
    }
    std::optional<std::string> encode(std::u16string_view units) {
        return run(encoder_, textconv::utf16le::bytes(units).str());
    }

private:
    static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

    static std::optional<std::string> run(iconv_t cd, std::string in) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return std::nullopt;
        return std::string(out, outPtr);
    }

    iconv_t decoder_;
    iconv_t encoder_;
};

// The code's own units, without the zero unit GbkToUtf16 appends.
std::u16string decodeByUs(const TextConverter& conv, const std::string& code) {
    std::u16string units = textconv::utf16le::units(conv.GbkToUtf16(Text(code)));
    units.pop_back();
    return units;
}

TEST(Cp936Table, AgreesWithGlibcOnEveryDoubleByteCharacterItKnows) {
    Glibc glibc;
    ASSERT_TRUE(glibc.usable()) << "glibc's iconv lacks CP936";
    TextConverter conv;
    std::set<char16_t> privateUse;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string ours = decodeByUs(conv, code);
            const auto theirs = glibc.decode(code);
            SCOPED_TRACE(testsupport::toHex(code));
            ASSERT_EQ(ours.size(), 1u);
            if (theirs) {
                EXPECT_EQ(ours, *theirs);
                EXPECT_EQ(glibc.encode(ours), code);
            } else {
                EXPECT_GE(ours[0], kFirstPrivateUse);
                EXPECT_LE(ours[0], kLastPrivateUse);
                EXPECT_TRUE(privateUse.insert(ours[0]).second) << "private-use character used twice";
            }
            EXPECT_EQ(conv.Utf16ToGbk(conv.GbkToUtf16(Text(code))), Text(code));
        }
    }
    // Every private-use character of the range is some code's, so the codes
    // glibc rejects are exactly the ones mapped there.
    EXPECT_EQ(privateUse.size(), static_cast<std::size_t>(kLastPrivateUse - kFirstPrivateUse + 1));
}

TEST(Cp936Table, SingleBytesAgreeButForFF) {
    Glibc glibc;
    ASSERT_TRUE(glibc.usable());
    TextConverter conv;
    for (int b = 0x01; b <= 0x80; ++b) {
        const std::string code(1, static_cast<char>(b));
        EXPECT_EQ(glibc.decode(code), decodeByUs(conv, code)) << b;
    }
    EXPECT_EQ(decodeByUs(conv, "\x80"), u"\u20AC");
    EXPECT_EQ(glibc.decode("\xFF"), std::nullopt);
    EXPECT_EQ(decodeByUs(conv, "\xFF"), u"\uF8F5");
}

} // namespace
