#include "textconv/codepage.h"

#include "textconv/cp936_tables.h"
#include "textconv/icu_converters.h"
#include "textconv/utf_bytes.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>

namespace textconv::codepage {
namespace {

using utf::Byte;
using utf::load8;
using utf::putUtf16le;
using utf::putUtf8;
const auto unitAt = utf::utf16leAt;
constexpr char16_t kReplacement = 0xFFFD;

const Byte* bytesOf(std::string_view s) { return reinterpret_cast<const Byte*>(s.data()); }

// ---- code page 936 output ----

// Combining marks of the BMP, for the composite check.
const std::bitset<0x10000>& bmpMarks() {
    static const std::bitset<0x10000> marks = [] {
        std::bitset<0x10000> bits;
        u_enumCharTypes(
            [](const void* context, UChar32 start, UChar32 limit, UCharCategory type) -> UBool {
                if (U_MASK(type) & U_GC_M_MASK) {
                    auto& set = *static_cast<std::bitset<0x10000>*>(const_cast<void*>(context));
                    for (UChar32 c = start; c < limit && c < 0x10000; ++c) set.set(static_cast<std::size_t>(c));
                }
                return true;
            },
            &bits);
        return bits;
    }();
    return marks;
}

bool isMark(char32_t c) {
    if (c < 0x300) return false; // the first combining mark is U+0300
    if (c < 0x10000) return bmpMarks().test(c);
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
}

Byte* putCp936(Byte* o, const Cp936Encoding& t, char32_t c) {
    const std::uint16_t v = c < 0x10000 ? t.bytes[c] : std::uint16_t{'?'};
    if (v < 0x100) {
        *o = static_cast<Byte>(v);
        return o + 1;
    }
    o[0] = static_cast<Byte>(v >> 8);
    o[1] = static_cast<Byte>(v & 0xFF);
    return o + 2;
}

const Cp936Encoding& encoding() {
    // Only called once the writer has checked that the table exists.
    return *cp936Encoding();
}

// UTF-16 read from UTF-16LE bytes, or from the host's own units.
struct LittleEndianUnits {
    const Byte* p;
    const Byte* end;
    explicit LittleEndianUnits(std::string_view data) : p(bytesOf(data)), end(p + data.size() / 2 * 2) {}
    bool done() const { return p == end; }
    std::size_t left() const { return static_cast<std::size_t>(end - p) / 2; }
    char16_t peek() const { return unitAt(p); }
    void skip() { p += 2; }
    // Four units below 0x80 at once, written as bytes.
    bool takeFourAscii(Byte* o) {
        if (end - p < 8 || (load8(p) & 0xFF80FF80FF80FF80u) != 0) return false;
        o[0] = p[0], o[1] = p[2], o[2] = p[4], o[3] = p[6];
        p += 8;
        return true;
    }
};

struct HostUnits {
    const char16_t* p;
    const char16_t* end;
    explicit HostUnits(std::u16string_view units) : p(units.data()), end(p + units.size()) {}
    bool done() const { return p == end; }
    std::size_t left() const { return static_cast<std::size_t>(end - p); }
    char16_t peek() const { return *p; }
    void skip() { ++p; }
    bool takeFourAscii(Byte*) { return false; }
};

// The next code point; a surrogate pair is one, an unpaired surrogate stays
// a code point of its own.
template <class Units>
char32_t nextCodePoint(Units& in) {
    char32_t c = in.peek();
    in.skip();
    if (U16_IS_SURROGATE_LEAD(c) && !in.done() && U16_IS_TRAIL(in.peek())) {
        c = U16_GET_SUPPLEMENTARY(c, in.peek());
        in.skip();
    }
    return c;
}

template <class Units>
std::size_t utf16ToUtf8(Units in, Byte* out) {
    Byte* o = out;
    while (!in.done()) {
        if (in.takeFourAscii(o)) {
            o += 4;
            continue;
        }
        const char32_t c = nextCodePoint(in);
        o = putUtf8(o, U_IS_SURROGATE(c) ? char32_t{kReplacement} : c);
    }
    return static_cast<std::size_t>(o - out);
}

} // namespace

// ---- writers ----

std::size_t cp936ToUtf8(std::string_view bytes, char* out) {
    const Cp936Decoding* t = cp936Decoding();
    if (!t) return 0;
    Byte* o = reinterpret_cast<Byte*>(out);
    forEachCp936Unit(
        *t, bytesOf(bytes), bytesOf(bytes) + bytes.size(), [&](char16_t u) { o = putUtf8(o, u); },
        [&](const Byte* from, const Byte* to) {
            std::memcpy(o, from, static_cast<std::size_t>(to - from));
            o += to - from;
        });
    return static_cast<std::size_t>(o - reinterpret_cast<Byte*>(out));
}

std::size_t cp936ToUtf16le(std::string_view bytes, char* out) {
    const Cp936Decoding* t = cp936Decoding();
    if (!t) return 0;
    Byte* o = reinterpret_cast<Byte*>(out);
    forEachCp936Unit(
        *t, bytesOf(bytes), bytesOf(bytes) + bytes.size(), [&](char16_t u) { o = putUtf16le(o, u); },
        [&](const Byte* from, const Byte* to) {
            for (; from < to; ++from, o += 2) {
                o[0] = *from;
                o[1] = 0;
            }
        });
    return static_cast<std::size_t>(o - reinterpret_cast<Byte*>(out));
}

std::size_t utf8ToUtf16le(std::string_view bytes, char* out) {
    const Byte* s = bytesOf(bytes);
    const auto length = static_cast<int32_t>(bytes.size());
    Byte* o = reinterpret_cast<Byte*>(out);
    int32_t i = 0;
    while (i < length) {
        if (s[i] < 0x80) {
            o = putUtf16le(o, s[i++]);
            continue;
        }
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        if (U_IS_BMP(c)) {
            o = putUtf16le(o, static_cast<char16_t>(c));
        } else {
            o = putUtf16le(o, U16_LEAD(c));
            o = putUtf16le(o, U16_TRAIL(c));
        }
    }
    return static_cast<std::size_t>(o - reinterpret_cast<Byte*>(out));
}

std::size_t utf16leToUtf8(std::string_view data, char* out) {
    return utf16ToUtf8(LittleEndianUnits(data), reinterpret_cast<Byte*>(out));
}

std::size_t utf16leUtf8Length(std::string_view data) {
    std::size_t n = 0;
    for (LittleEndianUnits in(data); !in.done();) {
        const char32_t c = nextCodePoint(in); // an unpaired surrogate takes U+FFFD's 3 bytes
        n += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    return n;
}

void Cp936Writer::put(char32_t c) {
    if (marks_ == Marks::Compose && isMark(c)) {
        putMark(c);
        return;
    }
    baseStart_ = out_;
    base_ = c;
    out_ = reinterpret_cast<char*>(putCp936(reinterpret_cast<Byte*>(out_), encoding(), c));
}

// A mark joins the character just before it when Unicode composes the two
// and code page 936 has the result: the composed character then replaces
// that character's bytes, and further marks may join it in turn. Otherwise
// the mark is written on its own and joins nothing after it.
void Cp936Writer::putMark(char32_t mark) {
    UChar32 composed = U_SENTINEL;
    if (base_ != kNoBase) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
        if (U_SUCCESS(status)) composed = nfc->composePair(static_cast<UChar32>(base_), static_cast<UChar32>(mark));
        if (composed >= 0 && !cp936Has(static_cast<char32_t>(composed))) composed = U_SENTINEL;
    }
    if (composed >= 0) {
        out_ = reinterpret_cast<char*>(
            putCp936(reinterpret_cast<Byte*>(baseStart_), encoding(), static_cast<char32_t>(composed)));
        base_ = static_cast<char32_t>(composed);
    } else {
        out_ = reinterpret_cast<char*>(putCp936(reinterpret_cast<Byte*>(out_), encoding(), mark));
        base_ = kNoBase;
    }
}

std::size_t Cp936Writer::feedUtf8(std::string_view bytes, bool last) {
    if (!cp936Encoding()) return bytes.size();
    const Cp936Encoding& t = encoding();
    const Byte* s = bytesOf(bytes);
    const auto length = static_cast<int32_t>(bytes.size());
    // A sequence is at most 4 bytes long: short of the last piece, the final
    // three bytes wait for the next one.
    const int32_t stop = last ? length : std::max<int32_t>(0, length - 3);
    int32_t i = 0;
    while (i < stop) {
        if (s[i] < 0x80 && t.asciiAsItself) {
            const int32_t run = i++;
            while (length - i >= 8 && utf::eightAscii(s + i)) i += 8;
            while (i < length && s[i] < 0x80) ++i;
            std::memcpy(out_, s + run, static_cast<std::size_t>(i - run));
            out_ += i - run;
            baseStart_ = out_ - 1;
            base_ = s[i - 1];
            continue;
        }
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        put(static_cast<char32_t>(c));
    }
    return static_cast<std::size_t>(i);
}

void Cp936Writer::putUtf16le(std::string_view data) {
    if (!cp936Encoding()) return;
    for (LittleEndianUnits in(data); !in.done();) put(nextCodePoint(in));
}

std::size_t utf16leToCp936(std::string_view data, char* out, Marks marks) {
    Cp936Writer writer(out, marks);
    writer.putUtf16le(data);
    return writer.written();
}

std::size_t utf8ToCp936(std::string_view bytes, char* out, Marks marks) {
    Cp936Writer writer(out, marks);
    writer.feedUtf8(bytes, true);
    return writer.written();
}

// ---- whole values ----

std::u16string decodeCp936(std::string_view bytes) {
    std::u16string out;
    const Cp936Decoding* t = cp936Decoding();
    if (!t) return out;
    out.reserve(bytes.size());
    forEachCp936Unit(
        *t, bytesOf(bytes), bytesOf(bytes) + bytes.size(), [&](char16_t u) { out.push_back(u); },
        [&](const Byte* from, const Byte* to) { out.append(from, to); });
    return out;
}

std::string encodeCp936(std::u16string_view units) {
    std::string out;
    if (!cp936Encoding()) return out;
    out.reserve(units.size() * 2);
    Byte buf[2];
    for (HostUnits in(units); !in.done();) {
        const Byte* end = putCp936(buf, encoding(), nextCodePoint(in));
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(end - buf));
    }
    return out;
}

