// Writes cp936_data.cpp (see cp936_data.h) from the ICU this program is
// built with. Run by the build; any doubt about ICU's table fails it.
//
//     make_cp936_data OUTPUT.cpp
#include "textconv/cp936_data.h"
#include "textconv/icu_converters.h"
#include "tools/generated_source.h"

#include <unicode/uchar.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace textconv::codepage;

[[noreturn]] void fail(const std::string& why) { tools::fail("make_cp936_data", why); }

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
    if (U_FAILURE(status) || !readSingles(c, starters, *t)) fail("cannot read the single bytes");
    int lastStarter = -1;
    for (int b = 0; b < 256; ++b) {
        if (!starters[b]) continue;
        // The pair table has no row below 0x80.
        if (b < 0x80 || !readRow(c, b, *t)) fail("cannot read the pairs of lead byte " + std::to_string(b));
        lastStarter = b;
    }
    // A lead byte the input ends on reads as one that another byte refused to follow.
    if (lastStarter >= 0) {
        const char last = static_cast<char>(lastStarter);
        UChar unit[2];
        if (toUnicode(c, &last, 1, unit, 2) != 1 || unit[0] != t->single[lastStarter])
            fail("a lead byte that ends the input reads differently");
    }
    // The loops that read the table write each unit as a character of its
    // own, and copy runs of ASCII whole.
    for (char16_t unit : t->single)
        if (U16_IS_SURROGATE(unit)) fail("a byte decodes to a surrogate");
    for (char16_t unit : t->pair)
        if (U16_IS_SURROGATE(unit)) fail("a pair decodes to a surrogate");
    for (int b = 0; b < 0x80; ++b)
        if (t->single[b] != b) fail("ASCII does not decode as itself");
    return t;
}

// ---- encoding ----

// The bytes ICU writes for the 256 code points of a page, in one call; every
// character the code page lacks gets "?" (icuconv::openCp936()).
void readPageBytes(UConverter* c, unsigned page, std::uint16_t (&values)[256]) {
    UChar units[256];
    for (unsigned i = 0; i < 256; ++i) units[i] = static_cast<UChar>(page << 8 | i);
    char bytes[256 * 4];
    int32_t offsets[256 * 4];
    ucnv_reset(c);
    UErrorCode status = U_ZERO_ERROR;
    char* target = bytes;
    const UChar* source = units;
    ucnv_fromUnicode(c, &target, bytes + sizeof bytes, &source, units + 256, offsets, true, &status);
    if (U_FAILURE(status)) fail("cannot encode page " + std::to_string(page));
    const auto written = static_cast<std::size_t>(target - bytes);
    for (std::uint16_t& v : values) v = '?';
    for (std::size_t i = 0; i < written;) {
        std::size_t n = 1;
        while (i + n < written && offsets[i + n] == offsets[i]) ++n;
        if (offsets[i] < 0 || offsets[i] >= 256) fail("ICU's offsets leave page " + std::to_string(page));
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (n == 1) {
            values[offsets[i]] = b0;
        } else if (n == 2 && b0 >= 0x80) { // a lead byte: the loops tell two bytes by it
            values[offsets[i]] = static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(bytes[i + 1]));
        } else {
            fail("a character of page " + std::to_string(page) + " encodes to bytes the table cannot hold");
        }
        i += n;
    }
}

bool isMark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

// The names ICU opens `converter` by, each checked by opening it.
std::vector<std::string> aliasesOf(const char* converter) {
    std::vector<std::string> names;
    UErrorCode status = U_ZERO_ERROR;
    const uint16_t count = ucnv_countAliases(converter, &status);
    for (uint16_t i = 0; U_SUCCESS(status) && i < count; ++i) {
        const char* alias = ucnv_getAlias(converter, i, &status);
        if (U_FAILURE(status)) break;
        UErrorCode openStatus = U_ZERO_ERROR;
        UConverter* c = ucnv_open(alias, &openStatus);
        if (U_SUCCESS(openStatus) && std::strcmp(ucnv_getName(c, &openStatus), converter) == 0)
            names.push_back(alias);
        ucnv_close(c);
    }
    if (U_FAILURE(status) || names.empty()) fail(std::string("cannot read the names of ") + converter);
    return names;
}

// ---- writing ----

template <class Values>
void writeNumbers(std::ostream& out, const Values& values) {
    std::size_t i = 0;
    for (auto v : values) {
        out << (i % 16 == 0 ? "\n    " : " ") << "0x" << std::hex << static_cast<unsigned long long>(v) << std::dec
            << ",";
        ++i;
    }
    out << "\n";
}

