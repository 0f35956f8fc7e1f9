// Generating a snippet must cost next to nothing next to a click, and a
// batch's line next to nothing next to writing it out.
#include "snippets/snippet_generator.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MakeWebCode(benchmark::State& state) {
    const snippets::SnippetGenerator generator("amos1.taobao.com");
    for (auto _ : state) benchmark::DoNotOptimize(generator.MakeWebCode("我们的小店", "点击这里给我发消息", true));
}
BENCHMARK(BM_MakeWebCode);

// A snippet of a huge pasted account is linear in its length.
void BM_MakeWebCodeOfALongAccount(benchmark::State& state) {
    const snippets::SnippetGenerator generator("amos1.taobao.com");
    std::string account;
    while (account.size() < static_cast<std::size_t>(state.range(0))) account += "店铺名:客服1 😀";
    for (auto _ : state) benchmark::DoNotOptimize(generator.MakeWebCode(account, "提示", true));
    state.SetComplexityN(static_cast<std::int64_t>(account.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * account.size()));
}
BENCHMARK(BM_MakeWebCodeOfALongAccount)->RangeMultiplier(8)->Range(1 << 10, 1 << 22)->Complexity(benchmark::oN);

} // namespace
