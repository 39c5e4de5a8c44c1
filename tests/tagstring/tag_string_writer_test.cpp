// CreateTagStringFromList: the exact pieces, appending, the size arithmetic and failures.
#include <gtest/gtest.h>

#include <zuattach/tag_string.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tagstring/tag_string_test_support.h"

namespace {

using zuattach::test::AddEntry;
using zuattach::test::MakeList;

// The pieces add up to 60 bytes: 13 for the beginning marker with its two spaces, 10 for
// <<UID:m1>>, 13 for each of the two records and 11 for the ending marker with its spaces. The
// capacities and sizes expected below rest on this sum.
const std::string kExample = " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>><<c2::b.doc>> <<ZUEND>> ";

struct WriteResult {
    ZuLong result;
    ZuULong size;
    std::string text;
};

// Runs one call on a buffer that already holds `existing`. The capacity counts that text as well
// as the tags and the NUL. The real buffer is larger than the capacity passed on, so `existing`
// can be copied in whatever capacity a test picks.
WriteResult Write(CZuAttachmentInfoList& list, const std::string& existing, ZuULong capacity) {
    std::vector<char> buffer(std::max<std::size_t>(capacity, existing.size() + 1) + 16, '\0');
    std::memcpy(buffer.data(), existing.c_str(), existing.size() + 1);
    ZuULong size = capacity;
    const ZuLong result = CreateTagStringFromList(&list, &size, buffer.data());
    return {result, size, std::string(buffer.data())};
}

TEST(CreateTagStringFromList, WritesTheExamplesExactly) {
    CZuAttachmentInfoList list = MakeList("m1", {{"c1", "a.txt"}, {"c2", "b.doc"}});
    // Tags other than the message id, attachment id and display name are left out.
    list.AddTag("X-ZU-ReferenceID_IMAP4", "imap");
    CZuAttachmentInfo* record = nullptr;
    list.GetAttachment(0, &record);
    record->SetType("text/plain");
    ASSERT_EQ(kExample.size(), 60u);
    const WriteResult written = Write(list, "", 61);
    EXPECT_EQ(written.result, S_OK);
    EXPECT_EQ(written.text, kExample);
    // The reported size is one more than the call needs: 60 bytes and the NUL fit into 61, yet 62
    // is reported.
    EXPECT_EQ(written.size, 62u);

    CZuAttachmentInfoList empty = MakeList("m1", {});
    const WriteResult noRecords = Write(empty, "", 100);
    EXPECT_EQ(noRecords.result, S_OK);
    EXPECT_EQ(noRecords.text, " <<ZUBEGIN>> <<UID:m1>> <<ZUEND>> ");
    EXPECT_EQ(noRecords.text.size(), 34u);
    EXPECT_EQ(noRecords.size, 36u);
}

TEST(CreateTagStringFromList, CapacityBoundaries) {
    CZuAttachmentInfoList list = MakeList("m1", {{"c1", "a.txt"}, {"c2", "b.doc"}});
    struct Case {
        std::string existing;
        ZuULong capacity;
        ZuLong result;
        ZuULong size;
    };
    // Sixty bytes and a NUL need 61, so 60 fails by one and 61 passes. Ten bytes already in the
    // buffer move everything up by ten: 70 fails, 71 passes, and 72 is reported either way.
    const Case cases[] = {
        {"", 60, TYPE_E_BUFFERTOOSMALL, 62}, {"", 61, S_OK, 62},
        {"", 1, TYPE_E_BUFFERTOOSMALL, 62},  {"0123456789", 70, TYPE_E_BUFFERTOOSMALL, 72},
        {"0123456789", 71, S_OK, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        const WriteResult written = Write(list, c.existing, c.capacity);
        EXPECT_EQ(written.result, c.result);
        EXPECT_EQ(written.size, c.size);
        EXPECT_EQ(written.text, c.result == S_OK ? c.existing + kExample : c.existing);
    }
}

TEST(CreateTagStringFromList, RetryingWithTheReportedSizeSucceeds) {
    CZuAttachmentInfoList list = MakeList("<m1@x>", {{"<c1@x>", "Report.pdf"}});
    // 12 holds the text already there and its NUL, the least capacity the call accepts.
    const WriteResult first = Write(list, "Body text\r\n", 12);
    ASSERT_EQ(first.result, TYPE_E_BUFFERTOOSMALL);
    // The first call reports 11 + 60 + 2 = 73, one more than the retry needs.
    const WriteResult second = Write(list, "Body text\r\n", first.size);
    EXPECT_EQ(second.result, S_OK);
    EXPECT_EQ(second.text,
              "Body text\r\n <<ZUBEGIN>> <<UID:<m1@x>>><<<c1@x>::Report.pdf>> <<ZUEND>> ");
    EXPECT_EQ(second.size, first.size);
}

TEST(CreateTagStringFromList, EmptyValuesAreWrittenAsTheyAre) {
    // An empty value counts as present and leaves its delimiters around nothing. A tag that was
    // not set makes the call fail instead, as the next test shows.
    CZuAttachmentInfoList list = MakeList("", {{"c1", ""}, {"", "x"}});
    const WriteResult written = Write(list, "", 100);
    EXPECT_EQ(written.result, S_OK);
    EXPECT_EQ(written.text, " <<ZUBEGIN>> <<UID:>><<c1::>><<::x>> <<ZUEND>> ");
}

TEST(CreateTagStringFromList, MissingTagsFailWithNothingWritten) {
    CZuAttachmentInfoList noMessageId = MakeList(nullptr, {});
    // The first record is complete and the second lacks its id, so the failure follows a valid
    // entry and the buffer must still be unchanged.
    CZuAttachmentInfoList noId = MakeList("m1", {{"c1", "a"}});
    CZuAttachmentInfo withoutId;
    withoutId.SetDisplayName("b");
    noId.AddAttachment(withoutId, nullptr);
    CZuAttachmentInfoList noDescription = MakeList("m1", {});
    CZuAttachmentInfo withoutDescription;
    withoutDescription.SetAttachmentID("c1");
    noDescription.AddAttachment(withoutDescription, nullptr);

    for (CZuAttachmentInfoList* list : {&noMessageId, &noId, &noDescription}) {
        SCOPED_TRACE(list == &noMessageId ? "no Message-ID"
                     : list == &noId      ? "no Content-ID"
                                          : "no Content-Description");
        const WriteResult written = Write(*list, "text", 500);
        EXPECT_EQ(written.result, TYPE_E_ELEMENTNOTFOUND);
        // Unlike a buffer that is too small, a missing tag leaves the size as the caller set it.
        EXPECT_EQ(written.size, 500u);
        EXPECT_EQ(written.text, "text");
    }
}

TEST(CreateTagStringFromList, TheCursorStaysBehindTheFailingRecordOrPastTheEnd) {
    CZuAttachmentInfoList list = MakeList("m1", {{"c1", "a"}});
    CZuAttachmentInfo withoutId;
    withoutId.SetDisplayName("b");
    list.AddAttachment(withoutId, nullptr);
    AddEntry(list, "c3", "c");
    // The call walks the list with the list's own iterator and stops at the second record, so the
    // next one handed out is c3. Code that iterates the same list afterwards has to reset it to
    // start from the first record.
    ASSERT_EQ(Write(list, "", 500).result, TYPE_E_ELEMENTNOTFOUND);
    CZuAttachmentInfo* next = nullptr;
    ASSERT_EQ(list.GetNextAttachment(&next), S_OK);
    const char* id = nullptr;
    next->GetAttachmentID(&id);
    EXPECT_STREQ(id, "c3");

    CZuAttachmentInfoList complete = MakeList("m1", {{"c1", "a"}});
    for (const ZuULong capacity : {5u, 500u}) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        // The round before left the iterator at the end. The reset makes the E_FAIL below the
        // effect of this round's call, which reaches the end even when a capacity of 5 is too
        // small.
        complete.ResetAttachmentIterator();
        Write(complete, "", capacity);
        EXPECT_EQ(complete.GetNextAttachment(&next), E_FAIL);
    }
}

// The text already in the buffer must end within the capacity; beyond it the buffer is not
// the caller's to read.
TEST(CreateTagStringFromList, ABufferWithoutANulWithinItsCapacityIsRefused) {
    CZuAttachmentInfoList list = MakeList("m1", {{"c1", "a.txt"}});
    // Zero has no room even for a NUL. 200 would hold the 47 bytes of tags, so there the missing
    // NUL alone causes the refusal.
    for (const ZuULong capacity : {0u, 1u, 8u, 200u}) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        // Exactly the capacity, so that AddressSanitizer reports a read beyond it.
        std::unique_ptr<char[]> buffer(new char[capacity > 0 ? capacity : 1]);
        std::memset(buffer.get(), 'x', capacity);
        ZuULong size = capacity;
        EXPECT_EQ(CreateTagStringFromList(&list, &size, buffer.get()), E_INVALIDARG);
        EXPECT_EQ(size, capacity);
        EXPECT_EQ(std::string(buffer.get(), capacity), std::string(capacity, 'x'));
    }
}

