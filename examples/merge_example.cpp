// Builds an attachment list with records and reference ids, copies it, merges a second list
// into the copy and prints both.
#include <cstdio>

#include "zuattach/zuattach.h"

namespace {

// The link tag under which the merge stores the partner's attachment id.
const char kLinkTag[] = "X-ZU-Server-Content-ID";

void AddRecord(CZuAttachmentInfoList& list, const char* id, const char* displayName,
               const char* type, ZuLong size) {
    CZuAttachmentInfo record;
    record.SetAttachmentID(id);
    record.SetDisplayName(displayName);
    record.SetType(type);
    record.SetSize(size);
    // All records share one date, so they differ only in id, name, type and size.
    record.SetDateTime(1766400000u);
    ZuULong index = 0;
    list.AddAttachment(record, &index);
}

// The position of the walk is kept in the record itself, hence the reset first and the non-const
// reference. Any result other than S_OK ends the loop.
void PrintTags(const char* indent, CZuAttachmentInfo& record) {
    record.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (record.GetNextTag(&name, &value) == S_OK) {
        std::printf("%s%s: %s\n", indent, name, value);
    }
}

void PrintList(const char* title, CZuAttachmentInfoList& list) {
    std::printf("%s\n", title);
    list.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (list.GetNextTag(&name, &value) == S_OK) {
        std::printf("  %s: %s\n", name, value);
    }
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    std::printf("  %lu attachment(s)\n", static_cast<unsigned long>(count));
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    // The iterator hands out only the record, so the printed index is counted here, from 0, apart
    // from the count above.
    for (unsigned long index = 0; list.GetNextAttachment(&record) == S_OK; ++index) {
        std::printf("  [%lu]\n", index);
        PrintTags("    ", *record);
    }
}

}  // namespace

int main() {
    CZuAttachmentInfoList local;
    local.SetReferenceID_Native("<20261222.4711@mail.example.org>");
    local.SetReferenceID_IMAP4("INBOX;UID=4711");
    local.SetReferenceID_POP3("UIDL-000123");
    local.AddTag(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_INTERNET, "<4711@news.example.org>");
    AddRecord(local, "<part1.4711@mail.example.org>", "report.pdf", "application/pdf", 48213);
    AddRecord(local, "<part2.4711@mail.example.org>", "photo.jpg", "image/jpeg", 1203344);

    // Copied before the merge, so that only the copy is the target and the original can be printed
    // beside it.
    CZuAttachmentInfoList merged(local);

    // photo.jpg matches a local record in name, type and size but has another id, while notes.txt
    // has no local counterpart; the merge thus meets both cases.
    CZuAttachmentInfoList server;
    AddRecord(server, "<srv-a@store.example.org>", "photo.jpg", "image/jpeg", 1203344);
    AddRecord(server, "<srv-b@store.example.org>", "notes.txt", "text/plain", 812);

    const ZuLong result = merged.Merge(&server, kLinkTag);
    if (ZU_FAILED(result)) {
        // Going through ZuULong first keeps a negative result from being sign-extended where
        // unsigned long is wider, which would print extra leading F digits.
        std::fprintf(stderr, "Merge failed: 0x%08lX\n",
                     static_cast<unsigned long>(static_cast<ZuULong>(result)));
        return 1;
    }
    // Printed after the merge, so the output shows the state of the original once its copy has
    // been changed.
    PrintList("Original list:", local);
    std::printf("\n");
    PrintList("Copy after merging the server's list:", merged);
    return 0;
}
