// The name table and the class's own virtual table must agree slot by slot.
#include "textconv/method_table.h"

#include "random_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>

namespace {

TEST(MethodTable, SlotsAscendAndNamesAreUnique) {
    std::set<std::string_view> names;
    int previous = -1;
    for (const auto& m : textconv::methodTable()) {
        EXPECT_GT(m.slot, previous) << m.name;
        previous = m.slot;
        EXPECT_TRUE(names.insert(m.name).second) << m.name;
        EXPECT_EQ(textconv::findMethod(m.name), &m);
    }
    EXPECT_EQ(textconv::findMethod("NoSuchOperation"), nullptr);
}

// Where the ABI lays a pointer to a virtual member out in a known way, each
// listed slot is checked against the position the compiler actually gave the
// operation. Both layouts below are the Itanium C++ ABI's: a pair of words,
// the first holding the function or its virtual-table offset, the second the
// adjustment of `this`.
struct MemberPointerWords {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
};

struct VirtualSlot {
    bool isVirtual;
    std::size_t byteOffset; // of the entry in the virtual table
};

#if defined(__GNUC__) && (defined(__aarch64__) || defined(__arm__))
// The ARM variant: function addresses may be odd (Thumb), so the virtual flag
// is bit 0 of the adjustment word and `ptr` holds the offset itself.
constexpr const char* kLayout = "ARM C++ ABI";
VirtualSlot slotOf(const MemberPointerWords& raw) { return {(raw.adj & 1) != 0, raw.ptr}; }
#elif defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The generic layout: functions are at least two-byte aligned, so an odd
// `ptr` marks a virtual member and holds one plus the offset.
constexpr const char* kLayout = "Itanium C++ ABI";
VirtualSlot slotOf(const MemberPointerWords& raw) { return {raw.ptr % 2 == 1, raw.ptr - 1}; }
#else
#define ZEMBROLT_NO_MEMBER_POINTER_LAYOUT
#endif

#ifdef ZEMBROLT_NO_MEMBER_POINTER_LAYOUT
TEST(MethodTable, DeclarationOrderIsSlotOrder) {
    GTEST_SKIP() << "this ABI's layout of member pointers is not known here: the slots cannot be checked";
}
#else
TEST(MethodTable, DeclarationOrderIsSlotOrder) {
    for (const auto& m : textconv::methodTable()) {
        std::visit(
            [&](auto pointer) {
                MemberPointerWords raw;
                static_assert(sizeof(pointer) == sizeof(raw));
                std::memcpy(&raw, &pointer, sizeof raw);
                const VirtualSlot slot = slotOf(raw);
                ASSERT_TRUE(slot.isVirtual) << m.name << " is not virtual (" << kLayout << ")";
                EXPECT_EQ(slot.byteOffset % sizeof(void*), 0u) << m.name;
                EXPECT_EQ(slot.byteOffset / sizeof(void*), static_cast<std::size_t>(m.slot)) << m.name;
            },
            m.pointer);
    }
}
#endif

// The operand of a piece: what the command line hands each piece.
class PieceOperand : public textconv::Operands {
public:
    explicit PieceOperand(std::string_view bytes) : text_(bytes) {}
    textconv::Text& text() override { return text_; }
    textconv::Bytes& bytes(bool) override { throw std::logic_error("text operations only"); }
    std::int32_t number() override { throw std::logic_error("text operations only"); }
    textconv::Text charsetName() override { throw std::logic_error("text operations only"); }

private:
    textconv::Text text_;
};

std::string resultOf(const textconv::Method& m, std::string_view operand) {
    static const textconv::TextConverter converter;
    PieceOperand piece(operand);
    return std::string(std::get<textconv::Text>(textconv::callMethod(converter, m, piece)).view());
}

// Cut where `firstPieceLength` allows, converted piece by piece and the
// results put together: the result of the whole, for every operation that
// says it may be cut, on texts with cuts everywhere, rarely, and nowhere.
TEST(MethodTable, PiecesGiveTheResultOfTheWhole) {
    std::mt19937 rng(936);
    std::vector<std::string> texts = {
        testsupport::fromHex("D6 D0 20 61"),
        // A lead byte before a byte that cannot trail it, and one at the end.
        testsupport::fromHex("81 30 D6 D0 81 31 D6 81"),
        // Double-byte characters whose trail bytes are also lead bytes, no cut anywhere.
        testsupport::fromHex("D6 D0 B9 FA 81 81 81 81 FE FE 80 FF"),
        // Trail bytes that read as ASCII letters, between cuts.
        testsupport::fromHex("81 40 2C 81 7E 2C 81 61 2C 61 81"),
    };
    for (int i = 0; i < 40; ++i) {
        std::string mixed;
        for (int j = 0; j < 8; ++j)
            mixed += std::string(((i + j) % 2 ? testsupport::randomByteText(rng) : testsupport::randomCp936Text(rng)).view());
        texts.push_back(mixed);
    }
    int cutMethods = 0;
    for (const auto& m : textconv::methodTable()) {
        if (m.pieces == textconv::Pieces::Whole) continue;
        ++cutMethods;
        for (const std::string& text : texts) {
            const std::string whole = resultOf(m, text);
            for (std::size_t wanted : {1, 2, 3, 5, 16}) {
                std::string joined;
                std::string_view rest = text;
                while (!rest.empty()) {
                    const std::size_t n = textconv::firstPieceLength(m.pieces, rest, wanted);
                    ASSERT_GT(n, 0u) << m.name;
                    joined += resultOf(m, rest.substr(0, n));
                    rest.remove_prefix(n);
                }
                EXPECT_EQ(testsupport::toHex(joined), testsupport::toHex(whole))
                    << m.name << " cut into pieces of about " << wanted << " of " << testsupport::toHex(text);
            }
        }
    }
    EXPECT_GT(cutMethods, 0);
}

TEST(MethodTable, PiecesAreCutAtTheirBoundaries) {
    using textconv::Pieces;
    struct Case {
        Pieces pieces;
        std::string text;
        std::size_t wanted, length;
    };
    const Case cases[] = {
        {Pieces::Whole, "abcdef", 2, 6},
        {Pieces::AnyByte, "abcdef", 2, 2},
        {Pieces::AnyByte, "ab", 4, 2},
        {Pieces::AnyByte, "abc", 0, 3},
        // After the last byte within the wanted length that is no lead byte
        // (ASCII, 0x80, 0xFF, or a trail byte that reads as ASCII)...
        {Pieces::Cp936Characters, "a b c", 4, 4},
        {Pieces::Cp936Characters, testsupport::fromHex("D6 D0 20 D6 D0"), 4, 3},
        {Pieces::Cp936Characters, testsupport::fromHex("D6 D0 81 40 D6 D0"), 5, 4},
        {Pieces::Cp936Characters, testsupport::fromHex("D6 D0 81 80 D6 D0"), 5, 4},
        {Pieces::Cp936Characters, testsupport::fromHex("D6 D0 FF D6 D0"), 4, 3},
        // ...else after the first one past it, else the whole text.
        {Pieces::Cp936Characters, testsupport::fromHex("D6 D0 D6 D0 0A D6 D0"), 2, 5},
        {Pieces::Cp936Characters, testsupport::fromHex("D6 D0 D6 D0 D6 D0"), 2, 6},
        {Pieces::Cp936Characters, testsupport::fromHex("81 FE 81 FE"), 1, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textconv::firstPieceLength(c.pieces, c.text, c.wanted), c.length) << testsupport::toHex(c.text);
}

} // namespace
