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

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__aarch64__))
// Under the Itanium C++ ABI a pointer to a virtual member holds one plus the
// byte offset of its virtual-table entry, so each listed slot can be checked
// against the position the compiler actually gave the operation.
TEST(MethodTable, DeclarationOrderIsSlotOrder) {
    for (const auto& m : textconv::methodTable()) {
        std::visit(
            [&](auto pointer) {
                struct {
                    std::uintptr_t ptr;
                    std::ptrdiff_t adj;
                } raw;
                static_assert(sizeof(pointer) == sizeof(raw));
                std::memcpy(&raw, &pointer, sizeof raw);
                ASSERT_EQ(raw.ptr % 2, 1u) << m.name << " is not virtual";
                EXPECT_EQ((raw.ptr - 1) / sizeof(void*), static_cast<std::size_t>(m.slot)) << m.name;
            },
            m.pointer);
    }
}
#endif

} // namespace
