// Link detection on texts from the size of the consent text up to a megabyte, including the
// texts on which a backtracking engine retries from every start.
#include <benchmark/benchmark.h>

#include <string>

#include "app/LinkHelper.h"

namespace {

using namespace ac;

std::string Repeat(const std::string& piece, size_t size) {
    std::string text;
    while (text.size() < size)
        text += piece;
    return text;
}

void BM_CheckLinksProse(benchmark::State& state) {
    const std::string text =
        Repeat("Read the policy at https://example.com/antcolony/privacy today. ",
               static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LinkHelper::CheckLinks(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CheckLinksProse)->Arg(256)->Arg(64 << 10)->Arg(1 << 20);

void BM_CheckLinksSchemesWithoutTail(benchmark::State& state) {
    const std::string text = Repeat("http://", static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LinkHelper::CheckLinks(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CheckLinksSchemesWithoutTail)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
