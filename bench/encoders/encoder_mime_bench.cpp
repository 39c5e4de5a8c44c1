// List Encode, Decode and ValidateAttachmentList of the MIME encoder for 1 to 100,000 records,
// and the floor they are measured against: building the same list through the data model's
// public calls alone. The Decode should grow as the floor does.
// Bytes per second count the MIME text in every case, so the figures compare directly.
#include <benchmark/benchmark.h>

#include <zuattach/encoder_mime.h>

#include "support/list_content.h"

#include <string>
#include <vector>

namespace {

using zuattach::test::Fill;
using zuattach::test::ListContent;
using zuattach::test::MakeContent;

// Encodes in one call into a buffer sized by estimate, 512 bytes per record plus 4096 for the
// rest: 1 record gets 4,608 bytes, 100,000 get 51,204,096. If Encode does not return S_OK the
// result is an empty string, and its size of 0 is what the callers then use as text length.
std::string EncodeContent(const ListContent& content) {
    CZuAttachmentInfoList list;
    Fill(list, content);
    CZuEncoderMIME encoder;
    std::vector<char> buffer(content.records.size() * 512 + 4096);
    ZuULong size = static_cast<ZuULong>(buffer.size());
    if (encoder.Encode(&list, &size, buffer.data()) != S_OK) {
        return std::string();
    }
    return buffer.data();
}

void BM_DataModelFloor(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    // Runs before the loop, so the encoding is not part of the floor's time.
    const size_t length = EncodeContent(content).size();
    for (auto _ : state) {
        CZuAttachmentInfoList list;
        Fill(list, content);
        benchmark::DoNotOptimize(list);
    }
    zuattach::test::Report(state, length, static_cast<std::size_t>(state.range(0)));
}

void BM_MimeListEncode(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    CZuAttachmentInfoList list;
    Fill(list, content);
    CZuEncoderMIME encoder;
    const size_t length = EncodeContent(content).size();
    // Room for the text and one byte for its terminator. The length fits because EncodeContent
    // fills its own list from the same content.
    std::vector<char> buffer(length + 1);
    for (auto _ : state) {
        // Encode can change size through the pointer; without a fresh value a later round could be
        // offered less room than the buffer has.
        ZuULong size = static_cast<ZuULong>(buffer.size());
        if (encoder.Encode(&list, &size, buffer.data()) != S_OK) {
            state.SkipWithError("Encode failed");
            // SkipWithError does not end a range-based loop, hence the break.
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    zuattach::test::Report(state, length, static_cast<std::size_t>(state.range(0)));
}

void BM_MimeListDecode(benchmark::State& state) {
    // Only the text outlives this line; the content it was made from is gone before timing begins.
    const std::string text = EncodeContent(MakeContent(static_cast<int>(state.range(0))));
    CZuEncoderMIME encoder;
    for (auto _ : state) {
        // Starts empty each round; its destruction at the end of the body is timed too, as in
        // BM_DataModelFloor.
        CZuAttachmentInfoList list;
        ZuULong size = 1;
        if (encoder.Decode(&size, text.c_str(), &list) != S_OK) {
            state.SkipWithError("Decode failed");
            break;
        }
        benchmark::DoNotOptimize(list);
    }
    zuattach::test::Report(state, text.size(), static_cast<std::size_t>(state.range(0)));
}

void BM_ValidateAttachmentList(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    CZuAttachmentInfoList list;
    Fill(list, content);
    CZuEncoderMIME encoder;
    for (auto _ : state) {
        if (encoder.ValidateAttachmentList(&list) != S_OK) {
            state.SkipWithError("ValidateAttachmentList failed");
            break;
        }
    }
    // No text is produced here, so records are counted instead of bytes: 1,000 rounds over 999
    // records are 999,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}

BENCHMARK(BM_DataModelFloor)->Arg(1)->Arg(50)->Arg(999)->Arg(10000)->Arg(100000);
BENCHMARK(BM_MimeListEncode)->Arg(1)->Arg(50)->Arg(999)->Arg(10000)->Arg(100000);
BENCHMARK(BM_MimeListDecode)->Arg(1)->Arg(50)->Arg(999)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ValidateAttachmentList)->Arg(999)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
