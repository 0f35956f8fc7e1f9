#include "textconv/method_table.h"

#include "textconv/chinese_variants.h"

#include "textconv/utf_bytes.h"

#include <cstring>

namespace textconv {

std::span<const Method> methodTable() { return kMethodTable; }

const Method* findMethod(std::string_view name) {
    for (const Method& m : kMethodTable)
        if (m.name == name) return &m;
    return nullptr;
}

std::size_t firstPieceLength(Pieces pieces, std::string_view text, std::size_t wanted) {
    if (pieces == Pieces::Whole || wanted == 0 || text.size() <= wanted) return text.size();
    if (pieces == Pieces::AnyByte) return wanted;
    // Lead bytes of code page 936 run from 0x81 to 0xFE. Any other byte
    // starts no double-byte character, so a character ends with it, whether
    // it stands alone or trails a lead byte. The cut goes after the last such
    // byte within `wanted`, else after the first one past it.
    const auto endsCharacter = [&](std::size_t i) {
        const auto c = static_cast<unsigned char>(text[i]);
        return c < 0x81 || c == 0xFF;
    };
    for (std::size_t i = wanted; i > 0; --i)
        if (endsCharacter(i - 1)) return i;
    for (std::size_t i = wanted; i < text.size(); ++i)
        if (endsCharacter(i)) return i + 1;
    return text.size();
}

std::optional<std::size_t> zeroCuttingOff(Ends ends, std::string_view operand) {
    std::size_t zero = operand.size();
    if (ends == Ends::AtZeroByte) {
        if (const void* p = std::memchr(operand.data(), 0, operand.size()))
            zero = static_cast<std::size_t>(static_cast<const char*>(p) - operand.data());
    } else if (ends == Ends::AtZeroUnit) {
        // An odd last byte is no unit.
        const std::size_t before = utf::beforeFirstZeroUnit(operand).size();
        if (before + 2 <= operand.size()) zero = before;
    }
    if (zero >= operand.size()) return std::nullopt;
    const bool onlyZerosAfter = operand.find_first_not_of('\0', zero) == std::string_view::npos;
    return onlyZerosAfter ? std::nullopt : std::optional(zero);
}

namespace {

// One call per shape of operation.
struct Caller {
    const TextConverter& conv;
    Operands& operands;

    MethodResult operator()(Sig::Destroy) const {
        // Releasing a copy runs the destroy routine.
        ConverterPtr copy(conv.Copy());
        return {};
    }
    MethodResult operator()(Sig::Copy f) const {
        ConverterPtr copy((conv.*f)());
        return {};
    }
    MethodResult operator()(Sig::TextToText f) const { return (conv.*f)(operands.text()); }
    MethodResult operator()(Sig::TextToBytes f) const { return (conv.*f)(operands.text()); }
    MethodResult operator()(Sig::BytesToText f) const { return (conv.*f)(operands.bytes(false)); }
    MethodResult operator()(Sig::BytesToBytes f) const { return (conv.*f)(operands.bytes(false)); }
    MethodResult operator()(Sig::TextToInt f) const { return (conv.*f)(operands.text()); }
    MethodResult operator()(Sig::IntToText f) const { return (conv.*f)(operands.number()); }
    MethodResult operator()(Sig::BytesAndTextToText f) const {
        const Text charset = operands.charsetName();
        return (conv.*f)(operands.bytes(false), charset);
    }
    MethodResult operator()(Sig::BytesInOutToText f) const { return (conv.*f)(operands.bytes(true)); }
    MethodResult operator()(Sig::TextInOutToBytes f) const { return (conv.*f)(operands.text()); }
};

} // namespace

MethodResult callMethod(const TextConverter& converter, const Method& method, Operands& operands) {
    return std::visit(Caller{converter, operands}, method.pointer);
}

bool lacksItsDictionaries(const Method& method) {
    const ChineseVariantMap* map = method.name == "SimplifiedToTraditional"   ? &ChineseVariantMap::simplifiedToTraditional()
                                   : method.name == "TraditionalToSimplified" ? &ChineseVariantMap::traditionalToSimplified()
                                                                              : nullptr;
    return map && !map->loaded();
}

} // namespace textconv
