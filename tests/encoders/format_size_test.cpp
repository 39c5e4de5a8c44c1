// The Format operations of both encoders add lengths up into the 32-bit *size: a sum past it
// fails as running out of memory does (E_OUTOFMEMORY), with nothing written, where it would
// wrap. The list they format comes from their own list Decode, so an encoder of the test's
// hands them a list whose records share one description of 1 MiB: over 4 GiB in all.
#include <gtest/gtest.h>

#include <zuattach/encoder_mime.h>

#include <string>

#include "support/list_support.h"

namespace {

template <typename Encoder>
class SharedDescriptions final : public Encoder {
  public:
    using Encoder::Decode;
    ZuLong Decode(ZuULong*, const char*, CZuAttachmentInfoList* list) override {
        CZuAttachmentInfo record;
        record.SetAttachmentID("c");
        record.SetDisplayName(std::string(std::size_t{1} << 20, 'd').c_str());
        // Copies of a record share its texts.
        for (int i = 0; i < 4097; ++i) {
            list->AddAttachment(record, nullptr);
        }
        return S_OK;
    }
};

template <typename Encoder>
void ExpectOutOfMemory() {
    SharedDescriptions<Encoder> encoder;
    char buffer[16] = "untouched";
    ZuULong size = sizeof buffer;
    EXPECT_EQ(encoder.FormatForTIF(1, "x", &size, buffer), E_OUTOFMEMORY);
    EXPECT_EQ(size, sizeof buffer);
    EXPECT_STREQ(buffer, "untouched");
}

TEST(FormatForTIF, ASizeBeyond32BitsIsOutOfMemoryInTheLengthPrefixedEncoder) {
    ExpectOutOfMemory<zuattach::test::EncoderIAWithoutLookupBase>();
}

TEST(FormatForTIF, ASizeBeyond32BitsIsOutOfMemoryInTheMimeEncoder) {
    ExpectOutOfMemory<CZuEncoderMIME>();
}

}  // namespace
