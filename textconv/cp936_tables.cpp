#include "textconv/cp936_tables.h"

#include "textconv/icu_converters.h"

#include <unicode/uset.h>
#include <unicode/utf16.h>

#include <memory>
#include <vector>

namespace textconv::codepage {
namespace {

using Units = std::vector<UChar>;

// Decodes `bytes` in one call.
bool toUnicode(UConverter* c, const std::vector<char>& bytes, Units& units) {
    units.assign(bytes.size() + 1, 0);
    ucnv_reset(c);
    UErrorCode status = U_ZERO_ERROR;
    UChar* target = units.data();
    const char* source = bytes.data();
    ucnv_toUnicode(c, &target, units.data() + units.size(), &source, bytes.data() + bytes.size(), nullptr, true,
                   &status);
    if (U_FAILURE(status)) return false;
    units.resize(static_cast<std::size_t>(target - units.data()));
    return true;
}

// One call reads every byte that may start a pair (a "starter") with every
// byte after it, each pair followed by a zero byte that ends whatever the
// pair left open, and every other byte before a zero byte too. The zero byte
// reads as U+0000, which no pair gives, so the units fall into one group per
// pair: [pair, 0] when the two bytes were read as one character, or
// [lead alone, next byte, 0] when the lead byte stood alone. A last starter
// alone at the very end shows that a lead byte the input ends on reads as one
// that another byte refused to follow.
std::unique_ptr<Cp936Decoding> readDecoding(UConverter* c) {
    auto t = std::make_unique<Cp936Decoding>();
    UBool starters[256];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_getStarters(c, starters, &status);
    if (U_FAILURE(status)) return nullptr;

    std::vector<char> bytes;
    bytes.reserve(128 * 256 * 3 + 256 * 2 + 1);
    int lastStarter = -1;
    for (int b = 0; b < 256; ++b) {
        t->lead[b] = starters[b];
        if (!starters[b]) {
            bytes.push_back(static_cast<char>(b));
            bytes.push_back(0);
            continue;
        }
        if (b < 0x80) return nullptr; // the pair table has no row for it
        lastStarter = b;
        for (int next = 0; next < 256; ++next) {
            bytes.push_back(static_cast<char>(b));
            bytes.push_back(static_cast<char>(next));
            bytes.push_back(0);
        }
    }
    if (lastStarter >= 0) bytes.push_back(static_cast<char>(lastStarter));
    Units units;
    if (!toUnicode(c, bytes, units)) return nullptr;

    std::size_t u = 0;
    auto at = [&](std::size_t i) { return i < units.size() ? units[i] : char16_t{0xFFFF}; };
    for (int b = 0; b < 256; ++b) {
        if (!starters[b]) {
            if (at(u + 1) != 0) return nullptr;
            t->single[b] = at(u);
            u += 2;
            continue;
        }
        bool firstAlone = true;
        for (int next = 0; next < 256; ++next) {
            const char16_t first = at(u);
            if (first == 0) return nullptr;
            const bool pair = at(u + 1) == 0 && (u + 2 == units.size() || at(u + 2) != 0);
            if (pair) {
                t->pair[Cp936Decoding::pairIndex(b, next)] = first;
                u += 2;
                continue;
            }
            if (at(u + 2) != 0) return nullptr;
            t->pair[Cp936Decoding::pairIndex(b, next)] = Cp936Decoding::kNoPair;
            // The table keeps one unit for a lead byte standing alone.
            if (firstAlone) t->single[b] = first;
            if (first != t->single[b]) return nullptr;
            firstAlone = false;
            u += 3;
        }
    }
    if (lastStarter >= 0) {
        if (u + 1 != units.size() || units[u] != t->single[lastStarter]) return nullptr;
    } else if (u != units.size()) {
        return nullptr;
    }

    // The loops that read the table write each unit as a character of its own.
    for (char16_t unit : t->single)
        if (U16_IS_SURROGATE(unit)) return nullptr;
    for (char16_t unit : t->pair)
        if (U16_IS_SURROGATE(unit)) return nullptr;

    for (int b = 0; b < 0x80; ++b)
        if (t->lead[b] || t->single[b] != b) return nullptr;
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
    std::vector<int32_t> offsets(bytes.size(), -1);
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
    for (unsigned cp = 0; cp < 0x80; ++cp)
        if (t->bytes[cp] != cp) return nullptr;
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