// A tag string whose size does not fit the 32-bit *size fails as running out of memory does,
// before anything is built or written. Copies of a record share its texts, so the list
// claims over 4 GiB while holding one description of 1 MiB.
TEST(CreateTagStringFromList, ASizeBeyond32BitsIsOutOfMemory) {
    CZuAttachmentInfoList list = MakeList("m1", {});
    AddEntry(list, "c", std::string(std::size_t{1} << 20, 'd').c_str());
    CZuAttachmentInfo* record = nullptr;
    ASSERT_EQ(list.GetAttachment(0, &record), S_OK);
    const CZuAttachmentInfo shared(*record);
    // With the first record this makes 4097 descriptions of 2^20 bytes, 2^32 + 2^20 in all. A sum
    // kept in 32 bits would wrap to little more than 1 MiB and give TYPE_E_BUFFERTOOSMALL with a
    // wrong size.
    for (int i = 0; i < 4096; ++i) {
        ASSERT_EQ(list.AddAttachment(shared, nullptr), S_OK);
    }
    const WriteResult written = Write(list, "kept", 100);
    EXPECT_EQ(written.result, E_OUTOFMEMORY);
    EXPECT_EQ(written.size, 100u);
    EXPECT_EQ(written.text, "kept");
}

TEST(CreateTagStringFromList, NullArguments) {
    CZuAttachmentInfoList list = MakeList("m1", {});
    char buffer[100] = "";
    ZuULong size = sizeof buffer;
    EXPECT_EQ(CreateTagStringFromList(nullptr, &size, buffer), E_INVALIDARG);
    EXPECT_EQ(CreateTagStringFromList(&list, nullptr, buffer), E_INVALIDARG);
    EXPECT_EQ(CreateTagStringFromList(&list, &size, nullptr), E_INVALIDARG);
    EXPECT_EQ(size, sizeof buffer);
    EXPECT_STREQ(buffer, "");
}

TEST(TagStringMarkers, AreTheLibrarysBareConstants) {
    const char* begin = nullptr;
    const char* end = nullptr;
    EXPECT_EQ(GetBeginningMarker(&begin), S_OK);
    EXPECT_EQ(GetEndingMarker(&end), S_OK);
    EXPECT_STREQ(begin, "<<ZUBEGIN>>");
    EXPECT_STREQ(end, "<<ZUEND>>");
    const char* again = nullptr;
    GetBeginningMarker(&again);
    // This compares addresses, not text: a second call hands out the same string.
    EXPECT_EQ(again, begin);
    GetEndingMarker(&again);
    EXPECT_EQ(again, end);
    EXPECT_EQ(GetBeginningMarker(nullptr), E_INVALIDARG);
    EXPECT_EQ(GetEndingMarker(nullptr), E_INVALIDARG);
}

}  // namespace
