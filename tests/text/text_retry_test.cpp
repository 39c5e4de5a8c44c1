// The retry loop of <zuattach/text.h> against encoders of derived classes that report every
// size an encoder may report: the least that suffices, more, one byte short, the capacity it was
// given, less, nothing at all, and a size that never suffices.
#include <gtest/gtest.h>

#include <zuattach/text.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "encoders/ia_test_support.h"

namespace {

using zuattach::TextResult;
using zuattach::test::EncoderIAWithoutLookupBase;

enum class Report {
    kLeast,
    kLarger,
    kOneShort,
    kGiven,
    kSmaller,
    kNothing,
    kNeverEnough,
    kNeverReported
};

const char* NameOf(Report report) {
    switch (report) {
        case Report::kLeast:
            return "the least that suffices";
        case Report::kLarger:
            return "more than suffices";
        case Report::kOneShort:
            return "one byte short, then the least";
        case Report::kGiven:
            return "the capacity given";
        case Report::kSmaller:
            return "less than the capacity given";
        case Report::kNothing:
            return "nothing";
        case Report::kNeverEnough:
            return "one more than given, never enough";
        case Report::kNeverReported:
            return "nothing, never enough";
    }
    return "";
}

// Writes its text when it fits with its NUL; otherwise answers as the operation does when its
// buffer is too small and reports as `report` says. Every operation but the ones of the table
// below stays CZuEncoderIA's.
class ScriptedEncoder final : public EncoderIAWithoutLookupBase {
  public:
    ScriptedEncoder(std::string text, Report report) : m_text(std::move(text)), m_report(report) {}

    ZuLong Encode(CZuAttachmentInfoList*, ZuULong* size, char* buffer) override {
        return Answer(*size, buffer, *size, TYPE_E_BUFFERTOOSMALL);
    }
    ZuLong Encode(CZuAttachmentInfo*, ZuULong* size, char* buffer) override {
        return Answer(*size, buffer, *size, TYPE_E_BUFFERTOOSMALL);
    }
    ZuLong FormatForTIF(ZuULong, const char*, ZuULong* size, char* buffer) override {
        return Answer(*size, buffer, *size, TYPE_E_BUFFERTOOSMALL);
    }
    ZuLong FormatFormattedText(ZuULong, const char*, ZuULong* size, char* buffer) override {
        return Answer(*size, buffer, *size, TYPE_E_BUFFERTOOSMALL);
    }
    // Cuts the text to the buffer, as FormatForDisplay does.
    ZuLong FormatForDisplay(ZuULong, const char*, ZuULong* size, char* buffer) override {
        const ZuULong capacity = *size;
        const ZuLong result = Answer(capacity, buffer, *size, INPLACE_S_TRUNCATED);
        if (result == INPLACE_S_TRUNCATED) {
            std::memcpy(buffer, m_text.data(), capacity - 1);
            buffer[capacity - 1] = '\0';
        }
        return result;
    }
    ZuLong QueryMIMEInfo(ZuULong, const unsigned char*, unsigned char* buffer, ZuULong capacity,
                         ZuULong* needed) override {
        return Answer(capacity, reinterpret_cast<char*>(buffer), *needed, ZU_E_MIMEINFOTOOSMALL);
    }

    std::vector<ZuULong> m_capacities;

  private:
    ZuLong Answer(ZuULong capacity, char* buffer, ZuULong& report, ZuLong tooSmall) {
        m_capacities.push_back(capacity);
        const auto least = static_cast<ZuULong>(m_text.size() + 1);
        const bool never = m_report == Report::kNeverEnough || m_report == Report::kNeverReported;
        if (!never && capacity >= least) {
            std::memcpy(buffer, m_text.c_str(), least);
            report = least;
            return S_OK;
        }
        switch (m_report) {
            case Report::kLeast:
                report = least;
                break;
            case Report::kLarger:
                report = least + 100;
                break;
            case Report::kOneShort:
                report = capacity < least - 1 ? least - 1 : least;
                break;
            case Report::kGiven:
                report = capacity;
                break;
            case Report::kSmaller:
                report = capacity / 2;
                break;
            case Report::kNeverEnough:
                report = capacity + 1;
                break;
            case Report::kNothing:
            case Report::kNeverReported:
                break;
        }
        return tooSmall;
    }

