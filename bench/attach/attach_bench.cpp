// Speed of the data model: tag access on records, record store operations, list copies, merge,
// and building a list the way the decoders do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zuattach/attachment_info_list.h"

namespace {

// Free tag names as a decoder meets them: header-like, not in sorted order.
std::vector<std::string> FreeNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("X-Custom-Field-" + std::to_string((i * 7919) % 1000));
    }
    return names;
}

// A record with the six predefined tags and `tagCount - 6` free ones.
CZuAttachmentInfo MakeRecord(int index, int tagCount) {
    CZuAttachmentInfo record;
    const std::string n = std::to_string(index);
    record.SetAttachmentID(("<part" + n + ".20261222@mail.example.org>").c_str());
    record.SetDisplayName(("attachment-" + n + ".pdf").c_str());
    record.SetLocalName(("C:\\Temp\\attachment-" + n + ".pdf").c_str());
    record.SetType("application/pdf");
    record.SetSize(48213 + index);
    record.SetDateTime(1766400000u + static_cast<ZuULong>(index));
    for (const std::string& name : FreeNames(tagCount - 6)) {
        record.AddTag(name.c_str(), "free value");
    }
    return record;
}

CZuAttachmentInfoList MakeList(int recordCount) {
    CZuAttachmentInfoList list;
    list.SetReferenceID_Native("<20261222.4711@mail.example.org>");
    for (int i = 0; i < recordCount; ++i) {
        list.AddAttachment(MakeRecord(i, 6), nullptr);
    }
    return list;
}

// Replacing a tag of a record that holds `range(0)` tags.
void BM_AddTagReplace(benchmark::State& state) {
    CZuAttachmentInfo record = MakeRecord(1, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(record.SetDisplayName("replacement.pdf"));
    }
}
BENCHMARK(BM_AddTagReplace)->Arg(6)->Arg(12)->Arg(25)->Arg(50);

// Filling a new record with `range(0)` tags, per tag.
void BM_AddTagFill(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> names = FreeNames(count);
    for (auto _ : state) {
        CZuAttachmentInfo record;
        for (const std::string& name : names) {
            record.AddTag(name.c_str(), "value of moderate length");
        }
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddTagFill)->Arg(6)->Arg(12)->Arg(25)->Arg(50);

void BM_GetTagById(benchmark::State& state) {
    CZuAttachmentInfo record = MakeRecord(1, static_cast<int>(state.range(0)));
    const char* value = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(record.GetDisplayName(&value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GetTagById)->Arg(6)->Arg(12)->Arg(25)->Arg(50);

void BM_GetTagByName(benchmark::State& state) {
    CZuAttachmentInfo record = MakeRecord(1, static_cast<int>(state.range(0)));
    const char* value = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(record.GetTag("X-ZU-Local-Name", &value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GetTagByName)->Arg(6)->Arg(12)->Arg(25)->Arg(50);

void BM_GetSize(benchmark::State& state) {
    CZuAttachmentInfo record = MakeRecord(1, static_cast<int>(state.range(0)));
    ZuLong size = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(record.GetSize(&size));
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_GetSize)->Arg(6)->Arg(50);

// Appending one record to a list of `range(0)` records, per record.
void BM_AddAttachment(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const CZuAttachmentInfo record = MakeRecord(1, 6);
    for (auto _ : state) {
        CZuAttachmentInfoList list;
        for (int i = 0; i < count; ++i) {
            list.AddAttachment(record, nullptr);
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddAttachment)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void BM_GetAttachment(benchmark::State& state) {
    const ZuULong count = static_cast<ZuULong>(state.range(0));
    CZuAttachmentInfoList list = MakeList(static_cast<int>(count));
    ZuULong index = 0;
    CZuAttachmentInfo* record = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.GetAttachment(index, &record));
        benchmark::DoNotOptimize(record);
        index = index + 1 == count ? 0 : index + 1;
    }
}
BENCHMARK(BM_GetAttachment)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ListCopy(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CZuAttachmentInfoList list = MakeList(count);
    for (auto _ : state) {
        CZuAttachmentInfoList copy(list);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ListCopy)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// Two lists of N records, half of the display names shared; the merge works on a fresh copy of
// the first list each time. From 10,000 to 100,000 records the time should grow about tenfold
// (N log N), not a hundredfold.
void BM_Merge(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const CZuAttachmentInfoList mine = MakeList(count);
    CZuAttachmentInfoList other;
    for (int i = 0; i < count; ++i) {
        other.AddAttachment(MakeRecord(i + count / 2, 6), nullptr);
    }
    for (auto _ : state) {
        state.PauseTiming();
        CZuAttachmentInfoList target(mine);
        state.ResumeTiming();
        benchmark::DoNotOptimize(target.Merge(&other, "X-ZU-Server-Content-ID"));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Merge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A hostile pair: every record of both lists has the same display name, so each record of the
// other list pairs with the first one not yet paired, and the second half is appended.
void BM_MergeOneDisplayName(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CZuAttachmentInfoList mine;
    CZuAttachmentInfoList other;
    for (int i = 0; i < count; ++i) {
        CZuAttachmentInfo record = MakeRecord(i, 6);
        record.SetDisplayName("report.pdf");
        mine.AddAttachment(record, nullptr);
        other.AddAttachment(record, nullptr);
        other.AddAttachment(record, nullptr);
    }
    for (auto _ : state) {
        state.PauseTiming();
        CZuAttachmentInfoList target(mine);
        state.ResumeTiming();
        benchmark::DoNotOptimize(target.Merge(&other, "X-ZU-Server-Content-ID"));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MergeOneDisplayName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What a decoder does per record: a new record, six AddTag, AddAttachment; 999 records per list.
void BM_Build999RecordList(benchmark::State& state) {
    constexpr int kRecords = 999;
    std::vector<std::string> ids;
    std::vector<std::string> names;
    for (int i = 0; i < kRecords; ++i) {
        ids.push_back("<part" + std::to_string(i) + ".20261222@mail.example.org>");
        names.push_back("attachment-" + std::to_string(i) + ".pdf");
    }
    for (auto _ : state) {
        CZuAttachmentInfoList list;
        for (int i = 0; i < kRecords; ++i) {
            CZuAttachmentInfo record;
            record.AddTag(CZuAttachmentInfo::ZUAI_ATTACHMENT_ID, ids[i].c_str());
            record.AddTag(CZuAttachmentInfo::ZUAI_DISPLAY_NAME, names[i].c_str());
            record.AddTag(CZuAttachmentInfo::ZUAI_TYPE, "application/pdf");
            record.AddTag(CZuAttachmentInfo::ZUAI_SIZE, ZuLong{48213});
            record.AddTag(CZuAttachmentInfo::ZUAI_DATE_TIME, ZuULong{1766400000u});
            record.AddTag("X-ZU-Local-Name", names[i].c_str());
            list.AddAttachment(record, nullptr);
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Build999RecordList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
