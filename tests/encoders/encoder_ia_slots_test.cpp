// Operations built on other operations call them through the object's own slots, so a class
// derived from CZuEncoderIA that replaces one of them changes every operation built on it.
#include <gtest/gtest.h>

#include <zuattach/encoder_mime.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "encoders/ia_test_support.h"

namespace {

using zuattach::test::AddRecord;
using zuattach::test::EncoderIAWithoutLookup;
using zuattach::test::EncoderIAWithoutLookupBase;
using zuattach::test::MakeRecord;
using zuattach::test::RecordsOf;
using zuattach::test::Tags;

static_assert(std::is_abstract_v<CZuAttachmentEncoder>);
static_assert(std::is_abstract_v<CZuEncoderIA>, "QueryMIMEInfo stays pure");
static_assert(!std::has_virtual_destructor_v<CZuAttachmentEncoder>,
              "a virtual destructor would take a slot");
static_assert(!std::has_virtual_destructor_v<CZuEncoderIA>);
// Nothing deletes an encoder through the base classes: their destructors are protected.
static_assert(!std::is_destructible_v<CZuAttachmentEncoder> &&
              !std::is_destructible_v<CZuEncoderIA>);
static_assert(std::is_destructible_v<CZuEncoderMIME> &&
              std::is_destructible_v<EncoderIAWithoutLookup>);
static_assert(sizeof(CZuEncoderIA) == sizeof(void*), "an encoder holds no data");
static_assert(std::is_copy_constructible_v<EncoderIAWithoutLookup> &&
              std::is_copy_assignable_v<EncoderIAWithoutLookup>);

const std::string kTwoRecords =
    "001000002"
    "001002019Content-Description005b.txt010Content-ID002c1"
    "001002019Content-Description005a.doc010Content-ID002c2";

// Marks every record it reads and replaces its description.
class MarkingRecordDecoder final : public EncoderIAWithoutLookupBase {
  public:
    using CZuEncoderIA::Decode;
    ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfo* record) override {
        m_sizesSeen.push_back(*size);
        const ZuLong result = CZuEncoderIA::Decode(size, text, record);
        record->AddTag("X-Seen", "1");
        record->SetDisplayName(("seen-" + std::to_string(m_sizesSeen.size())).c_str());
        return result;
    }
    std::vector<ZuULong> m_sizesSeen;
};

TEST(EncoderIASlots, ListDecodeReadsRecordsThroughTheRecordDecode) {
    MarkingRecordDecoder encoder;
    CZuAttachmentInfoList list;
    ZuULong size = 1;
    ASSERT_EQ(encoder.Decode(&size, kTwoRecords.c_str(), &list), S_OK);
    EXPECT_EQ(size, kTwoRecords.size());
    // Each record Decode is told the length of the text that remains.
    EXPECT_EQ(encoder.m_sizesSeen,
              (std::vector<ZuULong>{static_cast<ZuULong>(kTwoRecords.size() - 9),
                                    static_cast<ZuULong>(kTwoRecords.size() - 9 - 54)}));
    EXPECT_EQ(RecordsOf(list),
              (std::vector<Tags>{
                  {{"Content-Description", "seen-1"}, {"Content-ID", "c1"}, {"X-Seen", "1"}},
                  {{"Content-Description", "seen-2"}, {"Content-ID", "c2"}, {"X-Seen", "1"}},
              }));
}

TEST(EncoderIASlots, FormatOperationsReadThroughTheRecordDecode) {
    MarkingRecordDecoder encoder;
    char buffer[64];
    ZuULong size = sizeof buffer;
    const ZuULong length = static_cast<ZuULong>(kTwoRecords.size());
    EXPECT_EQ(encoder.FormatForDisplay(length, kTwoRecords.c_str(), &size, buffer), S_OK);
    EXPECT_STREQ(buffer, "seen-1,seen-2");
    size = sizeof buffer;
    EXPECT_EQ(encoder.FormatForTIF(length, kTwoRecords.c_str(), &size, buffer), S_OK);
    EXPECT_STREQ(buffer, "seen-3,seen-4");
}

// Ignores the text and hands back a list of its own.
class FixedListDecoder final : public EncoderIAWithoutLookupBase {
  public:
    using CZuEncoderIA::Decode;
    ZuLong Decode(ZuULong* size, const char*, CZuAttachmentInfoList* list) override {
        m_lengthsSeen.push_back(*size);
        list->AddTag("X-ZU-Content-Hash", "fixed-hash");
        AddRecord(*list, MakeRecord("c1", "zeta"));
        AddRecord(*list, MakeRecord("c2", "alpha"));
        return S_OK;
    }
    std::vector<ZuULong> m_lengthsSeen;
};

