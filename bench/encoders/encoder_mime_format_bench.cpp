// MIME FormatForTIF and TruncateAttachmentListText on lists of 50 to 100,000 records, and the
// list Encode of the same lists to measure them against. From 10,000 to 100,000 records each
// time should grow about tenfold (N log N), not a hundredfold; truncating all 999 records of a
// list should take at most three times its Encode.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <zuattach/encoder_mime.h>

namespace {

// A list of `count` records, as the engine keeps them: id, description, size, type, date, local
// name and a content hash; every tenth record is marked as changed. With `descriptions` above
// 0, the descriptions repeat with that period (each with its own hash), the exchange steps'
// hardest case.
CZuAttachmentInfoList MakeList(int count, int descriptions = 0) {
    CZuAttachmentInfoList list;
    list.SetReferenceID_Native("<message-1@example.org>");
    list.AddTag("X-ZU-Content-Hash", "0123456789abcdef0123456789abcdef");
    for (int i = 0; i < count; ++i) {
        CZuAttachmentInfo record;
        // Descriptions in falling order, the exchange sort's longest path.
        const std::string number = std::to_string(100000 - i);
        record.SetAttachmentID(("<part" + number + "@example.org>").c_str());
        const std::string shown =
            descriptions > 0 ? std::to_string(descriptions - i % descriptions) : number;
        record.SetDisplayName(("attachment " + shown + ".pdf").c_str());
        record.SetSize(12345 + i);
        record.SetType("application/pdf");
        record.SetDateTime(1700000000u + static_cast<ZuULong>(i));
        record.SetLocalName(("C:\\mail\\att\\" + number + ".pdf").c_str());
        record.AddTag("CONTENTHASH", ("9f86d081884c7d659a2feaa0c55ad015" + number).c_str());
        if (i % 10 == 9) {
            record.AddTag("CONTENTCHANGED", "1");
        }
        list.AddAttachment(record, nullptr);
    }
    return list;
}

// Its text; a list with repeated descriptions fails validation but is written all the same.
std::string MakeListText(int count, int descriptions = 0) {
    CZuAttachmentInfoList list = MakeList(count, descriptions);
    CZuEncoderMIME encoder;
    ZuULong size = 0;
    char probe[1];
    encoder.Encode(&list, &size, probe);
    std::vector<char> text(size);
    encoder.Encode(&list, &size, text.data());
    return std::string(text.data());
}

// `range(1)` is the period of repeated descriptions, 0 for none.
void BM_FormatForTIF(benchmark::State& state) {
    const std::string text =
        MakeListText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CZuEncoderMIME encoder;
    std::vector<char> buffer(text.size());
    for (auto _ : state) {
        ZuULong size = static_cast<ZuULong>(buffer.size());
        ZuLong result = encoder.FormatForTIF(static_cast<ZuULong>(text.size()), text.c_str(), &size,
                                             buffer.data());
        if (result != S_OK) {
            state.SkipWithError("FormatForTIF failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// `range(1)` is the share of the text's length, in percent, that the limit allows: 99 drops
// one record or so, 50 half of them, 1 every record and leaves the header.
void BM_TruncateAttachmentListText(benchmark::State& state) {
    const std::string text = MakeListText(static_cast<int>(state.range(0)));
    const ZuULong limit = static_cast<ZuULong>(text.size() * state.range(1) / 100);
    CZuEncoderMIME encoder;
    std::string buffer;
    for (auto _ : state) {
        // Restoring the text is part of each round; it costs one copy of it.
        buffer = text;
        ZuULong size = static_cast<ZuULong>(text.size());
        ZuLong result = encoder.TruncateAttachmentListText(limit, &size, &buffer[0]);
        if (result != S_OK) {
            state.SkipWithError("TruncateAttachmentListText failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The list Encode of the list the other benchmarks read as text.
void BM_ListEncode(benchmark::State& state) {
    CZuAttachmentInfoList list = MakeList(static_cast<int>(state.range(0)));
    const std::string text = MakeListText(static_cast<int>(state.range(0)));
    CZuEncoderMIME encoder;
    std::vector<char> buffer(text.size() + 1);
    for (auto _ : state) {
        ZuULong size = static_cast<ZuULong>(buffer.size());
        if (encoder.Encode(&list, &size, buffer.data()) != S_OK) {
            state.SkipWithError("Encode failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_FormatForTIF)
    ->ArgsProduct({{50, 999, 10000, 100000}, {0}})
    ->ArgsProduct({{10000, 100000}, {2, 100}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TruncateAttachmentListText)
    ->ArgsProduct({{50, 999}, {99, 50, 1}})
    ->ArgsProduct({{10000, 100000}, {1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListEncode)->Arg(50)->Arg(999)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