bool cp936Has(char32_t codePoint) { return codePoint < 0x10000 && cp936RoundTrip().test(codePoint); }

std::u16string decodeUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const Byte* s = bytesOf(bytes);
    const auto length = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        if (U_IS_BMP(c)) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(U16_LEAD(c));
            out.push_back(U16_TRAIL(c));
        }
    }
    return out;
}

std::string encodeUtf8(std::u16string_view units) {
    std::string out(units.size() * 3, '\0');
    out.resize(utf16ToUtf8(HostUnits(units), reinterpret_cast<Byte*>(out.data())));
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    const Byte* s = bytesOf(bytes);
    const auto length = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

namespace {

// Everything ICU reads from the bytes, however long.
std::optional<std::u16string> toUnicode(UConverter* c, std::string_view bytes) {
    std::u16string out(bytes.size() + 16, u'\0');
    const char* source = bytes.data();
    const char* sourceEnd = source + bytes.size();
    std::size_t used = 0;
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        UChar* target = out.data() + used;
        ucnv_toUnicode(c, &target, out.data() + out.size(), &source, sourceEnd, nullptr, true, &status);
        used = static_cast<std::size_t>(target - out.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) return std::nullopt;
        out.resize(used);
        return out;
    }
}

constexpr char16_t kByteOrderMark = 0xFEFF;

// Code page 936 read and written again: characters that do not come back
// unchanged and undecodable bytes become "?".
ByteStorage cp936Again(std::string_view bytes) {
    const Cp936Decoding* in = cp936Decoding();
    const Cp936Encoding* out = cp936Encoding();
    if (!in || !out) return {};
    return ByteStorage::written(bytes.size() * 2, [&](char* begin) {
        Byte* o = reinterpret_cast<Byte*>(begin);
        bool first = true;
        forEachCp936Unit(
            *in, bytesOf(bytes), bytesOf(bytes) + bytes.size(),
            [&](char16_t u) {
                if (!(first && u == kByteOrderMark)) o = putCp936(o, *out, u);
                first = false;
            },
            [&](const Byte* from, const Byte* to) {
                first = false;
                if (out->asciiAsItself) {
                    std::memcpy(o, from, static_cast<std::size_t>(to - from));
                    o += to - from;
                } else {
                    for (; from < to; ++from) o = putCp936(o, *out, *from);
                }
            });
        return static_cast<std::size_t>(o - reinterpret_cast<Byte*>(begin));
    });
}

} // namespace

