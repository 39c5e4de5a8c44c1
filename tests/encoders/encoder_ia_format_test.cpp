// FormatForTIF, FormatFormattedText, FormatForDisplay and TruncateAttachmentListText of the
// length-prefixed encoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "encoders/ia_test_support.h"

namespace {

using zuattach::test::AddRecord;
using zuattach::test::EncoderIAWithoutLookup;
using zuattach::test::MakeRecord;
using zuattach::test::Tags;

// Pins down how the encoder's Format operations sort, join, cut and size their output, and that
// failing calls leave both the buffer and the size alone. Input comes either from EncodeList,
// which runs the real Encode, or from EncodeDescriptions, which builds the block by hand. Format
// then runs one operation through a member pointer and hands back result, size and text together.
// A marker written into the buffer beforehand shows whether the operation wrote anything. Tests
// that need null arguments or a length of their own call the encoder directly.
std::string EncodeList(CZuAttachmentInfoList& list) {
    EncoderIAWithoutLookup encoder;
    // The vector starts zero-filled, so if Encode fails without writing, the function still
    // returns a valid empty string after the failed expectation.
    std::vector<char> buffer(100000);
    ZuULong size = static_cast<ZuULong>(buffer.size());
    EXPECT_EQ(encoder.Encode(&list, &size, buffer.data()), S_OK);
    return buffer.data();
}

// A list block whose records hold only a description, written by hand: Encode would refuse
// records without an attachment id, and the Format operations read such lists all the same.
std::string EncodeDescriptions(const std::vector<std::string>& descriptions) {
    // Counts and lengths are three-digit decimal fields, so descriptions must stay below 1000
    // bytes. {"a"} gives "001000001", then "001001", "019Content-Description" and "001a".
    char field[8];
    std::snprintf(field, sizeof field, "%03u", static_cast<unsigned>(descriptions.size()));
    std::string text = std::string("001000") + field;
    for (const std::string& description : descriptions) {
        std::snprintf(field, sizeof field, "%03u", static_cast<unsigned>(description.size()));
        text += std::string("001001019Content-Description") + field + description;
    }
    return text;
}

using FormatOperation = ZuLong (CZuEncoderIA::*)(ZuULong, const char*, ZuULong*, char*);

struct FormatResult {
    ZuLong result;
    ZuULong size;
    std::string text;
};

constexpr char kUntouched[] = "untouched";

// The 16 spare bytes leave room for the ten-byte marker even when the capacity is 1, while the
// operation is told only the capacity. A text of "untouched" in the result therefore means that
// nothing was written. The size starts as the capacity and comes back as the operation left it.
FormatResult Format(FormatOperation operation, const std::string& encoded, ZuULong capacity) {
    EncoderIAWithoutLookup encoder;
    std::vector<char> buffer(capacity + 16, '\0');
    std::memcpy(buffer.data(), kUntouched, sizeof kUntouched);
    ZuULong size = capacity;
    const ZuLong result = (encoder.*operation)(static_cast<ZuULong>(encoded.size()),
                                               encoded.c_str(), &size, buffer.data());
    return {result, size, std::string(buffer.data())};
}

TEST(EncoderIAFormatForTIF, SortsByUnsignedBytesAndReportsLengthPlusThree) {
    // Three names of five bytes and two commas make 17 bytes. The call needs a capacity of 17 + 2
    // = 19 and reports 17 + 3 = 20, so even a successful call reports more than the capacity it
    // was given.
    const std::string encoded = EncodeDescriptions({"b.txt", "a.doc", "C.pdf"});
    const FormatResult fits = Format(&CZuEncoderIA::FormatForTIF, encoded, 19);
    EXPECT_EQ(fits.result, S_OK);
    EXPECT_EQ(fits.text, "C.pdf,a.doc,b.txt");
    EXPECT_EQ(fits.size, 20u);

    const FormatResult tooSmall = Format(&CZuEncoderIA::FormatForTIF, encoded, 18);
    EXPECT_EQ(tooSmall.result, TYPE_E_BUFFERTOOSMALL);
    EXPECT_EQ(tooSmall.size, 20u);
    EXPECT_EQ(tooSmall.text, kUntouched);
}

TEST(EncoderIAFormatForTIF, OrderCases) {
    struct Case {
        std::vector<std::string> descriptions;
        std::string text;
    };
    // Byte 0xE9 must sort after 'z', which a signed char comparison would get wrong. A prefix
    // sorts before the longer name, and empty or repeated descriptions keep their place in the
    // output, so two empty ones still give a comma.
    const Case cases[] = {
        {{"abc", "ab", "a"}, "a,ab,abc"},
        {{"\xe9t\xe9", "zoo", "Zoo"}, "Zoo,zoo,\xe9t\xe9"},
        {{"same", "", "same"}, ",same,same"},
        {{"only"}, "only"},
        {{"", ""}, ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FormatResult formatted =
            Format(&CZuEncoderIA::FormatForTIF, EncodeDescriptions(c.descriptions), 100);
        EXPECT_EQ(formatted.result, S_OK);
        EXPECT_EQ(formatted.text, c.text);
        EXPECT_EQ(formatted.size, c.text.size() + 3);
    }
}

TEST(EncoderIAFormatForDisplay, JoinsInListOrderAndCutsToTheBuffer) {
    const std::string encoded = EncodeDescriptions({"b.txt", "a.doc"});
    struct Case {
        ZuULong capacity;
        ZuLong result;
        std::string text;
        ZuULong size;
    };
    // The joined text has 11 bytes and needs a twelfth for the NUL. When it fits, the size becomes
    // the text length without the NUL. When it is cut, the size keeps the capacity and the text
    // holds capacity - 1 bytes, so the 11 of the third case is the capacity and not the length.
    const Case cases[] = {
        {100, S_OK, "b.txt,a.doc", 11},
        {12, S_OK, "b.txt,a.doc", 11},
        {11, INPLACE_S_TRUNCATED, "b.txt,a.do", 11},
        {8, INPLACE_S_TRUNCATED, "b.txt,a", 8},
        {1, INPLACE_S_TRUNCATED, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        const FormatResult formatted = Format(&CZuEncoderIA::FormatForDisplay, encoded, c.capacity);
        EXPECT_EQ(formatted.result, c.result);
        EXPECT_EQ(formatted.text, c.text);
        EXPECT_EQ(formatted.size, c.size);
    }
}

TEST(EncoderIAFormatFormattedText, CopiesTheContentHashAndNeverChangesTheSize) {
    CZuAttachmentInfoList list;
    list.AddTag("X-ZU-Content-Hash", "abc");
    AddRecord(list, MakeRecord("c1", "a.txt"));
    const std::string encoded = EncodeList(list);

    // "abc" and its NUL fill four bytes exactly, so here, unlike in FormatForTIF, the smallest
    // capacity that works is the length plus one.
    const FormatResult fits = Format(&CZuEncoderIA::FormatFormattedText, encoded, 4);
    EXPECT_EQ(fits.result, S_OK);
    EXPECT_EQ(fits.text, "abc");
    EXPECT_EQ(fits.size, 4u);

    const FormatResult tooSmall = Format(&CZuEncoderIA::FormatFormattedText, encoded, 3);
    EXPECT_EQ(tooSmall.result, TYPE_E_BUFFERTOOSMALL);
    EXPECT_EQ(tooSmall.size, 3u);
    EXPECT_EQ(tooSmall.text, kUntouched);

    // This list carries no hash tag, and its absence is an error rather than an empty text.
    const FormatResult missing =
        Format(&CZuEncoderIA::FormatFormattedText, EncodeDescriptions({"a"}), 100);
    EXPECT_EQ(missing.result, TYPE_E_UNSUPFORMAT);
    EXPECT_EQ(missing.text, kUntouched);
}

// NameOf and the expected array in the decode failure test rely on this order, so a change here
// must be made there too.
const FormatOperation kFormatOperations[] = {&CZuEncoderIA::FormatForTIF,
                                             &CZuEncoderIA::FormatFormattedText,
                                             &CZuEncoderIA::FormatForDisplay};

// The operation's name, for the trace of a case.
std::string NameOf(FormatOperation operation) {
    const char* const names[] = {"FormatForTIF", "FormatFormattedText", "FormatForDisplay"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (kFormatOperations[i] == operation) {
            return names[i];
        }
    }
    return "another operation";
}

TEST(EncoderIAFormat, LengthZeroIsAnEmptyList) {
    const std::string encoded = EncodeDescriptions({"a"});
    struct Case {
        FormatOperation operation;
        ZuLong result;
    };
    // The text does hold a record, but a length of 0 makes the operations ignore it. The two
    // joining operations then succeed with nothing to join, while FormatFormattedText finds no
    // hash to copy.
    const Case cases[] = {{&CZuEncoderIA::FormatForTIF, S_OK},
                          {&CZuEncoderIA::FormatFormattedText, TYPE_E_UNSUPFORMAT},
                          {&CZuEncoderIA::FormatForDisplay, S_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.operation));
        EncoderIAWithoutLookup encoder;
        char buffer[20] = "untouched";
        ZuULong size = sizeof buffer;
        EXPECT_EQ((encoder.*c.operation)(0, encoded.c_str(), &size, buffer), c.result);
        if (c.result == S_OK) {
            EXPECT_STREQ(buffer, "");
            EXPECT_EQ(size, 1u);
        }
    }
}

TEST(EncoderIAFormat, EmptyListWritesTheEmptyText) {
    for (const FormatOperation operation :
         {&CZuEncoderIA::FormatForTIF, &CZuEncoderIA::FormatForDisplay}) {
        SCOPED_TRACE(NameOf(operation));
        // The block reads as version 001, no list tags and no records. A capacity of 1 has room
        // for just the NUL, and the reported size is 1, not the 3 that length plus three would
        // give.
        const FormatResult formatted = Format(operation, "001000000", 1);
        EXPECT_EQ(formatted.result, S_OK);
        EXPECT_EQ(formatted.text, "");
        EXPECT_EQ(formatted.size, 1u);
    }
}

TEST(EncoderIAFormat, ArgumentsAreCheckedFirst) {
    const std::string encoded = EncodeDescriptions({"a"});
    EncoderIAWithoutLookup encoder;
    for (const FormatOperation operation : kFormatOperations) {
        SCOPED_TRACE(NameOf(operation));
        char buffer[20] = "untouched";
        // A capacity of 0 is refused even though the buffer pointer is valid, and the size stays 0
        // instead of receiving a needed size.
        ZuULong size = 0;
        EXPECT_EQ((encoder.*operation)(1, encoded.c_str(), &size, buffer), E_INVALIDARG);
        EXPECT_EQ(size, 0u);
        size = sizeof buffer;
        EXPECT_EQ((encoder.*operation)(1, encoded.c_str(), nullptr, buffer), E_INVALIDARG);
        EXPECT_EQ((encoder.*operation)(1, encoded.c_str(), &size, nullptr), E_INVALIDARG);
        // A null text reaches the list Decode, which refuses it too.
        EXPECT_EQ((encoder.*operation)(1, nullptr, &size, buffer), E_INVALIDARG);
        EXPECT_EQ(size, sizeof buffer);
        EXPECT_STREQ(buffer, "untouched");
    }
}

TEST(EncoderIAFormat, DecodeFailuresAndMissingDescriptionsLeaveTheBuffer) {
    // Encode refuses a record without a description, so its block is written by hand.
    const std::string text =
        "001000002001002019Content-Description001a010Content-ID002c1001001010Content-ID002c2";
    struct Case {
        std::string text;
        ZuLong tif;
        ZuLong display;
        ZuLong formatted;
    };
    // The second text has an unsupported version, and the third announces one record but ends
    // before it.
    const Case cases[] = {
        {text, TYPE_E_ELEMENTNOTFOUND, TYPE_E_ELEMENTNOTFOUND, TYPE_E_UNSUPFORMAT},
        {"002000000", NTE_BAD_VER, NTE_BAD_VER, NTE_BAD_VER},
        {"001000001", TYPE_E_UNSUPFORMAT, TYPE_E_UNSUPFORMAT, TYPE_E_UNSUPFORMAT},
    };
    for (const Case& c : cases) {
        // Reordered from the struct's fields to match kFormatOperations, since one index serves
        // both arrays.
        const ZuLong expected[] = {c.tif, c.formatted, c.display};
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(NameOf(kFormatOperations[i]) + " of " + c.text);
            const FormatResult formatted = Format(kFormatOperations[i], c.text, 100);
            EXPECT_EQ(formatted.result, expected[i]);
            EXPECT_EQ(formatted.size, 100u);
            EXPECT_EQ(formatted.text, kUntouched);
        }
    }
}

TEST(EncoderIATruncate, LeavesTheTextAlone) {
    EncoderIAWithoutLookup encoder;
    char buffer[] = "001000000";
    ZuULong size = 9;
    // The limit of 3 is well below the nine bytes of text, and still neither the text nor the size
    // changes. Only null pointers are refused.
    EXPECT_EQ(encoder.TruncateAttachmentListText(3, &size, buffer), S_OK);
    EXPECT_EQ(encoder.TruncateAttachmentListText(0, &size, buffer), S_OK);
    EXPECT_STREQ(buffer, "001000000");
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(encoder.TruncateAttachmentListText(3, nullptr, buffer), E_INVALIDARG);
    EXPECT_EQ(encoder.TruncateAttachmentListText(3, &size, nullptr), E_INVALIDARG);
}

}  // namespace
