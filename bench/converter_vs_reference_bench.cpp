// Each code page operation beside ICU's ucnv_convert of the same bytes, and
// Base64 beside OpenSSL's EVP_EncodeBlock/EVP_DecodeBlock, on 1 MiB inputs;
// memcpy of the input is the floor. Names: Vs/<operation>/<ours|icu|openssl>
// and Vs/memcpy. bench/run pairs them up into the table.
#include "textconv/text_converter.h"
#include "textconv/utf8_text.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unicode/ucnv.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using textconv::Bytes;
using textconv::Text;

constexpr std::size_t kSize = 1 << 20;

// Mixed Chinese and ASCII, as a shop's page or a forum post would be.
std::string mixedUtf8(std::size_t size) {
    // The fixed seed gives the same text in every run, so figures from different runs can be
    // compared.
    std::mt19937 random(936);
    const char* words[] = {"the ", "Zembrolt ", "shop ", "2024 ", "badge ", "online ", "price: ", "USD ",
                           "http://example.com/a?b=c ", "\n"};
    std::string out;
    while (out.size() < size) {
        // 55 rounds in 100 add a run of 1 to 12 Chinese characters, the others one of the ten
        // words. The last piece is kept whole, so the text can pass `size` by up to 35 bytes.
        if (random() % 100 < 55) {
            for (int n = 1 + static_cast<int>(random() % 12); n > 0; --n) {
                // U+4E00 to U+9FA5, both ends included: 20902 characters, all of which GBK can
                // hold.
                const char32_t c = 0x4E00 + random() % (0x9FA5 - 0x4E00 + 1);
                // Every character in this range takes three bytes in UTF-8; U+4E00 becomes E4 B8
                // 80.
                out += static_cast<char>(0xE0 | c >> 12);
                out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        } else {
            out += words[random() % std::size(words)];
        }
    }
    return out;
}

struct Inputs {
    Text gbk;
    Bytes utf8, utf16, random;
    Text base64;

    Inputs() {
        const textconv::TextConverter conv;
        // GBK needs two bytes where UTF-8 needs three for a Chinese character, and one for ASCII
        // in both. Half as much again therefore leaves at least kSize bytes of GBK, even if the
        // text were all Chinese.
        std::string text = mixedUtf8(kSize * 3 / 2);
        gbk = textconv::textFromUtf8(text);
        gbk = Text(gbk.view().substr(0, kSize - 8)); // may end inside a character: harmless here
        utf8 = Bytes(text.substr(0, kSize));
        const Bytes u16 = conv.Utf8ToUtf16(Bytes(mixedUtf8(kSize)));
        // Chinese shrinks from three bytes to two and ASCII grows from one to two, so the result
        // can fall short of kSize; substr then takes what there is. An even cut keeps the 16-bit
        // units whole.
        utf16 = Bytes(u16.view().substr(0, kSize));
        // 1048575 bytes, a multiple of 3, so the Base64 form is 1398100 characters with no
        // padding.
        std::string bytes(kSize / 3 * 3, '\0');
        std::mt19937 random(64);
        for (char& b : bytes) b = static_cast<char>(random());
        // The local generator hides the member of the same name, hence this->.
        this->random = Bytes(bytes);
        Bytes copy = this->random;
        base64 = conv.Base64Encode(copy);
    }
};

// Built on the first call. The benchmarks first call it before their timed loop starts, so making
// the inputs is not measured.
const Inputs& inputs() {
    static const Inputs in;
    return in;
}

void record(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["input"] = static_cast<double>(bytes);
}

// ICU converts `in` from one named charset to another into a buffer large enough.
void icuConvert(benchmark::State& state, const char* to, const char* from, std::string_view in) {
    // Room for the growth of any pair used here: ASCII doubles on the way to UTF-16.
    std::vector<char> out(in.size() * 4 + 16);
    for (auto _ : state) {
        // Must be reset each round, because ICU functions return at once when handed a failure
        // code.
        UErrorCode status = U_ZERO_ERROR;
        // Not const: benchmark 1.9 deprecates DoNotOptimize on a const value.
        int32_t n = ucnv_convert(to, from, out.data(), static_cast<int32_t>(out.size()), in.data(),
                                 static_cast<int32_t>(in.size()), &status);
        if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    record(state, in.size());
}

// Each round creates and frees a result, so the time includes its memory, whereas the ICU and
// OpenSSL runs write into one buffer made beforehand.
template <class Op>
void ours(benchmark::State& state, std::size_t size, Op op) {
    for (auto _ : state) {
        auto result = op();
        benchmark::DoNotOptimize(result);
    }
    record(state, size);
}

// The input is a function and not a view, so that registering a pair does not yet build the
// inputs.
struct Pair {
    const char* operation;
    std::function<void(benchmark::State&)> ours;
    const char* icuTo;
    const char* icuFrom;
    std::function<std::string_view()> input;
};

void registerAll() {
    // Static, because the registered functions use it after registerAll has returned; they also
    // need not capture it.
    static const textconv::TextConverter conv;
    const auto gbk = [] { return inputs().gbk.view(); };
    const auto utf8 = [] { return inputs().utf8.view(); };
    const auto utf16 = [] { return inputs().utf16.view(); };
    const auto textOp = [](Bytes (textconv::TextConverter::*f)(const Text&) const) {
        return [f](benchmark::State& s) { ours(s, inputs().gbk.size(), [&] { return (conv.*f)(inputs().gbk); }); };
    };
    // `auto` accepts the members whatever type they return. The inner lambda keeps its own copy of
    // f, as it runs long after this call.
    const auto utf8Op = [](auto f) {
        return [f](benchmark::State& s) { ours(s, inputs().utf8.size(), [&] { return (conv.*f)(inputs().utf8); }); };
    };
    const auto utf16Op = [](auto f) {
        return [f](benchmark::State& s) { ours(s, inputs().utf16.size(), [&] { return (conv.*f)(inputs().utf16); }); };
    };
    const auto charset = [](const char* name) {
        return [name](benchmark::State& s) {
            // Only the name "gbk" picks the GBK bytes; any other gets the UTF-8 ones. Both copies
            // are made outside the timed loop.
            const Bytes data = std::string_view(name) == "gbk" ? Bytes(inputs().gbk.view()) : inputs().utf8;
            const Text charsetName(name);
            ours(s, data.size(), [&] { return conv.DecodeWithCharset(data, charsetName); });
        };
    };
    // The target charset stands before the source, in the order ucnv_convert takes them. UTF-16LE
    // fixes the byte order, where plain UTF-16 would make ICU write a byte order mark as well.
    const std::vector<Pair> pairs{
        {"TextToUtf8", textOp(&textconv::TextConverter::TextToUtf8), "UTF-8", "windows-936-2000", gbk},
        {"AnsiToUtf8", textOp(&textconv::TextConverter::AnsiToUtf8), "UTF-8", "windows-936-2000", gbk},
        {"GbkToUtf16", textOp(&textconv::TextConverter::GbkToUtf16), "UTF-16LE", "windows-936-2000", gbk},
        {"GbkToUnicode", textOp(&textconv::TextConverter::GbkToUnicode), "UTF-16LE", "windows-936-2000", gbk},
        {"AnsiToUtf16", textOp(&textconv::TextConverter::AnsiToUtf16), "UTF-16LE", "windows-936-2000", gbk},
        {"TextToUtf16", textOp(&textconv::TextConverter::TextToUtf16), "UTF-16LE", "windows-936-2000", gbk},
        {"Utf8ToGbk", utf8Op(&textconv::TextConverter::Utf8ToGbk), "windows-936-2000", "UTF-8", utf8},
        {"Utf8ToText", utf8Op(&textconv::TextConverter::Utf8ToText), "windows-936-2000", "UTF-8", utf8},
        {"Utf8ToUtf16", utf8Op(&textconv::TextConverter::Utf8ToUtf16), "UTF-16LE", "UTF-8", utf8},
        {"Utf16ToUtf8", utf16Op(&textconv::TextConverter::Utf16ToUtf8), "UTF-8", "UTF-16LE", utf16},
        {"Utf16ToGbk", utf16Op(&textconv::TextConverter::Utf16ToGbk), "windows-936-2000", "UTF-16LE", utf16},
        {"DecodeWithCharset gbk", charset("gbk"), "windows-936-2000", "gbk", gbk},
        {"DecodeWithCharset utf-8", charset("utf-8"), "windows-936-2000", "UTF-8", utf8},
    };
    for (const Pair& p : pairs) {
        benchmark::RegisterBenchmark((std::string("Vs/") + p.operation + "/ours").c_str(), p.ours)
            ->Unit(benchmark::kMicrosecond);
        // Captures p by value: `pairs` is gone by the time the benchmarks run.
        benchmark::RegisterBenchmark((std::string("Vs/") + p.operation + "/icu").c_str(),
                                     [p](benchmark::State& s) { icuConvert(s, p.icuTo, p.icuFrom, p.input()); })
            ->Unit(benchmark::kMicrosecond);
    }

    benchmark::RegisterBenchmark("Vs/Base64Encode/ours", [](benchmark::State& s) {
        Bytes data = inputs().random; // a multiple of 3 long: encoding leaves it as it is
        ours(s, data.size(), [&] { return conv.Base64Encode(data); });
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Vs/Base64Encode/openssl", [](benchmark::State& s) {
        const std::string_view in = inputs().random.view();
        // Four characters for every three bytes, and one more for the null that EVP_EncodeBlock
        // appends.
        std::vector<unsigned char> out(in.size() / 3 * 4 + 1);
        for (auto _ : s) {
            benchmark::DoNotOptimize(EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(in.data()),
                                                     static_cast<int>(in.size())));
            benchmark::ClobberMemory();
        }
        record(s, in.size());
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Vs/Base64Decode/ours", [](benchmark::State& s) {
        Text text = inputs().base64; // clean Base64: decoding leaves it as it is
        ours(s, text.size(), [&] { return conv.Base64Decode(text); });
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Vs/Base64Decode/openssl", [](benchmark::State& s) {
        const std::string_view in = inputs().base64.view();
        // EVP_DecodeBlock writes three bytes for every four characters: 1398100 characters give
        // 1048575 bytes, with three to spare.
        std::vector<unsigned char> out(in.size() / 4 * 3 + 3);
        for (auto _ : s) {
            benchmark::DoNotOptimize(EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(in.data()),
                                                     static_cast<int>(in.size())));
            benchmark::ClobberMemory();
        }
        record(s, in.size());
    })->Unit(benchmark::kMicrosecond);
    // Copies the GBK text, the input of most of the pairs, into a buffer that is reused.
    benchmark::RegisterBenchmark("Vs/memcpy", [](benchmark::State& s) {
        const std::string_view in = inputs().gbk.view();
        std::vector<char> out(in.size());
        for (auto _ : s) {
            std::memcpy(out.data(), in.data(), in.size());
            benchmark::ClobberMemory();
        }
        record(s, in.size());
    })->Unit(benchmark::kMicrosecond);
}

// Initializing this constant registers everything before main runs; the comma expression only
// supplies a value to store.
const bool registered = (registerAll(), true);

} // namespace
