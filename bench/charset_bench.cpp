// Charset conversions and percent codecs on texts of a typical length (an
// account name, a line of Chinese) and on a longer paragraph.
#include "textconv/text_converter.h"
#include "textconv/utf8_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using textconv::Bytes;
using textconv::Text;

// 25 Chinese characters and marks of three bytes each and 14 ASCII characters: 89 bytes in UTF-8.
const std::string kLine = "中华人民共和国成立于一九四九年，后来经济发展很快。Zembrolt 2024!";

std::string repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// The argument is the number of copies of kLine: 1 stands for a short text, 32 for a paragraph of
// 2848 UTF-8 bytes.
void BM_SimplifiedToTraditional(benchmark::State& state) {
    textconv::TextConverter conv;
    const Text text = textconv::textFromUtf8(repeated(kLine, static_cast<int>(state.range(0))));
    conv.SimplifiedToTraditional(Text("x")); // the dictionaries load once, outside the loop
    for (auto _ : state) benchmark::DoNotOptimize(conv.SimplifiedToTraditional(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimplifiedToTraditional)->Arg(1)->Arg(32);

// Argument 0 converts ordinary Chinese, 1 letters with separate combining marks. The UTF-16 input
// is made before the loop, so only the step to GBK is timed.
void BM_Utf16ToGbk(benchmark::State& state) {
    textconv::TextConverter conv;
    // range(0) == 1: decomposed pinyin, every vowel followed by its tone mark
    const std::string line = state.range(0) ? "zho\xCC\x8Cngguo\xCC\x81 " : kLine;
    const Bytes utf16 = conv.Utf8ToUtf16(Bytes(repeated(line, 16)));
    for (auto _ : state) benchmark::DoNotOptimize(conv.Utf16ToGbk(utf16));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf16.size()));
}
BENCHMARK(BM_Utf16ToGbk)->Arg(0)->Arg(1);

void BM_DecodeWithCharset(benchmark::State& state) {
    textconv::TextConverter conv;
    const Bytes data(repeated(kLine, 16));
    const Text charset("utf-8");
    for (auto _ : state) benchmark::DoNotOptimize(conv.DecodeWithCharset(data, charset));
    // Throughput counts the UTF-8 bytes read, 16 times 89 or 1424 a round, not the size of the
    // result.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_DecodeWithCharset);

// One round makes three conversions: UrlEncode, UrlDecode of its result, and UrlDecodeUtf8 of a
// text encoded beforehand. The byte count takes the plain text once, so the rate is for the whole
// round and not for a single codec.
void BM_UrlEncodeDecode(benchmark::State& state) {
    textconv::TextConverter conv;
    const Text text = textconv::textFromUtf8(repeated(kLine, 16));
    const Text encoded = conv.UrlEncodeUtf8(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(conv.UrlDecode(conv.UrlEncode(text)));
        benchmark::DoNotOptimize(conv.UrlDecodeUtf8(encoded));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_UrlEncodeDecode);

} // namespace