    std::string m_text;
    Report m_report;
};

// The encoded list handed to the Format operations; the scripted encoder does not read it.
const std::string kEncoded = "an encoded list";

struct Operation {
    const char* name;
    ZuULong firstCapacity;  // as the header states for this operation
    ZuLong tooSmall;
    std::function<TextResult(ScriptedEncoder&)> call;
};

std::vector<Operation> Operations() {
    const auto length = static_cast<ZuULong>(kEncoded.size());
    return {
        {"list Encode", 4096, TYPE_E_BUFFERTOOSMALL,
         [](ScriptedEncoder& encoder) {
             CZuAttachmentInfoList list;
             return zuattach::Encode(encoder, list);
         }},
        {"record Encode", 4096, TYPE_E_BUFFERTOOSMALL,
         [](ScriptedEncoder& encoder) {
             CZuAttachmentInfo record;
             return zuattach::Encode(encoder, record);
         }},
        {"FormatForTIF", length + 3, TYPE_E_BUFFERTOOSMALL,
         [](ScriptedEncoder& encoder) { return zuattach::FormatForTIF(encoder, kEncoded); }},
        {"FormatFormattedText", length + 1, TYPE_E_BUFFERTOOSMALL,
         [](ScriptedEncoder& encoder) { return zuattach::FormatFormattedText(encoder, kEncoded); }},
        {"FormatForDisplay", length + 1, INPLACE_S_TRUNCATED,
         [](ScriptedEncoder& encoder) { return zuattach::FormatForDisplay(encoder, kEncoded); }},
        {"QueryMIMEInfo", 260, ZU_E_MIMEINFOTOOSMALL,
         [](ScriptedEncoder& encoder) { return zuattach::QueryMIMEInfo(encoder, 2, "pdf"); }},
    };
}

// A text of `length` bytes, different at every place that a cut could end.
std::string TextOfLength(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    return text;
}

// Each operation against each report, for a text that needs 10 bytes more than the first
// capacity. A report that is no larger than the capacity tried doubles the capacity, which
// then suffices; a report that never suffices ends after 8 calls with the operation's result.
TEST(TextRetry, EveryOperationGrowsItsBufferAsItsEncoderReports) {
    for (const Operation& operation : Operations()) {
        const ZuULong first = operation.firstCapacity;
        const ZuULong least = first + 10;
        const std::string text = TextOfLength(least - 1);
        struct Case {
            Report report;
            std::vector<ZuULong> capacities;
        };
        const std::vector<Case> cases = {
            {Report::kLeast, {first, least}},
            {Report::kLarger, {first, least + 100}},
            {Report::kOneShort, {first, least - 1, least}},
            {Report::kGiven, {first, 2 * first}},
            {Report::kSmaller, {first, 2 * first}},
            {Report::kNothing, {first, 2 * first}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(operation.name) + ", reporting " + NameOf(c.report));
            ScriptedEncoder encoder(text, c.report);
            const TextResult got = operation.call(encoder);
            EXPECT_EQ(got.result, S_OK);
            EXPECT_EQ(got.text, text);
            EXPECT_EQ(encoder.m_capacities, c.capacities);
        }
    }
}

TEST(TextRetry, AnEncoderThatNeverHasEnoughRoomGetsEightCalls) {
    for (const Operation& operation : Operations()) {
        const ZuULong first = operation.firstCapacity;
        // FormatForDisplay leaves the text cut to the last buffer; the others write nothing.
        const bool cuts = operation.tooSmall == INPLACE_S_TRUNCATED;
        const std::string text = TextOfLength(1000 * first);
        struct Case {
            Report report;
            std::vector<ZuULong> capacities;
        };
        const std::vector<Case> cases = {
            {Report::kNeverEnough,
             {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7}},
            {Report::kNeverReported,
             {first, 2 * first, 4 * first, 8 * first, 16 * first, 32 * first, 64 * first,
              128 * first}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(operation.name) + ", reporting " + NameOf(c.report));
            ScriptedEncoder encoder(text, c.report);
            const TextResult got = operation.call(encoder);
            EXPECT_EQ(got.result, operation.tooSmall);
            EXPECT_EQ(got.text, cuts ? text.substr(0, c.capacities.back() - 1) : "");
            EXPECT_EQ(encoder.m_capacities, c.capacities);
        }
    }
}

// The first call is made with a fresh, zero-filled buffer, and so is every retry: a text
// written short of its NUL comes back to its first NUL.
TEST(TextRetry, TheTextEndsAtItsFirstNul) {
    ScriptedEncoder encoder(std::string("ab\0cd", 5), Report::kLeast);
    const TextResult got = zuattach::FormatForTIF(encoder, kEncoded);
    EXPECT_EQ(got.result, S_OK);
    EXPECT_EQ(got.text, "ab");
}

// Capacities stay within 32 bits: doubling stops at the largest, and a capacity that can grow
// no further ends the calls.
TEST(TextRetry, CapacitiesStayWithin32Bits) {
    using zuattach::detail::NextCapacity;
    EXPECT_EQ(NextCapacity(100, 150), 150u);
    EXPECT_EQ(NextCapacity(100, 100), 200u);
    EXPECT_EQ(NextCapacity(100, 0), 200u);
    EXPECT_EQ(NextCapacity(0x7FFFFFFFu, 0), 0xFFFFFFFEu);
    EXPECT_EQ(NextCapacity(0x80000000u, 0), 0xFFFFFFFFu);
    EXPECT_EQ(NextCapacity(0xFFFFFFFFu, 0), 0xFFFFFFFFu);

    using zuattach::detail::CapacityPlus;
    EXPECT_EQ(CapacityPlus(15, 3), 18u);
    EXPECT_EQ(CapacityPlus(0xFFFFFFFBu, 3), 0xFFFFFFFEu);
    EXPECT_EQ(CapacityPlus(0xFFFFFFFCu, 3), 0xFFFFFFFFu);
    EXPECT_EQ(CapacityPlus(0xFFFFFFFEu, 3), 0xFFFFFFFFu);
}

}  // namespace
