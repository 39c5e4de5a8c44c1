// The list the encoder benchmarks measure. The floor they are measured against is the same
// list built through the data model's public calls alone (Fill).
#ifndef ZU_BENCH_SUPPORT_LIST_CONTENT_H
#define ZU_BENCH_SUPPORT_LIST_CONTENT_H

#include <benchmark/benchmark.h>

#include <zuattach/attachment_info_list.h>

#include <cstdint>
#include <string>

#include "support/list_support.h"

namespace zuattach::test {

// The tags of a list of `count` six-tag records, as a mail client would fill them.
inline ListContent MakeContent(int count) {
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

// Bytes per second of the encoded text and records per second.
inline void Report(benchmark::State& state, std::size_t bytes, std::size_t records) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records));
}

}  // namespace zuattach::test

#endif  // ZU_BENCH_SUPPORT_LIST_CONTENT_H
