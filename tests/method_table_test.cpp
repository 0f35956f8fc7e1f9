// The name table and the class's own virtual table must agree slot by slot.
#include "textconv/method_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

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

} // namespace
