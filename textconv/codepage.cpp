#include "textconv/codepage.h"

#include "textconv/charset_decoder.h"
#include "textconv/charset_names.h"
#include "textconv/compose_pair.h"
#include "textconv/cp936_tables.h"
#include "textconv/simd/kernels.h"
#include "textconv/utf_bytes.h"
#include "textconv/utf_scalars.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>

namespace textconv::codepage {
namespace {

using utf::Byte;
using utf::bytesOf;
using utf::distance;
constexpr char16_t kByteOrderMark = 0xFEFF;

// ---- UTF-16 input, the host's own units ----

struct HostUnits {
    const char16_t* p;
    const char16_t* end;
    explicit HostUnits(std::u16string_view units) : p(units.data()), end(p + units.size()) {}
    bool done() const { return p == end; }
    char16_t peek() const { return *p; }
    void skip() { ++p; }
};

// The next code point; a surrogate pair is one, an unpaired surrogate stays
// a code point of its own.
template <class Units>
char32_t nextCodePoint(Units& in) {
    char32_t c = in.peek();
    in.skip();
    if (utf::isLeadSurrogate(c) && !in.done() && utf::isTrailSurrogate(in.peek())) {
        c = utf::supplementary(c, in.peek());
        in.skip();
    }
    return c;
}

// ---- code page 936 input ----

// Writes what code page 936 decodes to: UTF-8, UTF-16LE or code page 936 again.
struct Utf8Sink {
    Byte* o;
    void ascii(const Byte*& p, const Byte* end) { utf::copyAscii(p, end, o); }
    void unit(char16_t u) { o = utf::putUtf8NonAsciiWide(o, u); }
};

struct Utf16leSink {
    Byte* o;
    void ascii(const Byte*& p, const Byte* end) { utf::widenAscii(p, end, o); }
    void unit(char16_t u) { o = utf::putUtf16le(o, u); }
};

struct Cp936Sink {
    Byte* o;
    const Cp936Encoding& table;
    bool first = true; // a byte order mark that comes first is dropped
    void ascii(const Byte*& p, const Byte* end) {
        first = false;
        utf::copyAscii(p, end, o);
    }
    void unit(char16_t u) {
        if (!(first && u == kByteOrderMark)) o = putCp936(o, table, u);
        first = false;
    }
};

} // namespace

// ---- writers ----

std::size_t cp936ToUtf8(std::string_view bytes, char* out) {
    Utf8Sink sink{bytesOf(out)};
    decodeCp936(cp936Decoding(), bytesOf(bytes), bytesOf(bytes) + bytes.size(), sink);
    return distance(bytesOf(out), sink.o);
}

std::size_t cp936ToUtf16le(std::string_view bytes, char* out) {
    Utf16leSink sink{bytesOf(out)};
    decodeCp936(cp936Decoding(), bytesOf(bytes), bytesOf(bytes) + bytes.size(), sink);
    return distance(bytesOf(out), sink.o);
}

Cp936Writer::Cp936Writer(char* out, Marks marks, ZeroByte zero)
    : table_(cp936Encoding()), compose_(marks == Marks::Compose), zeroEnds_(zero == ZeroByte::Ends),
      begin_(bytesOf(out)), out_(begin_) {}

namespace {

// Where the writer stands: its loops keep this in registers.
// o: the output; baseStart: where the character that marks may join
// begins; base: that character, or kNoBase.
using Cursor = simd::Cp936Cursor;
constexpr char32_t kNoBase = 0xFFFFFFFF;

// A mark joins the character just before it when Unicode composes the two
// and code page 936 has the result: the composed character then replaces
// that character's bytes, and further marks may join it in turn. Otherwise
// the mark is written on its own and joins nothing after it.
[[gnu::noinline]] Cursor putMark(Cursor at, const Cp936Encoding& table, char32_t mark) {
    char32_t composed = at.base != kNoBase ? composePair(at.base, mark) : kNotComposed;
    if (composed != kNotComposed && !cp936Has(composed)) composed = kNotComposed;
    if (composed != kNotComposed) return {putCp936(at.baseStart, table, composed), at.baseStart, composed};
    return {putCp936(at.o, table, mark), at.baseStart, kNoBase};
}

// A character whose entry is not plain bytes: a mark joins the character
// before it, anything else is written as it is.
[[gnu::noinline]] Cursor putSpecial(Cursor at, const Cp936Encoding& table, bool compose, char32_t c) {
    if (compose && table.isMark(c)) return putMark(at, table, c);
    return {putCp936Bytes(at.o, table.bytes(c)), at.o, c};
}

// One code point. Chinese takes the first branch, and other plain
// characters the second; marks, U+0000 and supplementary characters leave
// the loop.
[[gnu::always_inline]] inline Cursor put(Cursor at, const Cp936Encoding& table, bool compose, char32_t c) {
    const std::uint16_t e = table.entry(c);
    if (Cp936Encoding::twoBytes(e)) {
        at.o[0] = static_cast<Byte>(e >> 8);
        at.o[1] = static_cast<Byte>(e);
        return {at.o + 2, at.o, c};
    }
    if (Cp936Encoding::oneByte(e)) {
        at.o[0] = static_cast<Byte>(e);
        return {at.o + 1, at.o, c};
    }
    return putSpecial(at, table, compose, c);
}

} // namespace

std::size_t Cp936Writer::feedUtf8(std::string_view bytes, bool last) {
    if (ended_) return 0;
    const Byte* s = bytesOf(bytes);
    const Byte* p = s;
    const Byte* end = s + bytes.size();
    // A sequence is at most 4 bytes long: short of the last piece, the final
    // three bytes wait for the next one.
    const Byte* stop = last ? end : s + std::max<std::ptrdiff_t>(0, end - s - 3);
    const bool zeroEnds = zeroEnds_;
    // Locals: the bytes written could alias the members as far as the compiler knows.
    const Cp936Encoding& table = table_;
    const bool compose = compose_;
    Cursor at{out_, baseStart_, base_};
    const auto kernel = simd::kernels().utf8ToCp936;
    simd::byBlocks(
        p, stop, end, kernel != nullptr, [&](const Byte* q) { return kernel(q, end, at, table.entryArray()); },
        [&](const Byte*& q, const Byte* until) {
            while (q < until) {
                if (*q < 0x80) {
                    // The block loops leave every block holding a zero byte to
                    // this loop (it is no plain entry), so the zero is met here.
                    if (zeroEnds) {
                        if (*q == 0) {
                            ended_ = true;
                            return false;
                        }
                        utf::copyNonZeroAscii(q, end, at.o);
                    } else {
                        utf::copyAscii(q, end, at.o);
                    }
                    at.baseStart = at.o - 1;
                    at.base = q[-1];
                    continue;
                }
                char32_t c;
                if (end - q >= 4 && (c = utf::threeByteSequence4(q)) != 0) {
                    // A run of Chinese, three-byte sequences one after another.
                    do {
                        at = put(at, table, compose, c);
                        q += 3;
                    } while (q < until && end - q >= 4 && (c = utf::threeByteSequence4(q)) != 0);
                    continue;
                }
                at = put(at, table, compose, utf::nextUtf8Character(s, q, end));
            }
            return true;
        });
    out_ = at.o, baseStart_ = at.baseStart, base_ = at.base;
    return distance(s, p);
}

void Cp936Writer::putUtf16le(std::string_view data) {
    const Byte* p = bytesOf(data);
    const Byte* end = p + data.size() / 2 * 2;
    const Cp936Encoding& table = table_;
    const bool compose = compose_;
    Cursor at{out_, baseStart_, base_};
    const auto kernel = simd::kernels().utf16leToCp936;
    simd::byBlocks(
        p, end, end, kernel != nullptr, [&](const Byte* q) { return kernel(q, end, at, table.entryArray()); },
        [&](const Byte*& q, const Byte* until) {
            while (q < until) {
                char32_t c = utf::utf16leAt(q);
                if (c < 0x80) {
                    utf::narrowAscii(q, end, at.o);
                    at.baseStart = at.o - 1;
                    at.base = at.o[-1];
                    continue;
                }
                q += 2;
                // A pair is one character; an unpaired surrogate stays a code
                // point of its own, which the code page lacks.
                if (utf::isSurrogate(c)) [[unlikely]] {
                    if (utf::isLeadSurrogate(c) && end - q >= 2 && utf::isTrailSurrogate(utf::utf16leAt(q))) {
                        c = utf::supplementary(c, utf::utf16leAt(q));
                        q += 2;
                    }
                }
                at = put(at, table, compose, c);
            }
            return true;
        });
    out_ = at.o, baseStart_ = at.baseStart, base_ = at.base;
}

std::size_t utf16leToCp936(std::string_view data, char* out, Marks marks) {
    Cp936Writer writer(out, marks);
    writer.putUtf16le(data);
    return writer.written();
}

std::size_t utf8ToCp936(std::string_view bytes, char* out, Marks marks, ZeroByte zero) {
    Cp936Writer writer(out, marks, zero);
    writer.feedUtf8(bytes, true);
    return writer.written();
}

// ---- whole values ----

std::u16string decodeCp936(std::string_view bytes) {
    std::u16string out;
    struct {
        std::u16string& out;
        void ascii(const Byte*& p, const Byte* end) {
            while (p < end && *p < 0x80) out.push_back(*p++);
        }
        void unit(char16_t u) { out.push_back(u); }
    } sink{out};
    out.reserve(bytes.size());
    decodeCp936(cp936Decoding(), bytesOf(bytes), bytesOf(bytes) + bytes.size(), sink);
    return out;
}

std::string encodeCp936(std::u16string_view units) {
    std::string out;
    const Cp936Encoding& table = cp936Encoding();
    out.reserve(units.size() * 2);
    Byte buf[2];
    for (HostUnits in(units); !in.done();) {
        const Byte* end = putCp936(buf, table, nextCodePoint(in));
        out.append(reinterpret_cast<const char*>(buf), distance(buf, end));
    }
    return out;
}

bool cp936Has(char32_t codePoint) { return cp936RoundTrips(codePoint); }

// ---- named character sets ----

namespace {

// Code page 936 read and written again: characters that do not come back
// unchanged and undecodable bytes become "?".
ByteStorage cp936Again(std::string_view bytes) {
    return ByteStorage::written(bytes.size() * 2 + utf::kSlack, [&](char* begin) {
        Cp936Sink sink{bytesOf(begin), cp936Encoding()};
        decodeCp936(cp936Decoding(), bytesOf(bytes), bytesOf(bytes) + bytes.size(), sink);
        return distance(bytesOf(begin), sink.o);
    });
}

} // namespace

std::optional<ByteStorage> charsetToCp936(std::string_view bytes, std::string_view charsetName) {
    // Code page 936 and UTF-8 go by the layer's own loops, which read as
    // ICU's converters read (the tests hold them against each other). Their
    // usual names are told here; any other name is the platform's decoder's
    // to resolve (charset_decoder.h).
    BuiltInCharset charset = builtInCharset(charsetName);
    std::optional<NamedCharset> decoded;
    if (charset == BuiltInCharset::None) {
        decoded = decodeNamedCharset(bytes, charsetName);
        if (!decoded) return std::nullopt;
        charset = decoded->builtIn;
    }

    // A zero character ends the text, so nothing after the first zero byte
    // counts: the UTF-8 writer stops there by itself.
    switch (charset) {
    case BuiltInCharset::Cp936:
        return cp936Again(bytes.substr(0, bytes.find('\0')));
    case BuiltInCharset::Utf8: {
        // A byte order mark holds no zero byte, so it is the same mark whether
        // or not the text is cut at its first zero.
        const std::string_view text = bytes.substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
        return ByteStorage::written(text.size() + utf::kSlack,
                                    [&](char* out) { return utf8ToCp936(text, out, Marks::Keep, ZeroByte::Ends); });
    }
    case BuiltInCharset::None:
        break;
    }
    // The byte order mark tells how the text is stored; it is no part of it.
    std::u16string_view text = decoded->units;
    if (!text.empty() && text.front() == kByteOrderMark) text.remove_prefix(1);
    const Cp936Encoding& table = cp936Encoding();
    return ByteStorage::written(text.size() * 2 + utf::kSlack, [&](char* begin) {
        Byte* o = bytesOf(begin);
        for (HostUnits in(text); !in.done();) o = putCp936(o, table, nextCodePoint(in));
        return distance(bytesOf(begin), o);
    });
}

} // namespace textconv::codepage
