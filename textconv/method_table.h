// The converter's method table by name, in slot order.
//
// This list is the one place that says which slot holds which operation and
// what it takes and gives; callMethod calls an entry for the command line and
// the fuzzer, and a test checks the list against the class's own virtual
// table. A new operation is declared in the class and listed here; a new
// shape of operation also gets its Sig, and its case in callMethod.
#pragma once

#include "textconv/text_converter.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace textconv {

struct Sig {
    using Destroy = void (TextConverter::*)();
    using Copy = TextConverter* (TextConverter::*)() const;
    using TextToText = Text (TextConverter::*)(const Text&) const;
    using TextToBytes = Bytes (TextConverter::*)(const Text&) const;
    using BytesToText = Text (TextConverter::*)(const Bytes&) const;
    using BytesToBytes = Bytes (TextConverter::*)(const Bytes&) const;
    using BytesAndTextToText = Text (TextConverter::*)(const Bytes&, const Text&) const;
    using TextToInt = std::int32_t (TextConverter::*)(const Text&) const;
    using IntToText = Text (TextConverter::*)(std::int32_t) const;
    // The two operations that write their argument back.
    using BytesInOutToText = Text (TextConverter::*)(Bytes&) const;
    using TextInOutToBytes = Bytes (TextConverter::*)(Text&) const;
};

using MethodPointer =
    std::variant<Sig::Destroy, Sig::Copy, Sig::TextToText, Sig::TextToBytes, Sig::BytesToText,
                 Sig::BytesToBytes, Sig::BytesAndTextToText, Sig::TextToInt, Sig::IntToText,
                 Sig::BytesInOutToText, Sig::TextInOutToBytes>;

// How an operation's text operand may be cut so that the results of the
// pieces, one after another, are the result of the whole. The command line
// converts a large operand a piece at a time where it may, so that a result
// many times its operand (a percent encoding is up to nine) is never held
// whole in fresh memory that the system must first clear.
enum class Pieces {
    Whole,           // only as a whole
    AnyByte,         // between any two bytes: each byte is converted alone
    Cp936Characters, // between two characters of code page 936
};

// Where an operation takes its byte operand to end. A text operand always
// ends at its first zero byte; some operations read bytes only as far as
// that too, or as far as the first zero unit of UTF-16LE.
enum class Ends {
    AtLength,   // every byte counts
    AtZeroByte, // the first zero byte ends it
    AtZeroUnit, // the first zero unit ends it
};

struct Method {
    int slot;
    std::string_view name;
    MethodPointer pointer;
    Pieces pieces = Pieces::Whole;
    Ends ends = Ends::AtLength;
};

// Slot order: the order TextConverter declares its virtual operations in.
inline const std::array kMethodTable{
    Method{0, "Destroy", &TextConverter::Destroy},
    Method{1, "Copy", &TextConverter::Copy},
    Method{2, "UrlEncodeUtf8", &TextConverter::UrlEncodeUtf8, Pieces::Cp936Characters},
    Method{3, "UrlDecodeUtf8", &TextConverter::UrlDecodeUtf8},
    Method{4, "Utf8ToGbk", &TextConverter::Utf8ToGbk, Pieces::Whole, Ends::AtZeroByte},
    Method{5, "AnsiToUtf8", &TextConverter::AnsiToUtf8},
    Method{6, "DecodeWithCharset", &TextConverter::DecodeWithCharset},
    Method{7, "UrlEncode", &TextConverter::UrlEncode, Pieces::AnyByte},
    Method{8, "UrlDecode", &TextConverter::UrlDecode},
    Method{9, "GbkToUtf16", &TextConverter::GbkToUtf16},
    Method{10, "Utf16ToGbk", &TextConverter::Utf16ToGbk, Pieces::Whole, Ends::AtZeroUnit},
    Method{11, "TextToUtf16", &TextConverter::TextToUtf16},
    Method{12, "AnsiToUtf16", &TextConverter::AnsiToUtf16},
    Method{13, "GbkToUnicode", &TextConverter::GbkToUnicode},
    Method{14, "TextToUtf8", &TextConverter::TextToUtf8},
    Method{15, "Utf8ToText", &TextConverter::Utf8ToText, Pieces::Whole, Ends::AtZeroByte},
    Method{16, "Utf16ToUtf8", &TextConverter::Utf16ToUtf8, Pieces::Whole, Ends::AtZeroUnit},
    Method{17, "Utf8ToUtf16", &TextConverter::Utf8ToUtf16},
    Method{18, "SimplifiedToTraditional", &TextConverter::SimplifiedToTraditional},
    Method{19, "TraditionalToSimplified", &TextConverter::TraditionalToSimplified},
    Method{20, "CharToCode", &TextConverter::CharToCode},
    Method{21, "CodeToChar", &TextConverter::CodeToChar},
    Method{22, "KeyNameToCode", &TextConverter::KeyNameToCode},
    Method{23, "KeyCodeToName", &TextConverter::KeyCodeToName},
    Method{24, "KeyNameToVirtualKey", &TextConverter::KeyNameToVirtualKey},
    Method{25, "VirtualKeyToName", &TextConverter::VirtualKeyToName},
    Method{26, "AreaPositionCode", &TextConverter::AreaPositionCode},
    Method{27, "InternalCodeHex", &TextConverter::InternalCodeHex},
    Method{28, "Base64Encode", &TextConverter::Base64Encode},
    Method{29, "Base64Decode", &TextConverter::Base64Decode},
};

std::span<const Method> methodTable();

// Whether the operation maps simplified/traditional Chinese and the
// dictionaries it needs cannot be loaded: it would hand its text back
// unchanged, which for a user is a failure that looks like success.
bool lacksItsDictionaries(const Method& method);

// Whether the operation takes an argument beside its operand: an integer, or
// the name of a character set.
inline bool takesArgument(const Method& method) {
    return std::holds_alternative<Sig::IntToText>(method.pointer) ||
           std::holds_alternative<Sig::BytesAndTextToText>(method.pointer);
}
const Method* findMethod(std::string_view name);

// The length of the first piece `pieces` lets `text` be cut into, as near
// `wanted` bytes as it allows; all of `text` when it allows no cut.
std::size_t firstPieceLength(Pieces pieces, std::string_view text, std::size_t wanted);

// Where `operand` holds a zero byte (`ends` AtZeroByte) or zero unit
// (AtZeroUnit) that ends it with more than zeros after it: what follows is
// never read. nullopt when nothing is cut off; zeros at the end only end
// the operand where its content ends.
std::optional<std::size_t> zeroCuttingOff(Ends ends, std::string_view operand);

// The operands of one call, handed over when the operation asks for them and
// in the order it takes them: a caller reads or makes only what is taken.
class Operands {
public:
    virtual ~Operands() = default;
    // The text operand; an operation that writes it back writes into it.
    virtual Text& text() = 0;
    // The byte operand; `growsInPlace` when the operation may lengthen it
    // where it stands, so room after it saves a copy.
    virtual Bytes& bytes(bool growsInPlace) = 0;
    // The integer operand.
    virtual std::int32_t number() = 0;
    // The name of the character set DecodeWithCharset reads its bytes in;
    // asked for before the bytes.
    virtual Text charsetName() = 0;
};

// What a call gave: nothing (Destroy, Copy), a text, bytes or an integer.
using MethodResult = std::variant<std::monostate, Text, Bytes, std::int32_t>;

// Calls `method` on `converter` with the operands it takes from `operands`.
// Destroy runs on a copy: `converter` itself stays usable.
MethodResult callMethod(const TextConverter& converter, const Method& method, Operands& operands);

} // namespace textconv