std::optional<ByteStorage> charsetToCp936(std::string_view bytes, std::string_view charsetName) {
    icuconv::ConverterPtr c = icuconv::openCharset(charsetName);
    if (!c) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const std::string_view name = ucnv_getName(c.get(), &status);
    if (U_FAILURE(status)) return std::nullopt;

    // Code page 936 and UTF-8 go by the layer's own loops, which read as
    // ICU's converters read (the tests hold them against each other). A zero
    // character ends the text, so nothing after the first zero byte counts.
    const std::string_view upToZero = bytes.substr(0, bytes.find('\0'));
    if (name == "windows-936-2000") return cp936Again(upToZero);
    if (name == "UTF-8") {
        const std::string_view text = upToZero.substr(upToZero.starts_with("\xEF\xBB\xBF") ? 3 : 0);
        return ByteStorage::written(text.size(),
                                    [&](char* out) { return utf8ToCp936(text, out, Marks::Keep); });
    }
    std::optional<std::u16string> units = toUnicode(c.get(), bytes);
    if (!units) return std::nullopt;
    // The byte order mark tells how the text is stored; it is no part of it.
    std::u16string_view text = *units;
    if (!text.empty() && text.front() == kByteOrderMark) text.remove_prefix(1);
    if (!cp936Encoding()) return ByteStorage();
    return ByteStorage::written(text.size() * 2, [&](char* begin) {
        Byte* o = reinterpret_cast<Byte*>(begin);
        for (HostUnits in(text); !in.done();) o = putCp936(o, encoding(), nextCodePoint(in));
        return static_cast<std::size_t>(o - reinterpret_cast<Byte*>(begin));
    });
}

} // namespace textconv::codepage
