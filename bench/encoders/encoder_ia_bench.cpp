// List Encode and Decode of the length-prefixed encoder, and the floor that Decode is measured
// against: building the same list through the data model's public calls alone.
#include <benchmark/benchmark.h>

#include <zuattach/encoder_ia.h>

#include "support/list_content.h"

#include <string>
#include <vector>

namespace {

using zuattach::test::EncoderIAWithoutLookup;
using zuattach::test::Fill;
using zuattach::test::ListContent;
using zuattach::test::MakeContent;
using zuattach::test::Report;

// Encodes twice. The first call has a size of 0 and a one-byte probe and serves to learn the
// length needed, which is taken from size; the second writes into a buffer of just that length.
// The returned string ends at the first null byte.
std::string EncodeContent(const ListContent& content) {
    CZuAttachmentInfoList list;
    Fill(list, content);
    EncoderIAWithoutLookup encoder;
    ZuULong size = 0;
    char probe[1];
    encoder.Encode(&list, &size, probe);
    std::vector<char> buffer(size);
    encoder.Encode(&list, &size, buffer.data());
    return buffer.data();
}

void BM_IAListEncode(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    CZuAttachmentInfoList list;
    Fill(list, content);
    const std::string encoded = EncodeContent(content);
    // Larger than the text by 16 bytes and 2 per record: 50 records give 116 spare bytes. It is
    // allocated once, outside the timed loop.
    std::vector<char> buffer(encoded.size() + 16 + 2 * content.records.size());
    EncoderIAWithoutLookup encoder;
    for (auto _ : state) {
        // Encode may overwrite size, so each round states the full capacity again.
        ZuULong size = static_cast<ZuULong>(buffer.size());
        benchmark::DoNotOptimize(encoder.Encode(&list, &size, buffer.data()));
    }
    Report(state, encoded.size(), content.records.size());
}

void BM_IAListDecode(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    const std::string encoded = EncodeContent(content);
    EncoderIAWithoutLookup encoder;
    for (auto _ : state) {
        // A new list each round, so that records do not pile up from round to round; constructing
        // and destroying it is timed here as in the floor.
        CZuAttachmentInfoList list;
        ZuULong size = 1;
        benchmark::DoNotOptimize(encoder.Decode(&size, encoded.c_str(), &list));
    }
    Report(state, encoded.size(), content.records.size());
}

// The floor: the same list built with a record per entry, AddTag per tag and AddAttachment.
void BM_IAListDecodeFloor(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    // Needed only for its length, so that the floor reports the same byte count per round as the
    // Decode.
    const std::string encoded = EncodeContent(content);
    for (auto _ : state) {
        CZuAttachmentInfoList list;
        Fill(list, content);
        benchmark::DoNotOptimize(list);
    }
    Report(state, encoded.size(), content.records.size());
}

BENCHMARK(BM_IAListEncode)->Arg(1)->Arg(50)->Arg(999);
BENCHMARK(BM_IAListDecode)->Arg(1)->Arg(50)->Arg(999);
BENCHMARK(BM_IAListDecodeFloor)->Arg(1)->Arg(50)->Arg(999);

}  // namespace

BENCHMARK_MAIN();