TEST(EncoderIASlots, FormatOperationsDecodeThroughTheListDecode) {
    FixedListDecoder encoder;
    char buffer[64];
    ZuULong size = sizeof buffer;
    EXPECT_EQ(encoder.FormatFormattedText(0, "", &size, buffer), S_OK);
    EXPECT_STREQ(buffer, "fixed-hash");
    EXPECT_EQ(encoder.FormatForDisplay(5, "", &size, buffer), S_OK);
    EXPECT_STREQ(buffer, "zeta,alpha");
    size = sizeof buffer;
    EXPECT_EQ(encoder.FormatForTIF(7, "", &size, buffer), S_OK);
    EXPECT_STREQ(buffer, "alpha,zeta");
    // The length goes to the list Decode as its input size.
    EXPECT_EQ(encoder.m_lengthsSeen, (std::vector<ZuULong>{0, 5, 7}));
}

class CustomValidation final : public EncoderIAWithoutLookupBase {
  public:
    ZuLong ValidateAttachment(CZuAttachmentInfo*) override { return recordResult; }
    ZuLong ValidateAttachmentList(CZuAttachmentInfoList*) override { return listResult; }
    ZuLong recordResult = S_OK;
    ZuLong listResult = S_OK;
};

TEST(EncoderIASlots, EncodeValidatesThroughTheValidationSlots) {
    CustomValidation encoder;
    CZuAttachmentInfo noDescription = MakeRecord(Tags{{"Content-ID", "c1"}});
    char buffer[100];
    ZuULong size = sizeof buffer;
    ASSERT_EQ(encoder.Encode(&noDescription, &size, buffer), S_OK);
    EXPECT_STREQ(buffer, "001001010Content-ID002c1");

    encoder.recordResult = E_FAIL;
    CZuAttachmentInfo valid = MakeRecord("c1", "a.txt");
    size = sizeof buffer;
    EXPECT_EQ(encoder.Encode(&valid, &size, buffer), E_FAIL);
    EXPECT_EQ(size, sizeof buffer);

    CZuAttachmentInfoList list;
    AddRecord(list, valid);
    EXPECT_EQ(encoder.Encode(&list, &size, buffer), E_FAIL);

    encoder.recordResult = S_OK;
    encoder.listResult = TYPE_E_NAMECONFLICT;
    EXPECT_EQ(encoder.Encode(&list, &size, buffer), TYPE_E_NAMECONFLICT);
    EXPECT_EQ(size, sizeof buffer);
}

// Records the capacity and the state of the working buffer at each record Encode.
class WatchingRecordEncoder final : public EncoderIAWithoutLookupBase {
  public:
    using CZuEncoderIA::Encode;
    ZuLong Encode(CZuAttachmentInfo* record, ZuULong* size, char* buffer) override {
        m_capacities.push_back(*size);
        m_zeroFilled.push_back(std::all_of(buffer, buffer + *size, [](char c) { return c == 0; }));
        return CZuEncoderIA::Encode(record, size, buffer);
    }
    std::vector<ZuULong> m_capacities;
    std::vector<bool> m_zeroFilled;
};

TEST(EncoderIASlots, ListEncodeUsesAGrowingZeroFilledWorkingBuffer) {
    CZuAttachmentInfo big = MakeRecord("c1", std::string(999, 'a').c_str());
    big.SetLocalName(std::string(999, 'b').c_str());
    big.SetType(std::string(999, 'c').c_str());
    const ZuULong bigSize = 6 + (6 + 19 + 999) + (6 + 10 + 2) + (6 + 12 + 999) + (6 + 15 + 999) + 2;
    CZuAttachmentInfoList list;
    AddRecord(list, MakeRecord("c0", "small"));
    AddRecord(list, big);
    AddRecord(list, MakeRecord("c2", "small"));

    WatchingRecordEncoder encoder;
    std::vector<char> buffer(10000);
    ZuULong size = static_cast<ZuULong>(buffer.size());
    ASSERT_EQ(encoder.Encode(&list, &size, buffer.data()), S_OK);
    // 2050 bytes first; the big record is retried with the size it reported, and that buffer
    // serves the record after it.
    EXPECT_EQ(encoder.m_capacities, (std::vector<ZuULong>{2050, 2050, bigSize, bigSize}));
    EXPECT_EQ(encoder.m_zeroFilled, (std::vector<bool>{true, false, true, false}));
}

// Writes a block of its own for every record.
class CustomRecordEncoder final : public EncoderIAWithoutLookupBase {
  public:
    using CZuEncoderIA::Encode;
    ZuLong Encode(CZuAttachmentInfo*, ZuULong* size, char* buffer) override {
        std::strcpy(buffer, "<rec>");
        *size = 7;
        return S_OK;
    }
};