void writeNames(std::ostream& out, const char* array, const char* count, const std::vector<std::string>& names) {
    out << "const char* const " << array << "[] = {\n";
    for (const std::string& n : names) out << "    \"" << n << "\",\n";
    out << "};\nconst std::size_t " << count << " = " << names.size() << ";\n\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: make_cp936_data OUTPUT.cpp");
    icuconv::ConverterPtr cp936 = icuconv::openCp936();
    if (!cp936) fail("ICU lacks \"windows-936-2000\"");

    const std::unique_ptr<Cp936Decoding> decoding = readDecoding(cp936.get());

    std::vector<std::uint16_t> entries(0x10000 + data::kEntryPadding, data::kEntryNone);
    std::vector<data::MarkBytes> marks;
    for (unsigned page = 0; page < 0x100; ++page) {
        std::uint16_t values[256];
        // Surrogates are no characters.
        if (page >= 0xD8 && page <= 0xDF)
            for (std::uint16_t& v : values) v = '?';
        else
            readPageBytes(cp936.get(), page, values);
        for (unsigned i = 0; i < 256; ++i) {
            const unsigned c = page << 8 | i;
            if (c == 0) continue; // U+0000's entry is kEntryNone
            if (values[i] == data::kEntryNone || values[i] == data::kEntryMark)
                fail("a character encodes to a value the table keeps for no bytes");
            if (isMark(static_cast<UChar32>(c))) {
                marks.push_back({static_cast<char16_t>(c), values[i]});
                entries[c] = data::kEntryMark;
            } else {
                entries[c] = values[i];
            }
        }
    }
    for (unsigned c = 1; c < 0x80; ++c)
        if (entries[c] != c) fail("ASCII does not encode as itself");

    std::vector<data::CodePointRange> supplementaryMarks;
    for (UChar32 c = 0x10000; c <= 0x10FFFF; ++c) {
        if (!isMark(c)) continue;
        if (!supplementaryMarks.empty() && supplementaryMarks.back().last + 1 == static_cast<char32_t>(c))
            supplementaryMarks.back().last = static_cast<char32_t>(c);
        else
            supplementaryMarks.push_back({static_cast<char32_t>(c), static_cast<char32_t>(c)});
    }

    std::vector<std::uint64_t> roundTrip(0x10000 / 64);
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USet, decltype(&uset_close)> set(uset_openEmpty(), &uset_close);
        ucnv_getUnicodeSet(cp936.get(), set.get(), UCNV_ROUNDTRIP_SET, &status);
        for (int32_t i = 0, n = uset_getItemCount(set.get()); U_SUCCESS(status) && i < n; ++i) {
            UChar32 first, last;
            uset_getItem(set.get(), i, &first, &last, nullptr, 0, &status);
            for (UChar32 c = first; U_SUCCESS(status) && c <= last && c < 0x10000; ++c)
                roundTrip[static_cast<std::size_t>(c) / 64] |= std::uint64_t{1} << (c % 64);
        }
        if (U_FAILURE(status)) fail("cannot read the round-trip set");
    }

    std::ostringstream out;
    out << "// Written by make_cp936_data from ICU " U_ICU_VERSION "'s \"windows-936-2000\"; do not edit.\n"
           "#include \"textconv/cp936_data.h\"\n\n"
           "namespace textconv::codepage::data {\n\n";
    out << "const Cp936Decoding kCp936Decoding = {\n  {";
    writeNumbers(out, decoding->single);
    out << "  },\n  {";
    writeNumbers(out, decoding->pair);
    out << "  },\n};\n\n";
    out << "const std::uint16_t kCp936Entries[0x10000 + kEntryPadding] = {";
    writeNumbers(out, entries);
    out << "};\n\nconst MarkBytes kBmpMarks[] = {\n";
    for (const data::MarkBytes& m : marks)
        out << "    {0x" << std::hex << unsigned{m.codePoint} << ", 0x" << m.bytes << std::dec << "},\n";
    out << "};\nconst std::size_t kBmpMarkCount = " << marks.size() << ";\n\n";
    out << "const CodePointRange kSupplementaryMarks[] = {\n";
    for (const data::CodePointRange& r : supplementaryMarks)
        out << "    {0x" << std::hex << unsigned{r.first} << ", 0x" << unsigned{r.last} << std::dec << "},\n";
    out << "};\nconst std::size_t kSupplementaryMarkCount = " << supplementaryMarks.size() << ";\n\n";
    out << "const std::uint64_t kCp936RoundTrip[0x10000 / 64] = {";
    writeNumbers(out, roundTrip);
    out << "};\n\n";
    writeNames(out, "kCp936Aliases", "kCp936AliasCount", aliasesOf("windows-936-2000"));
    writeNames(out, "kUtf8Aliases", "kUtf8AliasCount", aliasesOf("UTF-8"));
    out << "} // namespace textconv::codepage::data\n";

    tools::writeWhole("make_cp936_data", argv[1], out.str());
    return 0;
}
