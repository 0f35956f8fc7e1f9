#include "textconv/cp936_tables.h"

#include "textconv/icu_converters.h"

#include <unicode/uset.h>
#include <unicode/utf16.h>

#include <memory>
#include <vector>

namespace textconv::codepage {
namespace {

using Units = std::vector<UChar>;
using Offsets = std::vector<int32_t>;

// Decodes `bytes` in one call and tells for every unit written which byte
// it came from.
bool toUnicode(UConverter* c, const std::vector<char>& bytes, Units& units, Offsets& offsets) {
    units.assign(bytes.size() + 1, 0);
    offsets.assign(units.size(), -1);
    ucnv_reset(c);
    UErrorCode status = U_ZERO_ERROR;
    UChar* target = units.data();
    const char* source = bytes.data();
    ucnv_toUnicode(c, &target, units.data() + units.size(), &source, bytes.data() + bytes.size(), offsets.data(),
                   true, &status);
    if (U_FAILURE(status)) return false;
    units.resize(static_cast<std::size_t>(target - units.data()));
    offsets.resize(units.size());
    return true;
}

// Every byte that may start a pair is read with every byte after it, each
// pair followed by a zero byte that ends whatever the pair left open; every
// other byte is read before a zero byte too. The offsets ICU reports tell
// whether a pair was read as one character or its lead byte stood alone.
std::unique_ptr<Cp936Decoding> readDecoding(UConverter* c) {
    auto t = std::make_unique<Cp936Decoding>();
    UBool starters[256];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_getStarters(c, starters, &status);
    if (U_FAILURE(status)) return nullptr;

    std::vector<char> bytes;
    bytes.reserve(128 * 256 * 3 + 256 * 2);
    for (int b = 0; b < 256; ++b) {
        t->lead[b] = starters[b];
        if (!starters[b]) {
            bytes.insert(bytes.end(), {static_cast<char>(b), 0});
            continue;
        }
        if (b < 0x80) return nullptr; // the pair table has no row for it
        for (int next = 0; next < 256; ++next) bytes.insert(bytes.end(), {static_cast<char>(b), static_cast<char>(next), 0});
    }
    Units units;
    Offsets offsets;
    if (!toUnicode(c, bytes, units, offsets)) return nullptr;

    // Walk the input as it was laid out, and the units alongside.
    std::size_t u = 0;
    auto unitsFrom = [&](int32_t offset) {
        std::size_t n = 0;
        while (u + n < units.size() && offsets[u + n] == offset) ++n;
        return n;
    };
    int32_t pos = 0;
    std::vector<std::pair<int, char16_t>> aloneBeforeNext; // the lead bytes' units where a pair was refused
    for (int b = 0; b < 256; ++b) {
        const int nexts = starters[b] ? 256 : 0;
        if (nexts == 0) {
            if (unitsFrom(pos) != 1 || offsets.size() <= u + 1 || offsets[u + 1] != pos + 1 || units[u + 1] != 0)
                return nullptr;
            t->single[b] = units[u];
            u += 2;
            pos += 2;
            continue;
        }
        for (int next = 0; next < nexts; ++next, pos += 3) {
            if (unitsFrom(pos) != 1) return nullptr;
            const char16_t first = units[u++];
            if (u < units.size() && offsets[u] == pos + 1) {
                // The lead byte stood alone; what follows is the next byte's
                // own reading, then the zero byte's.
                t->pair[Cp936Decoding::pairIndex(b, next)] = Cp936Decoding::kNoPair;
                aloneBeforeNext.emplace_back(b, first);
                while (u < units.size() && offsets[u] == pos + 1) ++u;
            } else {
                if (first == Cp936Decoding::kNoPair) return nullptr;
                t->pair[Cp936Decoding::pairIndex(b, next)] = first;
            }
            // The zero byte, unless the byte after the lead took it along.
            while (u < units.size() && offsets[u] == pos + 2) ++u;
        }
    }
    if (u != units.size()) return nullptr;

    // A lead byte at the very end of the input.
    for (int b = 0x80; b < 256; ++b) {
        if (!starters[b]) continue;
        if (!toUnicode(c, {static_cast<char>(b)}, units, offsets) || units.size() != 1) return nullptr;
        t->single[b] = units[0];
    }
    // The table keeps one unit per lead byte standing alone; ICU must write
    // the same one whether the input ends there or another byte follows.
    for (const auto& [b, unit] : aloneBeforeNext)
        if (unit != t->single[b]) return nullptr;

    // The loops that read the table write each unit as a character of its own.
    for (char16_t unit : t->single)
        if (U16_IS_SURROGATE(unit)) return nullptr;
    for (char16_t unit : t->pair)
        if (U16_IS_SURROGATE(unit)) return nullptr;

    t->asciiAsItself = true;
    for (int b = 0; b < 0x80; ++b) t->asciiAsItself = t->asciiAsItself && !t->lead[b] && t->single[b] == b;
    return t;
}

// Code points outside ICU's set of mappable ones (round trip or fallback)
// take the substitute; the set's BMP members are encoded in one call.
std::unique_ptr<Cp936Encoding> readEncoding(UConverter* c) {
    auto t = std::make_unique<Cp936Encoding>();
    t->bytes.fill('?');
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<USet, decltype(&uset_close)> mappable(uset_openEmpty(), &uset_close);
    ucnv_getUnicodeSet(c, mappable.get(), UCNV_ROUNDTRIP_AND_FALLBACK_SET, &status);
    if (U_FAILURE(status)) return nullptr;

    std::vector<UChar> units;
    for (int32_t i = 0, n = uset_getItemCount(mappable.get()); i < n; ++i) {
        UChar32 first, last;
        uset_getItem(mappable.get(), i, &first, &last, nullptr, 0, &status);
        if (U_FAILURE(status)) return nullptr;
        for (UChar32 cp = first; cp <= last && cp < 0x10000; ++cp)
            if (!U_IS_SURROGATE(cp)) units.push_back(static_cast<UChar>(cp));
    }
    std::vector<char> bytes(units.size() * 4 + 4);
    Offsets offsets(bytes.size(), -1);
    ucnv_reset(c);
    char* target = bytes.data();
    const UChar* source = units.data();
    ucnv_fromUnicode(c, &target, bytes.data() + bytes.size(), &source, units.data() + units.size(),
                     offsets.data(), true, &status);
    if (U_FAILURE(status)) return nullptr;
    const auto written = static_cast<std::size_t>(target - bytes.data());

    for (std::size_t i = 0; i < written;) {
        std::size_t n = 1;
        while (i + n < written && offsets[i + n] == offsets[i]) ++n;
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        std::uint16_t value;
        if (n == 1) {
            value = b0;
        } else if (n == 2 && b0 != 0) {
            value = static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(bytes[i + 1]));
        } else {
            return nullptr; // longer sequences have no place in the table
        }
        t->bytes[units[static_cast<std::size_t>(offsets[i])]] = value;
        i += n;
    }
    t->asciiAsItself = true;
    for (unsigned cp = 0; cp < 0x80; ++cp) t->asciiAsItself = t->asciiAsItself && t->bytes[cp] == cp;
    return t;
}

} // namespace

