// Base64 on arbitrary bytes: the decoder's cleaning and group rules must stay
// inside the text, and encoding then decoding must give the data back.
#include "textconv/text_converter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const textconv::TextConverter conv;

    // Any text: what it decodes to is bounded by its cleaned length, and the
    // cleaning only ever removes bytes.
    textconv::Text text(input);
    const std::size_t before = text.size();
    const textconv::Bytes decoded = conv.Base64Decode(text);
    if (text.size() > before || decoded.size() > (text.size() + 3) / 4 * 3) std::abort();
    if (text.view().find(' ') != std::string_view::npos) std::abort();

    // Any bytes: the round trip gives them back, the argument padded with zeros.
    textconv::Bytes bytes(input);
    textconv::Text encoded = conv.Base64Encode(bytes);
    if (bytes.size() != (size + 2) / 3 * 3 || bytes.view().substr(0, size) != input) std::abort();
    if (bytes.view().find_first_not_of('\0', size) != std::string_view::npos) std::abort();
    if (conv.Base64Decode(encoded) != textconv::Bytes(input)) std::abort();
    return 0;
}
