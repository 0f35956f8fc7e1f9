#include "textconv/method_table.h"

namespace textconv {

std::span<const Method> methodTable() { return kMethodTable; }

const Method* findMethod(std::string_view name) {
    for (const Method& m : kMethodTable)
        if (m.name == name) return &m;
    return nullptr;
}

} // namespace textconv
