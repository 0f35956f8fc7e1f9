#include "textconv/cp936_tables.h"

#include "textconv/icu_converters.h"

#include <unicode/uchar.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>

#include <memory>
#include <mutex>

namespace textconv::codepage {
namespace {

// ---- decoding ----

// Decodes `bytes` in one call into `units`; the number of units, or -1.
int32_t toUnicode(UConverter* c, const char* bytes, std::size_t size, UChar* units, std::size_t room) {
    ucnv_reset(c);
    UErrorCode status = U_ZERO_ERROR;
    UChar* target = units;
    ucnv_toUnicode(c, &target, units + room, &bytes, bytes + size, nullptr, true, &status);
    return U_FAILURE(status) ? -1 : static_cast<int32_t>(target - units);
}

// Each byte that may start a pair (a "starter") is read with every byte after
// it, each pair followed by a zero byte that ends whatever the pair left open.
// The zero byte reads as U+0000, which no pair gives, so the units fall into
// one group per pair: [pair, 0] when the two bytes were read as one
// character, or [lead alone, next byte, 0] when the lead byte stood alone.
// One call a starter keeps the work in a small buffer.
bool readRow(UConverter* c, int lead, Cp936Decoding& t) {
    char bytes[256 * 3];
    for (int next = 0; next < 256; ++next) {
        bytes[3 * next] = static_cast<char>(lead);
        bytes[3 * next + 1] = static_cast<char>(next);
        bytes[3 * next + 2] = 0;
    }
    UChar units[256 * 3];
    const int32_t n = toUnicode(c, bytes, sizeof bytes, units, std::size(units));
    if (n < 0) return false;
    auto at = [&](int32_t i) { return i < n ? units[i] : char16_t{0xFFFF}; };
    int32_t u = 0;
    bool firstAlone = true;
    for (int next = 0; next < 256; ++next) {
        const char16_t first = at(u);
        if (first == 0) return false;
        // [pair, 0], unless the zero is the next byte's own: [lead alone, 00, 0].
        if (at(u + 1) == 0 && at(u + 2) != 0) {
            t.pair[Cp936Decoding::pairIndex(lead, next)] = first;
            u += 2;
            continue;
        }
        if (at(u + 2) != 0) return false;
        t.pair[Cp936Decoding::pairIndex(lead, next)] = Cp936Decoding::kNoPair;
        // The table keeps one unit for a lead byte standing alone.
        if (firstAlone) t.single[lead] = first;
        if (first != t.single[lead]) return false;
        firstAlone = false;
        u += 3;
    }
    return u == n;
}

// Every byte that starts no pair, each followed by a zero byte, in one call.
bool readSingles(UConverter* c, const UBool (&starters)[256], Cp936Decoding& t) {
    char bytes[256 * 2];
    std::size_t size = 0;
    for (int b = 0; b < 256; ++b) {
        if (starters[b]) continue;
        bytes[size++] = static_cast<char>(b);
        bytes[size++] = 0;
    }
    UChar units[256 * 2];
    const int32_t n = toUnicode(c, bytes, size, units, std::size(units));
    if (n != static_cast<int32_t>(size)) return false;
    int32_t u = 0;
    for (int b = 0; b < 256; ++b) {
        if (starters[b]) continue;
        if (units[u + 1] != 0) return false;
        t.single[b] = units[u];
        u += 2;
    }
    return true;
}

std::unique_ptr<Cp936Decoding> readDecoding(UConverter* c) {
    auto t = std::make_unique<Cp936Decoding>();
    UBool starters[256];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_getStarters(c, starters, &status);
    if (U_FAILURE(status) || !readSingles(c, starters, *t)) return nullptr;
    int lastStarter = -1;
    for (int b = 0; b < 256; ++b) {
        if (!starters[b]) continue;
        if (b < 0x80 || !readRow(c, b, *t)) return nullptr; // the pair table has no row below 0x80
        lastStarter = b;
    }
    // A lead byte the input ends on reads as one that another byte refused to follow.
    if (lastStarter >= 0) {
        const char last = static_cast<char>(lastStarter);
        UChar unit[2];
        if (toUnicode(c, &last, 1, unit, 2) != 1 || unit[0] != t->single[lastStarter]) return nullptr;
    }

    // The loops that read the table write each unit as a character of its own.
    for (char16_t unit : t->single)
        if (U16_IS_SURROGATE(unit)) return nullptr;
    for (char16_t unit : t->pair)
        if (U16_IS_SURROGATE(unit)) return nullptr;
    for (int b = 0; b < 0x80; ++b)
        if (t->single[b] != b) return nullptr;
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

// ---- encoding ----

struct Cp936Encoding::Reader {
    std::mutex lock;
    icuconv::ConverterPtr converter = icuconv::openCp936();
};

namespace {

// The bytes ICU writes for the 256 code points of a page, in one call; every
// character the code page lacks gets "?" (icuconv::openCp936()). False when
// ICU fails or writes more than two bytes for one code point.
bool readPageBytes(UConverter* c, unsigned page, std::uint16_t (&values)[256]) {
    UChar units[256];
    for (unsigned i = 0; i < 256; ++i) units[i] = static_cast<UChar>(page << 8 | i);
    char bytes[256 * 4];
    int32_t offsets[256 * 4];
    ucnv_reset(c);
    UErrorCode status = U_ZERO_ERROR;
    char* target = bytes;
    const UChar* source = units;
    ucnv_fromUnicode(c, &target, bytes + sizeof bytes, &source, units + 256, offsets, true, &status);
    if (U_FAILURE(status)) return false;
    const auto written = static_cast<std::size_t>(target - bytes);
    for (std::uint16_t& v : values) v = '?';
    for (std::size_t i = 0; i < written;) {
        std::size_t n = 1;
        while (i + n < written && offsets[i + n] == offsets[i]) ++n;
        if (offsets[i] < 0 || offsets[i] >= 256) return false;
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (n == 1) {
            values[offsets[i]] = b0;
        } else if (n == 2 && b0 >= 0x80) { // a lead byte: the loops tell two bytes by it
            values[offsets[i]] = static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(bytes[i + 1]));
        } else {
            return false; // other sequences have no place in the table
        }
        i += n;
    }
    return true;
}

// Entries change while other threads read them (a page read at first use).
std::uint16_t load(std::uint16_t& entry, std::memory_order order) {
    return std::atomic_ref<std::uint16_t>(entry).load(order);
}

} // namespace

Cp936Encoding::Cp936Encoding() : reader_(std::make_unique<Reader>()) {}
Cp936Encoding::~Cp936Encoding() = default;

void Cp936Encoding::readPage(unsigned page) const {
    const std::lock_guard<std::mutex> guard(reader_->lock);
    // Another thread may have read the page while this one waited for the
    // lock; an entry other than U+0000's tells.
    if (load(entries_[page << 8 | 1], std::memory_order_relaxed) != kNotRead) return;
    std::uint16_t values[256];
    // Surrogates are no characters; a page ICU cannot read is one whose
    // characters the code page lacks.
    const bool surrogates = page >= 0xD8 && page <= 0xDF;
    if (surrogates || !reader_->converter || !readPageBytes(reader_->converter.get(), page, values))
        for (std::uint16_t& v : values) v = '?';
    for (unsigned i = 0; i < 256; ++i) {
        const unsigned c = page << 8 | i;
        if (c == 0) continue; // U+0000 keeps the entry it shares with "not read"
        std::uint16_t entry = values[i];
        if (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) {
            std::atomic_ref<std::uint16_t>(markBytes_[c]).store(values[i], std::memory_order_relaxed);
            entry = kMark;
        }
        std::atomic_ref<std::uint16_t>(entries_[c]).store(entry, std::memory_order_release);
    }
}

std::uint16_t Cp936Encoding::readEntry(char32_t c) const {
    std::uint16_t e = load(entries_[c], std::memory_order_acquire);
    if (e == kNotRead && c != 0) {
        readPage(c >> 8);
        e = load(entries_[c], std::memory_order_acquire);
    }
    return e;
}

std::uint16_t Cp936Encoding::bytes(char32_t c) const {
    if (c >= 0x10000) return '?';
    const std::uint16_t e = readEntry(c);
    return e == kMark ? load(markBytes_[c], std::memory_order_relaxed) : e;
}

bool Cp936Encoding::isMark(char32_t c) const {
    if (c >= 0x10000) return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
    return readEntry(c) == kMark;
}

const Cp936Encoding* cp936Encoding() {
    static const std::unique_ptr<Cp936Encoding> table = [] {
        auto t = std::make_unique<Cp936Encoding>();
        if (!t->reader_->converter) return std::unique_ptr<Cp936Encoding>();
        std::uint16_t page0[256];
        if (!readPageBytes(t->reader_->converter.get(), 0, page0)) return std::unique_ptr<Cp936Encoding>();
        for (unsigned cp = 0; cp < 0x80; ++cp)
            if (page0[cp] != cp) return std::unique_ptr<Cp936Encoding>();
        return t;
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
