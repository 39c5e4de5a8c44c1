// QueryMIMEInfo once Mimes.ini beside the library has been found: each call reads the shipped
// table (about 4000 lines) through the profile reader.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <zuattach/encoder_mime.h>

namespace {

void Lookup(benchmark::State& state, ZuULong kind, const char* key) {
    CZuEncoderMIME encoder;
    unsigned char buffer[300];
    ZuULong needed = 0;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key);
    if (encoder.QueryMIMEInfo(kind, keyBytes, buffer, sizeof buffer, &needed) != S_OK) {
        state.SkipWithError("Mimes.ini beside the library does not answer");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            encoder.QueryMIMEInfo(kind, keyBytes, buffer, sizeof buffer, &needed));
        benchmark::ClobberMemory();
    }
}

// An extension near the start of its section, one near the end, and a type in the second
// section, which is read after the whole first one.
void BM_QueryMIMEInfo_ExtensionEarly(benchmark::State& state) {
    Lookup(state, 2, "a2l");
}
void BM_QueryMIMEInfo_ExtensionLate(benchmark::State& state) {
    Lookup(state, 2, ".jpg");
}
void BM_QueryMIMEInfo_Type(benchmark::State& state) {
    Lookup(state, 1, "text/plain");
}

BENCHMARK(BM_QueryMIMEInfo_ExtensionEarly);
BENCHMARK(BM_QueryMIMEInfo_ExtensionLate);
BENCHMARK(BM_QueryMIMEInfo_Type);

}  // namespace

BENCHMARK_MAIN();