TEST(EncoderIASlots, ListEncodeWritesWhatTheRecordEncodeWroteAndCountsWhatItReported) {
    CZuAttachmentInfoList list;
    list.AddTag("Message-ID", "m1");
    AddRecord(list, MakeRecord(Tags{}));
    AddRecord(list, MakeRecord(Tags{}));
    CustomRecordEncoder encoder;
    char buffer[100];
    ZuULong size = sizeof buffer;
    ASSERT_EQ(encoder.Encode(&list, &size, buffer), S_OK);
    EXPECT_STREQ(buffer, "001001010Message-ID002m1002<rec><rec>");
    EXPECT_EQ(size, 27u + 7 + 7 + 2);
}

// Reports the size it is told to for every record, whatever it writes.
class ClaimingRecordEncoder final : public EncoderIAWithoutLookupBase {
  public:
    explicit ClaimingRecordEncoder(ZuULong claimed) : m_claimed(claimed) {}
    using CZuEncoderIA::Encode;
    ZuLong Encode(CZuAttachmentInfo*, ZuULong* size, char* buffer) override {
        std::strcpy(buffer, "<rec>");
        *size = m_claimed;
        return S_OK;
    }

  private:
    ZuULong m_claimed;
};

// The reported sizes are added up into the 32-bit *size; a sum past it fails as running out of
// memory does, with nothing written, where it would otherwise wrap or be cut to 0xFFFFFFFF.
TEST(EncoderIASlots, ListEncodeFailsWhenTheReportedSizesPass32Bits) {
    CZuAttachmentInfoList list;
    AddRecord(list, MakeRecord(Tags{}));
    AddRecord(list, MakeRecord(Tags{}));
    struct Case {
        ZuULong claimed;
        ZuLong result;
        ZuULong size;
    };
    // 9 bytes of list block, then each record's claim; 2 more make the reported size.
    const Case cases[] = {
        {0x7FFFFFFAu, TYPE_E_BUFFERTOOSMALL, 0xFFFFFFFFu},
        {0x7FFFFFFBu, E_OUTOFMEMORY, 100},
        {0x80000000u, E_OUTOFMEMORY, 100},
        {0xFFFFFFFFu, E_OUTOFMEMORY, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("claimed " + std::to_string(c.claimed));
        ClaimingRecordEncoder encoder(c.claimed);
        char buffer[100] = "untouched";
        ZuULong size = sizeof buffer;
        EXPECT_EQ(encoder.Encode(&list, &size, buffer), c.result);
        EXPECT_EQ(size, c.size);
        EXPECT_STREQ(buffer, "untouched");
    }
}

// A record Encode that reports less than it wrote must not make the list Encode copy past the
// capacity: the text is never counted shorter than it is.
TEST(EncoderIASlots, ListEncodeNeverCopiesMoreThanTheCapacityWhenARecordReportsLess) {
    CZuAttachmentInfoList list;
    for (int i = 0; i < 4; ++i) {
        AddRecord(list, MakeRecord(Tags{}));
    }
    ClaimingRecordEncoder encoder(0);  // writes "<rec>" and reports nothing of it
    // "001000004" and four "<rec>": 29 bytes, which a 20-byte buffer cannot take.
    std::vector<char> buffer(20, 'u');
    buffer.back() = '\0';
    ZuULong size = static_cast<ZuULong>(buffer.size());
    EXPECT_EQ(encoder.Encode(&list, &size, buffer.data()), TYPE_E_BUFFERTOOSMALL);
    EXPECT_EQ(size, 29u + 2);
    EXPECT_EQ(std::string(buffer.data()), std::string(19, 'u'));

    std::vector<char> enough(size);
    ZuULong capacity = size;
    ASSERT_EQ(encoder.Encode(&list, &capacity, enough.data()), S_OK);
    EXPECT_STREQ(enough.data(), "001000004<rec><rec><rec><rec>");
}

TEST(EncoderIASpecialMembers, CopiesBehaveAsTheOriginal) {
    MarkingRecordDecoder original;
    MarkingRecordDecoder copy(original);
    MarkingRecordDecoder assigned;
    assigned = copy;
    EncoderIAWithoutLookup plain;
    EncoderIAWithoutLookup plainCopy(plain);
    plainCopy = plain;

    CZuAttachmentEncoder* encoders[] = {&copy, &assigned};
    for (CZuAttachmentEncoder* encoder : encoders) {
        SCOPED_TRACE(encoder == &copy ? "the copy" : "the assigned one");
        CZuAttachmentInfoList list;
        ZuULong size = 1;
        ASSERT_EQ(encoder->Decode(&size, kTwoRecords.c_str(), &list), S_OK);
        EXPECT_EQ(RecordsOf(list)[0][0],
                  (std::pair<std::string, std::string>("Content-Description", "seen-1")));
    }
    CZuAttachmentInfoList list;
    ZuULong size = 1;
    ASSERT_EQ(plainCopy.Decode(&size, kTwoRecords.c_str(), &list), S_OK);
    EXPECT_EQ(RecordsOf(list).size(), 2u);
}

}  // namespace
