// ReplaceSubtext must stay linear in the text's length, and generating a
// snippet must cost next to nothing next to a click.
#include "snippets/replace_subtext.h"
#include "snippets/snippet_generator.h"
#include "textconv/utf8_text.h"

#include <benchmark/benchmark.h>

namespace {

using textconv::Text;

void BM_ReplaceSubtext(benchmark::State& state) {
    std::string utf8;
    while (utf8.size() < static_cast<std::size_t>(state.range(0))) utf8 += "ab旺旺号码中文x";
    const Text text = textconv::textFromUtf8(utf8);
    const Text token = textconv::textFromUtf8("旺旺号码");
    const Text replacement("%E6%88%91%E4%BB%AC");
    for (auto _ : state) {
        benchmark::DoNotOptimize(snippets::ReplaceSubtext(text, token, replacement, 1, snippets::kUnlimited,
                                                          snippets::CaseMode::AsciiInsensitive));
    }
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReplaceSubtext)->RangeMultiplier(8)->Range(1 << 10, 1 << 22)->Complexity(benchmark::oN);

void BM_MakeWebCode(benchmark::State& state) {
    Text last;
    snippets::SnippetGenerator generator(last, "amos1.taobao.com");
    const Text account = textconv::textFromUtf8("我们的小店");
    const Text hover = textconv::textFromUtf8("点击这里给我发消息");
    for (auto _ : state) benchmark::DoNotOptimize(generator.MakeWebCode(account, hover, true));
}
BENCHMARK(BM_MakeWebCode);

} // namespace