const Cp936Decoding* cp936Decoding() {
    static const std::unique_ptr<Cp936Decoding> table = [] {
        icuconv::ConverterPtr c = icuconv::openCp936();
        return c ? readDecoding(c.get()) : nullptr;
    }();
    return table.get();
}

const Cp936Encoding* cp936Encoding() {
    static const std::unique_ptr<Cp936Encoding> table = [] {
        icuconv::ConverterPtr c = icuconv::openCp936();
        return c ? readEncoding(c.get()) : nullptr;
    }();
    return table.get();
}

const std::bitset<0x10000>& cp936RoundTrip() {
    static const std::bitset<0x10000> set = [] {
        std::bitset<0x10000> bits;
        icuconv::ConverterPtr c = icuconv::openCp936();
        if (!c) return bits;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USet, decltype(&uset_close)> roundTrip(uset_openEmpty(), &uset_close);
        ucnv_getUnicodeSet(c.get(), roundTrip.get(), UCNV_ROUNDTRIP_SET, &status);
        for (int32_t i = 0, n = uset_getItemCount(roundTrip.get()); U_SUCCESS(status) && i < n; ++i) {
            UChar32 first, last;
            uset_getItem(roundTrip.get(), i, &first, &last, nullptr, 0, &status);
            for (UChar32 cp = first; U_SUCCESS(status) && cp <= last && cp < 0x10000; ++cp) bits.set(cp);
        }
        return bits;
    }();
    return set;
}

} // namespace textconv::codepage
