// Writing a tag string into a text and reading it back out.
#include <benchmark/benchmark.h>

#include <zuattach/tag_string.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The array's size includes the closing NUL, so copying sizeof kBody bytes always yields a
// terminated text.
const char kBody[] = "Hello,\r\nthe reports are attached.\r\nRegards\r\n";

void FillList(CZuAttachmentInfoList& list, int count) {
    list.SetReferenceID_Native("<20240105.1234@mail.example.org>");
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        CZuAttachmentInfo record;
        record.SetAttachmentID(("<part" + n + ".20240105@mail.example.org>").c_str());
        record.SetDisplayName(("Quarterly report " + n + ".pdf").c_str());
        list.AddAttachment(record, nullptr);
    }
}

// Calls the writer twice. The first call offers room for the body and its NUL alone, and the size
// it leaves behind sets the buffer for the second, which gets a fresh copy of the body. The
// returned string ends at the first NUL, so spare bytes in the buffer don't count in its length.
std::string TextWithTagString(CZuAttachmentInfoList& list) {
    ZuULong size = sizeof kBody;
    std::vector<char> probe(kBody, kBody + sizeof kBody);
    CreateTagStringFromList(&list, &size, probe.data());
    std::vector<char> buffer(size);
    std::memcpy(buffer.data(), kBody, sizeof kBody);
    CreateTagStringFromList(&list, &size, buffer.data());
    return buffer.data();
}

void BM_TagStringWrite(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CZuAttachmentInfoList list;
    FillList(list, count);
    const std::string text = TextWithTagString(list);
    // Room for the finished text, its NUL and one byte more.
    std::vector<char> buffer(text.size() + 2);
    for (auto _ : state) {
        // The previous pass left its tag string in the buffer; copying the body with its NUL ends
        // the text there again.
        std::memcpy(buffer.data(), kBody, sizeof kBody);
        // The call may change the size it is given, so each pass sets it anew.
        ZuULong size = static_cast<ZuULong>(buffer.size());
        benchmark::DoNotOptimize(CreateTagStringFromList(&list, &size, buffer.data()));
    }
    // The rate counts the whole text, the body included.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

// Each pass restores the text first, since reading cuts the block out of it.
void BM_TagStringRead(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CZuAttachmentInfoList source;
    FillList(source, count);
    const std::string text = TextWithTagString(source);
    std::vector<char> buffer(text.size() + 1);
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
        // A new list each pass keeps records from piling up; building and destroying it is part of
        // the measured time.
        CZuAttachmentInfoList list;
        benchmark::DoNotOptimize(CreateListFromTagString(buffer.data(), &list));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

BENCHMARK(BM_TagStringWrite)->Arg(1)->Arg(50)->Arg(999);
BENCHMARK(BM_TagStringRead)->Arg(1)->Arg(50)->Arg(999);

}  // namespace

BENCHMARK_MAIN();
