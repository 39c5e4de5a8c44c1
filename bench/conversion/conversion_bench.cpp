// TagsToMime and MimeToTags for 1 to 10,000 attachment entries, and the floor they are
// measured against: building the same list (ids and display names) through the data model's
// public calls alone. Bytes per second count the MIME text in every case.
#include <benchmark/benchmark.h>

#include <zuattach/conversion.h>
#include <zuattach/tag_string.h>

#include <string>
#include <utility>
#include <vector>

#include "support/list_content.h"

namespace {

struct Entry {
    std::string id;
    std::string name;
};

// The running number goes into both id and name, so no two entries share either: entry 7 gets an
// id that begins with "<part7." and the name "Quarterly report 7.pdf". A count of 0 gives an empty
// vector.
std::vector<Entry> MakeEntries(int count) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        entries.push_back(
            {"<part" + n + ".20240105@mail.example.org>", "Quarterly report " + n + ".pdf"});
    }
    return entries;
}

// Appends to the list it is given, so callers pass a new one. The record is local to the loop
// body, which keeps the tags of one entry out of the next.
void BuildList(const std::vector<Entry>& entries, CZuAttachmentInfoList& list) {
    list.SetReferenceID_Native("<20240105.1234@mail.example.org>");
    for (const Entry& entry : entries) {
        CZuAttachmentInfo record;
        record.SetAttachmentID(entry.id.c_str());
        record.SetDisplayName(entry.name.c_str());
        list.AddAttachment(record, nullptr);
    }
}

std::string TagStringOf(const std::vector<Entry>& entries) {
    CZuAttachmentInfoList list;
    BuildList(entries, list);
    // Room for 128 bytes per entry plus 256 for the rest: 50 entries get 6,656 bytes. With a
    // four-digit number, id and name take 36 + 25 = 61 of an entry's 128, which leaves 67 for tag
    // names and separators. The zeros make buffer.data() a terminated string even if nothing is
    // written.
    std::vector<char> buffer(entries.size() * 128 + 256, '\0');
    ZuULong size = static_cast<ZuULong>(buffer.size());
    CreateTagStringFromList(&list, &size, buffer.data());
    return buffer.data();
}

std::string MimeOf(const std::string& tagString) {
    std::vector<char> buffer(tagString.size() * 4 + 4096);
    // TagsToMime needs writable text and changes it, so the constant argument is copied first.
    std::string tags = tagString;
    if (TagsToMime(buffer.data(), static_cast<ZuULong>(buffer.size()), &tags[0]) != S_OK) {
        return std::string();
    }
    return buffer.data();
}

void BM_DataModelFloor(benchmark::State& state) {
    const std::vector<Entry> entries = MakeEntries(static_cast<int>(state.range(0)));
    // Converted once, before the timing starts; only the length is kept, as the byte count for a
    // floor that writes no text itself.
    const size_t length = MimeOf(TagStringOf(entries)).size();
    for (auto _ : state) {
        CZuAttachmentInfoList list;
        BuildList(entries, list);
        benchmark::DoNotOptimize(list);
    }
    zuattach::test::Report(state, length, static_cast<std::size_t>(state.range(0)));
}

void BM_TagsToMime(benchmark::State& state) {
    const std::string tagString = TagStringOf(MakeEntries(static_cast<int>(state.range(0))));
    const size_t length = MimeOf(tagString).size();
    std::vector<char> mime(length + 1);
    std::string tags;
    for (auto _ : state) {
        // The call cuts the block out of its input, so each round gets a fresh copy.
        tags = tagString;
        if (TagsToMime(mime.data(), static_cast<ZuULong>(mime.size()), &tags[0]) != S_OK) {
            // SkipWithError only marks the run as failed; the loop has to be left with break.
            state.SkipWithError("TagsToMime failed");
            break;
        }
        benchmark::DoNotOptimize(mime.data());
    }
    zuattach::test::Report(state, length, static_cast<std::size_t>(state.range(0)));
}

void BM_MimeToTags(benchmark::State& state) {
    const std::string tagString = TagStringOf(MakeEntries(static_cast<int>(state.range(0))));
    std::string mime = MimeOf(tagString);
    std::vector<char> tags(tagString.size() + 2);
    for (auto _ : state) {
        // Set anew each round because the call gets a pointer to it and may store another value
        // there.
        ZuULong size = static_cast<ZuULong>(tags.size());
        if (MimeToTags(&mime[0], &size, tags.data()) != S_OK) {
            state.SkipWithError("MimeToTags failed");
            break;
        }
        benchmark::DoNotOptimize(tags.data());
    }
    zuattach::test::Report(state, mime.size(), static_cast<std::size_t>(state.range(0)));
}

BENCHMARK(BM_DataModelFloor)->Arg(1)->Arg(50)->Arg(999)->Arg(10000);
BENCHMARK(BM_TagsToMime)->Arg(1)->Arg(50)->Arg(999)->Arg(10000);
BENCHMARK(BM_MimeToTags)->Arg(1)->Arg(50)->Arg(999)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
