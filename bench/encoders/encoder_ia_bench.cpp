// List Encode and Decode of the length-prefixed encoder, and the floor that Decode is measured
// against: building the same list through the data model's public calls alone.
#include <benchmark/benchmark.h>

#include <zuattach/encoder_ia.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class Encoder : public CZuEncoderIA {
  public:
    ZuLong QueryMIMEInfo(ZuULong, const unsigned char*, unsigned char*, ZuULong,
                         ZuULong*) override {
        return E_NOTIMPL;
    }
};

using Tags = std::vector<std::pair<std::string, std::string>>;

// The tags of a list of `count` records, as a mail client would fill them.
struct ListContent {
    Tags listTags;
    std::vector<Tags> records;
};

ListContent MakeContent(int count) {
    ListContent content;
    content.listTags = {{"Message-ID", "<20240105.1234@mail.example.org>"},
                        {"X-ZU-ReferenceID_IMAP4", "INBOX/4711"},
                        {"X-ZU-Content-Hash", "9f86d081884c7d659a2feaa0c55ad015"}};
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        content.records.push_back(
            {{"Content-Description", "Quarterly report " + n + ".pdf"},
             {"Content-ID", "<part" + n + ".20240105@mail.example.org>"},
             {"Content-Type", "application/pdf"},
             {"X-ZU-Content-Date", "1704456000"},
             {"X-ZU-Content-Size", "1048576"},
             {"X-ZU-Local-Name", "C:\\Mail\\Attachments\\report" + n + ".pdf"}});
    }
    return content;
}

void BuildList(const ListContent& content, CZuAttachmentInfoList& list) {
    for (const auto& [name, value] : content.listTags) {
        list.AddTag(name.c_str(), value.c_str());
    }
    for (const Tags& tags : content.records) {
        CZuAttachmentInfo record;
        for (const auto& [name, value] : tags) {
            record.AddTag(name.c_str(), value.c_str());
        }
        list.AddAttachment(record, nullptr);
    }
}

std::string EncodeContent(const ListContent& content) {
    CZuAttachmentInfoList list;
    BuildList(content, list);
    Encoder encoder;
    ZuULong size = 0;
    char probe[1];
    encoder.Encode(&list, &size, probe);
    std::vector<char> buffer(size);
    encoder.Encode(&list, &size, buffer.data());
    return buffer.data();
}

void Report(benchmark::State& state, std::size_t bytes, std::size_t records) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * records));
}

void BM_IAListEncode(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    CZuAttachmentInfoList list;
    BuildList(content, list);
    const std::string encoded = EncodeContent(content);
    std::vector<char> buffer(encoded.size() + 16 + 2 * content.records.size());
    Encoder encoder;
    for (auto _ : state) {
        ZuULong size = static_cast<ZuULong>(buffer.size());
        benchmark::DoNotOptimize(encoder.Encode(&list, &size, buffer.data()));
    }
    Report(state, encoded.size(), content.records.size());
}

void BM_IAListDecode(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    const std::string encoded = EncodeContent(content);
    Encoder encoder;
    for (auto _ : state) {
        CZuAttachmentInfoList list;
        ZuULong size = 1;
        benchmark::DoNotOptimize(encoder.Decode(&size, encoded.c_str(), &list));
    }
    Report(state, encoded.size(), content.records.size());
}

// The floor: the same list built with a record per entry, AddTag per tag and AddAttachment.
void BM_IAListDecodeFloor(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    const std::string encoded = EncodeContent(content);
    for (auto _ : state) {
        CZuAttachmentInfoList list;
        BuildList(content, list);
        benchmark::DoNotOptimize(list);
    }
    Report(state, encoded.size(), content.records.size());
}

BENCHMARK(BM_IAListEncode)->Arg(1)->Arg(50)->Arg(999);
BENCHMARK(BM_IAListDecode)->Arg(1)->Arg(50)->Arg(999);
BENCHMARK(BM_IAListDecodeFloor)->Arg(1)->Arg(50)->Arg(999);

}  // namespace

BENCHMARK_MAIN();
