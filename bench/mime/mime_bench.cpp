// List Encode and Decode of the MIME encoder for 1 to 10,000 records, and the floor they are
// measured against: building the same list through the data model's public calls alone.
// Bytes per second count the MIME text in every case, so the figures compare directly.
#include <benchmark/benchmark.h>

#include <zuattach/encoder_mime.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Holds plain strings only, so the content can be made once outside the timing and turned into a
// list as often as needed. Each element of records has the name and value pairs of one record, in
// the order in which they will be added.
struct ListContent {
    Tags listTags;
    std::vector<Tags> records;
};

// The tags of a list of `count` records, as a mail client would fill them.
ListContent MakeContent(int count) {
    ListContent content;
    content.listTags = {{"Message-ID", "<20240105.1234@mail.example.org>"},
                        {"X-ZU-ReferenceID_IMAP4", "INBOX/4711"},
                        {"X-ZU-Content-Hash", "9f86d081884c7d659a2feaa0c55ad015"}};
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // Description, id and local name carry the number and so differ from record to record;
        // type, date and size are the same in all. Record 7 is "Quarterly report 7.pdf" with a
        // local file report7.pdf, so records differ in length only by the digits of their number.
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

// Sets the list's own tags first, then makes one record per entry. It adds to what the list
// already holds, so callers hand it a new one.
void BuildList(const ListContent& content, CZuAttachmentInfoList& list) {
    for (const auto& tag : content.listTags) {
        list.AddTag(tag.first.c_str(), tag.second.c_str());
    }
    for (const Tags& tags : content.records) {
        // Declared inside the loop so that each record starts without the tags of the one before.
        CZuAttachmentInfo record;
        for (const auto& tag : tags) {
            record.AddTag(tag.first.c_str(), tag.second.c_str());
        }
        list.AddAttachment(record, nullptr);
    }
}

std::string EncodeContent(const ListContent& content) {
    CZuAttachmentInfoList list;
    BuildList(content, list);
    CZuEncoderMIME encoder;
    // An estimate, 512 bytes per record plus 4096 for the rest: 50 records get 29,696 bytes.
    std::vector<char> buffer(content.records.size() * 512 + 4096);
    ZuULong size = static_cast<ZuULong>(buffer.size());
    if (encoder.Encode(&list, &size, buffer.data()) != S_OK) {
        return std::string();
    }
    return buffer.data();
}

// To be called after the timing loop, when iterations() is final. textLength is the text of one
// round, and range(0) must be the record count. kIsRate divides the total by the measured time:
// 200 rounds of 999 records in 2 seconds give 199,800 / 2 = 99,900 records/s.
void Count(benchmark::State& state, size_t textLength) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * textLength));
    state.counters["records/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}

void BM_DataModelFloor(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    // The text itself is dropped; its length lets the floor report bytes per second.
    const size_t length = EncodeContent(content).size();
    for (auto _ : state) {
        CZuAttachmentInfoList list;
        BuildList(content, list);
        benchmark::DoNotOptimize(list);
    }
    Count(state, length);
}

void BM_MimeListEncode(benchmark::State& state) {
    const ListContent content = MakeContent(static_cast<int>(state.range(0)));
    CZuAttachmentInfoList list;
    BuildList(content, list);
    CZuEncoderMIME encoder;
    const size_t length = EncodeContent(content).size();
    // One byte more than the text, for the terminator.
    std::vector<char> buffer(length + 1);
    for (auto _ : state) {
        ZuULong size = static_cast<ZuULong>(buffer.size());
        if (encoder.Encode(&list, &size, buffer.data()) != S_OK) {
            state.SkipWithError("Encode failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    Count(state, length);
}

void BM_MimeListDecode(benchmark::State& state) {
    const std::string text = EncodeContent(MakeContent(static_cast<int>(state.range(0))));
    CZuEncoderMIME encoder;
    for (auto _ : state) {
        CZuAttachmentInfoList list;
        // Decode receives a pointer to size and may change it, so each round starts from the same
        // value.
        ZuULong size = 1;
        if (encoder.Decode(&size, text.c_str(), &list) != S_OK) {
            state.SkipWithError("Decode failed");
            break;
        }
        benchmark::DoNotOptimize(list);
    }
    Count(state, text.size());
}

BENCHMARK(BM_DataModelFloor)->Arg(1)->Arg(50)->Arg(999)->Arg(10000);
BENCHMARK(BM_MimeListEncode)->Arg(1)->Arg(50)->Arg(999)->Arg(10000);
BENCHMARK(BM_MimeListDecode)->Arg(1)->Arg(50)->Arg(999)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
