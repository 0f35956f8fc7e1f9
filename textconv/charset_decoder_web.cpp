// Named character sets in the browser (charset_decoder.h): the page's own
// TextDecoder, by its labels (the Encoding Standard's). UTF-16 and UTF-32 go
// by the loops of utf_unit_decoding.h, which read them as ICU does; the
// Encoding Standard has no UTF-32, and its UTF-16 decoder drops a byte order
// mark that ICU keeps.
#include "textconv/charset_decoder.h"

#include "textconv/utf_unit_decoding.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace textconv::codepage {
namespace {

// Decodes n bytes at `bytes` with the browser's decoder for `label`: writes
// the UTF-16 units to memory from malloc, its address to *units, and gives
// their count; -1 when the browser knows no such label (or a label that only
// stands for its "replacement" decoder), -2 when memory runs out.
// clang-format off
EM_JS(int, browserDecode, (const char* label, const char* bytes, size_t n, char16_t** units), {
    let decoder;
    try {
        decoder = new TextDecoder(UTF8ToString(label), {ignoreBOM: true});
    } catch (e) {
        return -1;
    }
    const text = decoder.decode(HEAPU8.subarray(bytes, bytes + n));
    const at = _malloc(text.length * 2 + 2);
    if (!at) return -2;
    for (let i = 0; i < text.length; ++i) HEAPU16[(at >> 1) + i] = text.charCodeAt(i);
    HEAPU32[units >> 2] = at;
    return text.length;
});
// clang-format on

struct FreeUnits {
    void operator()(char16_t* p) const { std::free(p); }
};

} // namespace

std::optional<NamedCharset> decodeNamedCharset(std::string_view bytes, std::string_view charsetName) {
    if (!isPlainCharsetName(charsetName)) return std::nullopt;
    if (const BuiltInCharset builtIn = builtInCharset(charsetName); builtIn != BuiltInCharset::None)
        return NamedCharset{builtIn, {}};
    // Windows' names for UTF-16 and UTF-32 ("unicode", "unicodeFFFE", ...)
    // read as on the desktop, by the loops, whatever labels this browser knows.
    const std::string_view windows = windowsCharsetIcuName(charsetName);
    const std::string loose = looseCharsetName(windows.empty() ? charsetName : windows);
    if (loose == "utf16" || loose == "utf16le") return NamedCharset{BuiltInCharset::None, decodeUtf16(bytes, false)};
    if (loose == "utf16be") return NamedCharset{BuiltInCharset::None, decodeUtf16(bytes, true)};
    if (loose == "utf32" || loose == "utf32le") return NamedCharset{BuiltInCharset::None, decodeUtf32(bytes, false)};
    if (loose == "utf32be") return NamedCharset{BuiltInCharset::None, decodeUtf32(bytes, true)};

    const std::string label(charsetName);
    char16_t* raw = nullptr;
    const int n = browserDecode(label.c_str(), bytes.data(), bytes.size(), &raw);
    if (n < 0) return std::nullopt;
    const std::unique_ptr<char16_t, FreeUnits> units(raw);
    return NamedCharset{BuiltInCharset::None, std::u16string(units.get(), static_cast<std::size_t>(n))};
}

} // namespace textconv::codepage
