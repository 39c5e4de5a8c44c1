// CZuEncoderMIME through the public interface: the record and list texts, their decoding, the
// validation, the refused header texts and the factory.
#include <gtest/gtest.h>

#include <zuattach/encoder_mime.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/list_support.h"

namespace {

using zuattach::test::ContentOf;
using zuattach::test::Describe;
using zuattach::test::Fill;
using zuattach::test::ListContent;
using zuattach::test::MakeRecord;
using zuattach::test::Tags;
using zuattach::test::TagsOf;

// The default capacity, 1,048,576 bytes, keeps tests that are not about sizes clear of the
// too-small code. The two encode helpers allocate and fill a buffer of this size on each call that
// does not pass a smaller one.
const ZuULong kBig = 1 << 20;

// The text a list encodes to, with its result.
struct Encoded {
    // The result may be a failure while the text is complete, because the validation runs after
    // the writing. Tests therefore look at result and text separately.
    ZuLong result;
    // Goes in as the capacity and comes back as Encode left it: the text's length plus one for the
    // NUL when the text was written or did not fit, the unchanged capacity when the list or record
    // was refused.
    ZuULong size;
    // Empty when Encode left the buffer alone, which is how the tests tell an untouched buffer
    // from a written one.
    std::string text;
};

// Takes a filled list, so a test can encode a list object it has built itself; the overload below
// builds one from plain content and ends up here.
Encoded EncodeList(CZuAttachmentInfoList& list, ZuULong capacity = kBig) {
    CZuEncoderMIME encoder;
    // The '#' fill marks bytes that Encode has not written. A capacity of 0 still gets one byte,
    // so that the buffer has an address to pass and buffer[0] can be read afterwards.
    std::vector<char> buffer(capacity > 0 ? capacity : 1, '#');
    Encoded encoded;
    encoded.size = capacity;
    encoded.result = encoder.Encode(&list, &encoded.size, buffer.data());
    // An untouched buffer is all '#' with no NUL in it, so reading it as a C string would run past
    // its end; it is reported as an empty string instead. A changed first byte means a text was
    // written even though the result is a failure, as with a duplicate ID.
    encoded.text = ZU_SUCCEEDED(encoded.result) || buffer[0] != '#' ? buffer.data() : "";
    return encoded;
}

// The list lives only for this call; the returned text is a copy and does not depend on it.
Encoded EncodeList(const ListContent& content, ZuULong capacity = kBig) {
    CZuAttachmentInfoList list;
    Fill(list, content);
    return EncodeList(list, capacity);
}

// The record counterpart of EncodeList. It decides by the first byte alone whether a text was
// written, so a record whose first tag name starts with '#' would look untouched here.
Encoded EncodeRecord(const Tags& tags, ZuULong capacity = kBig) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfo record = MakeRecord(tags);
    std::vector<char> buffer(capacity > 0 ? capacity : 1, '#');
    Encoded encoded;
    encoded.size = capacity;
    encoded.result = encoder.Encode(&record, &encoded.size, buffer.data());
    encoded.text = buffer[0] != '#' ? buffer.data() : "";
    return encoded;
}

// A refused text: ZU_E_INVALIDDATA, with the buffer and the capacity of 4096 left as they were.
void ExpectRefused(const Encoded& encoded) {
    // Callers have to encode with a capacity of exactly 4096, because the size check below
    // compares against that number; with the default capacity it would fail even for a proper
    // refusal.
    EXPECT_EQ(encoded.result, ZU_E_INVALIDDATA);
    EXPECT_EQ(encoded.size, 4096u);
    // An empty text here means that the first byte is still the '#' of the fill.
    EXPECT_EQ(encoded.text, "");
}

// Decodes into a fresh list, so the content returned comes from the text alone. Validation is not
// part of decoding: texts with duplicate or incomplete records come back as well.
ListContent DecodeList(const std::string& text) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfoList list;
    // Any size but zero will do. The value is not the length of the text, which Decode reads to
    // its end; zero would make it return S_OK without reading anything.
    ZuULong size = 1;
    // EXPECT and not ASSERT, since the ASSERT macros return without a value and cannot be used in
    // a function that returns one.
    EXPECT_EQ(S_OK, encoder.Decode(&size, text.c_str(), &list));
    return ContentOf(list);
}

// The boundary parameter of the first line that has one, quotes removed.
std::string BoundaryOf(const std::string& text) {
    const std::string key = "boundary=";
    size_t at = text.find(key);
    if (at == std::string::npos) {
        return "";
    }
    at += key.size();
    // The value ends at a semicolon or at the line's carriage return. If neither follows, the
    // count is larger than what is left and substr stops at the end of the text.
    std::string value = text.substr(at, text.find_first_of(";\r", at) - at);
    // The length test keeps size() - 2 from wrapping around for a lone quote. For "ab" in quotes
    // the size is 4, and substr(1, 2) gives ab.
    if (value.size() >= 2 && value.front() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// In name order, the order a walk gives.
const Tags kRecordA = {{"Content-Description", "x.doc"}, {"Content-ID", "a1"}};

// Each successful call hands the caller a new object, which goes back through
// FreeAttachmentEncoderDecoder. Freeing a null pointer succeeds, while asking for an encoder
// without a place to store it is an invalid argument.
TEST(MimeFactory, MakesDistinctEncodersAndFreesThem) {
    EXPECT_EQ(E_INVALIDARG, GetAttachmentEncoderDecoder(nullptr));
    CZuAttachmentEncoder* first = nullptr;
    CZuAttachmentEncoder* second = nullptr;
    ASSERT_EQ(S_OK, GetAttachmentEncoderDecoder(&first));
    ASSERT_EQ(S_OK, GetAttachmentEncoderDecoder(&second));
    ASSERT_NE(nullptr, first);
    EXPECT_NE(first, second);
    EXPECT_NE(nullptr, dynamic_cast<CZuEncoderMIME*>(first));
    EXPECT_NE(nullptr, dynamic_cast<CZuEncoderMIME*>(second));

    // The factory's encoder works through the base.
    CZuAttachmentInfo record = MakeRecord(kRecordA);
    // Room enough: the text of kRecordA is 46 characters, 47 bytes with its NUL.
    char buffer[256];
    ZuULong size = sizeof buffer;
    EXPECT_EQ(S_OK, first->Encode(&record, &size, buffer));

    EXPECT_EQ(S_OK, FreeAttachmentEncoderDecoder(first));
    EXPECT_EQ(S_OK, FreeAttachmentEncoderDecoder(second));
    EXPECT_EQ(S_OK, FreeAttachmentEncoderDecoder(nullptr));
}

// The second line break in a row closes the header block, and nothing follows it because a record
// has no body of its own.
TEST(MimeRecordEncode, TwoTagsInNameOrderAndAnEmptyBody) {
    const std::string expected = "Content-Description: x.doc\r\nContent-ID: a1\r\n\r\n";
    Encoded encoded = EncodeRecord(kRecordA);
    EXPECT_EQ(S_OK, encoded.result);
    EXPECT_EQ(expected, encoded.text);
    // The size counts the NUL: 28 characters for the description line, 16 for the ID line and 2
    // for the empty line make 46, so 47 comes back.
    EXPECT_EQ(expected.size() + 1, encoded.size);

    // Every tag, predefined or free, falls in by its name.
    encoded = EncodeRecord({{"Content-ID", "a1"},
                            {"X-ZU-Content-Size", "12"},
                            {"Content-Description", "x.doc"},
                            {"Content-Type", "text/plain; charset=us-ascii"},
                            {"Free", "f"}});
    EXPECT_EQ(
        "Content-Description: x.doc\r\nContent-ID: a1\r\nContent-Type: text/plain; "
        "charset=us-ascii\r\nFree: f\r\nX-ZU-Content-Size: 12\r\n\r\n",
        encoded.text);
}

// A capacity equal to the text's length is one short, since the NUL needs a byte too. For kRecordA
// 46 fails and reports 47, and 47 succeeds.
TEST(MimeRecordEncode, CapacityMustExceedTheLength) {
    const ZuULong length = static_cast<ZuULong>(EncodeRecord(kRecordA).text.size());
    Encoded tooSmall = EncodeRecord(kRecordA, length);
    EXPECT_EQ(TYPE_E_BUFFERTOOSMALL, tooSmall.result);
    EXPECT_EQ(length + 1, tooSmall.size);
    EXPECT_EQ("", tooSmall.text) << "buffer untouched";

    // The size reported by the failed call is used directly as the next capacity, the way a caller
    // is meant to retry.
    Encoded retried = EncodeRecord(kRecordA, tooSmall.size);
    EXPECT_EQ(S_OK, retried.result);
    EXPECT_EQ(length + 1, retried.size);
}

// A record needs both an ID and a non-empty description to pass. When it does not, the text and
// its size are still complete, so a caller cannot take this failure to mean that nothing was
// written.
TEST(MimeRecordEncode, ValidationComesAfterTheText) {
    for (const Tags& tags : {Tags{{"Content-ID", "a1"}}, Tags{{"Content-Description", "x"}},
                             Tags{{"Content-ID", "a1"}, {"Content-Description", ""}}}) {
        // Describe takes a whole list, hence the record is wrapped in one without list tags.
        SCOPED_TRACE(Describe({{}, {tags}}));
        Encoded encoded = EncodeRecord(tags);
        EXPECT_EQ(TYPE_E_UNSUPFORMAT, encoded.result);
        EXPECT_NE(encoded.text, "");
        EXPECT_EQ(encoded.text.size() + 1, encoded.size);
    }
}

// The calls share one size and one buffer, and these are compared once at the end; a change made
// by any of the calls would show there.
TEST(MimeEncode, NullArgumentsChangeNothing) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfo record = MakeRecord(kRecordA);
    CZuAttachmentInfoList list;
    char buffer[64] = "keep";
    ZuULong size = sizeof buffer;
    // A bare nullptr would fit both the record and the list overload, so the cast chooses which
    // one is tested.
    EXPECT_EQ(E_INVALIDARG,
              encoder.Encode(static_cast<CZuAttachmentInfo*>(nullptr), &size, buffer));
    EXPECT_EQ(E_INVALIDARG, encoder.Encode(&record, nullptr, buffer));
    EXPECT_EQ(E_INVALIDARG, encoder.Encode(&record, &size, nullptr));
    EXPECT_EQ(E_INVALIDARG,
              encoder.Encode(static_cast<CZuAttachmentInfoList*>(nullptr), &size, buffer));
    EXPECT_EQ(E_INVALIDARG, encoder.Encode(&list, nullptr, buffer));
    EXPECT_EQ(E_INVALIDARG, encoder.Encode(&list, &size, nullptr));
    EXPECT_EQ(E_INVALIDARG,
              encoder.Decode(&size, "A: 1", static_cast<CZuAttachmentInfo*>(nullptr)));
    EXPECT_EQ(E_INVALIDARG, encoder.Decode(nullptr, "A: 1", &record));
    EXPECT_EQ(E_INVALIDARG, encoder.Decode(&size, nullptr, &record));
    EXPECT_EQ(E_INVALIDARG,
              encoder.Decode(&size, "A: 1", static_cast<CZuAttachmentInfoList*>(nullptr)));
    EXPECT_EQ(E_INVALIDARG, encoder.Decode(nullptr, "A: 1", &list));
    EXPECT_EQ(E_INVALIDARG, encoder.Decode(&size, nullptr, &list));
    EXPECT_EQ(sizeof buffer, size);
    EXPECT_STREQ("keep", buffer);
}

// Without records there are no parts, so no content type and no boundary are written. The text has
// 21 characters and the size is 22.
TEST(MimeListEncode, EmptyListIsTheVersionAlone) {
    Encoded encoded = EncodeList(ListContent{});
    EXPECT_EQ(S_OK, encoded.result);
    EXPECT_EQ("MIME-Version: 1.0\r\n\r\n", encoded.text);
    EXPECT_EQ(encoded.text.size() + 1, encoded.size);
}

// A tag changes the value of these two fields but not their place or spelling: the version stays
// first and the content type second, ahead of the other list tags.
TEST(MimeListEncode, VersionAndContentTypeTagsReplaceTheMessagesOwn) {
    EXPECT_EQ("MIME-Version: 2.0\r\n\r\n", EncodeList({{{"MIME-Version", "2.0"}}, {}}).text);
    EXPECT_EQ("MIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\n",
              EncodeList({{{"Content-Type", "text/plain"}}, {}}).text);
    // Any spelling of the names is that field, so the text never holds two of them.
    EXPECT_EQ("MIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\n",
              EncodeList({{{"content-type", "text/plain"}}, {}}).text);
    EXPECT_EQ("MIME-Version: 2.0\r\n\r\n", EncodeList({{{"Mime-Version", "2.0"}}, {}}).text);
    // With several spellings of one field, one value is written. The lower-case names come last
    // both as given here and in byte order, and theirs are the values that appear: 3.0 and
    // text/html.
    EXPECT_EQ("MIME-Version: 3.0\r\nContent-Type: text/html\r\n\r\n",
              EncodeList({{{"CONTENT-TYPE", "text/plain"},
                           {"Content-Type", "text/x"},
                           {"MIME-VERSION", "2.0"},
                           {"mime-version", "3.0"},
                           {"content-type", "text/html"}},
                          {}})
                  .text);
}

// The exact spelling is enough for texts from the encoder, which writes the field as Content-Type
// however the tag was spelled. The placeholder keeps a missing field apart from an empty one.
std::string DecodedContentType(const ListContent& decoded) {
    for (const auto& [name, value] : decoded.listTags) {
        if (name == "Content-Type") {
            return value;
        }
    }
    return "<none>";
}

// Whatever Encode writes, Decode gives back: the records, in their order, and every list tag
// but the version and the content type, whose spellings the encoder owns.
TEST(MimeListEncode, WhatItWritesReadsBack) {
    struct Case {
        const char* label;
        // Tags may be given in any order here; the loop sorts the records before comparing them.
        ListContent content;
        // The list tags Decode gives back, the version and content type left out.
        Tags listTags;
        // How the content type that Decode gives back begins: a boundary of ours follows
        // "ZuAttach_".
        std::string type;
    };
    // Written out, these names give lines such as "--b: --b--", which begin like a delimiter. With
    // the boundary b such a line still has to be read as a field, because a colon follows "--b".
    const Tags withDashes = {
        {"--b", "--b--"}, {"--x", ""}, {"Content-Description", "d"}, {"Content-ID", "c"}};
    const std::string ours = "multipart/mixed; boundary=ZuAttach_";
    // The rows fall into three groups: lines that resemble a delimiter, folds at various places in
    // the content type, and types whose boundary is written in an unusual form. In the second row
    // the delimiter is "--x:", and the tag gives the line "--x: y", which begins with it but goes
    // on with other text. A fold loses its line break and keeps its white space, so "boundary="
    // followed by a fold and x reads back as "boundary= x".
    const Case cases[] = {
        {"a content type spelled otherwise, with its boundary",
         {{{"Content-type", "multipart/mixed; boundary=b"}, {"Message-ID", "m"}},
          {kRecordA, withDashes}},
         {{"Message-ID", "m"}},
         "multipart/mixed; boundary=b"},
        {"a line that begins with the caller's boundary but is no delimiter",
         {{{"Content-Type", "multipart/mixed; boundary=\"x:\""}},
          {kRecordA, {{"--x", "y"}, {"Content-ID", "c"}, {"Content-Description", "d"}}}},
         {},
         "multipart/mixed; boundary=\"x:\""},
        {"a value that begins with the caller's delimiter, after its field's name",
         {{{"Content-Type", "multipart/mixed; boundary=b"}},
          {kRecordA, {{"X-A", "--b"}, {"Content-ID", "c"}, {"Content-Description", "d"}}}},
         {},
         "multipart/mixed; boundary=b"},
        {"record names that begin with dashes and a boundary of ours",
         {{{"X-Fold", "a\r\n b"}}, {withDashes, kRecordA}},
         {{"X-Fold", "a b"}},
         ours},
        {"a fold before the boundary",
         {{{"Content-Type", "multipart/mixed;\r\n boundary=x"}}, {kRecordA}},
         {},
         "multipart/mixed; boundary=x"},
        {"a fold after the boundary's '='",
         {{{"Content-Type", "multipart/mixed; boundary=\r\n x"}}, {kRecordA}},
         {},
         "multipart/mixed; boundary= x"},
        {"a fold inside a quoted boundary",
         {{{"Content-Type", "multipart/mixed; boundary=\"x\r\n y\""}}, {kRecordA, withDashes}},
         {},
         "multipart/mixed; boundary=\"x y\""},
        {"a folded type",
         {{{"Content-Type", "\r\n multipart/related; type=a"}}, {kRecordA}},
         {},
         " multipart/related; type=a; boundary=ZuAttach_"},
        {"a fold at the end of the type",
         {{{"Content-Type", "multipart/related\r\n\t;;"}}, {kRecordA}},
         {},
         "multipart/related; boundary=ZuAttach_"},
        {"an RFC 2231 boundary",
         {{{"Content-Type", "multipart/mixed; boundary*=''x%20y"}}, {kRecordA}},
         {},
         "multipart/mixed; boundary*=''x%20y"},
        {"a type that another reader would not take, read as it stands",
         {{{"Content-Type", "multipart/mixed; a b; boundary=x"}}, {kRecordA}},
         {},
         "multipart/mixed; a b; boundary=x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Encoded encoded = EncodeList(c.content);
        ASSERT_EQ(encoded.result, S_OK);
        ListContent decoded = DecodeList(encoded.text);
        Tags listTags;
        // The two fields the encoder writes itself are set aside; a list without such tags gets
        // them on the way, and they would upset the comparison with the expected tags.
        for (const auto& tag : decoded.listTags) {
            if (tag.first != "Content-Type" && tag.first != "MIME-Version") {
                listTags.push_back(tag);
            }
        }
        EXPECT_EQ(listTags, c.listTags);
        // Only the beginning is compared, because a generated boundary goes on after "ZuAttach_"
        // with characters this test does not fix. A decoded type shorter than the expected one
        // fails as well.
        EXPECT_EQ(DecodedContentType(decoded).substr(0, c.type.size()), c.type);
        std::vector<Tags> records;
        // Passing the expected record through a real one puts its tags in name order. X-A,
        // Content-ID, Content-Description becomes Content-Description, Content-ID, X-A, as the
        // decoded side has it.
        for (const Tags& record : c.content.records) {
            CZuAttachmentInfo sorted = MakeRecord(record);
            records.push_back(TagsOf(sorted));
        }
        EXPECT_EQ(decoded.records, records);
    }
}

// A decoded list holds the text's own Content-Type and MIME-Version, in whatever spelling the
// text had; encoding it again takes them as those fields, so no field is added on the way.
TEST(MimeListEncode, EncodingADecodedListAddsNoField) {
    // The names are spelled unlike the encoder's own, and the content type stands before the
    // version, so both the spelling and the order have to change on the way back out.
    const std::string text =
        "content-type: multipart/mixed; boundary=b\r\nMime-Version: 1.0\r\nX: 1\r\n\r\n--b\r\n"
        "Content-ID: a1\r\nContent-Description: x.doc\r\n\r\n--b--\r\n";
    const ListContent decoded = DecodeList(text);
    ASSERT_EQ(decoded.records, (std::vector<Tags>{kRecordA}));
    CZuAttachmentInfoList list;
    Fill(list, decoded);
    const Encoded again = EncodeList(list);
    ASSERT_EQ(again.result, S_OK);
    // The same three list fields come out, now in the encoder's order and spelling. The text
    // differs from the first in that the record's tags are sorted and its part has an empty body
    // line before the close delimiter.
    EXPECT_EQ(
        again.text,
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\nX: 1\r\n\r\n--b\r\n"
        "Content-Description: x.doc\r\nContent-ID: a1\r\n\r\n\r\n--b--\r\n");
    EXPECT_EQ(DecodeList(again.text).records, decoded.records);
}

// A list that would not read back as it is, is refused before anything is written.
TEST(MimeListEncode, RefusesWhatWouldNotReadBack) {
    struct Case {
        const char* label;
        ListContent content;
    };
    // The boundary rows are built so that name, colon, space and value together spell a delimiter.
    // With the boundary "b: x" the close delimiter is "--b: x--", exactly the line that the tag
    // --b with the value x-- produces. With "x:" an empty value gives "--x: ", the delimiter plus
    // white space, which still counts as one. The later rows leave the boundary unclear: a quote
    // or comment that does not close, an empty boundary, or one given twice.
    const Case cases[] = {
        {"a record value that begins with a space",
         {{}, {{{"Content-ID", "c"}, {"Content-Description", " a.txt"}}}}},
        {"a list value that begins with a tab", {{{"Message-ID", "\tm"}}, {}}},
        {"a value of white space alone", {{{"X", " "}}, {}}},
        {"the caller's boundary as a record's line",
         {{{"Content-Type", "multipart/mixed; boundary=\"x:\""}}, {{{"--x", ""}, {"Z", "z"}}}}},
        {"the caller's close delimiter as a record's line",
         {{{"Content-Type", "multipart/mixed; boundary=\"b: x\""}}, {kRecordA, {{"--b", "x--"}}}}},
        {"the caller's boundary with white space after it",
         {{{"Content-Type", "multipart/mixed; boundary=\"b: v\""}}, {{{"--b", "v \t"}}}}},
        {"an unclosed quote", {{{"Content-Type", "multipart/mixed; x=\"open"}}, {kRecordA}}},
        {"an unclosed quote without records",
         {{{"Content-Type", "multipart/mixed; x=\"open"}}, {}}},
        {"an unclosed quote behind another fault",
         {{{"Content-Type", "multipart/mixed; a b; x=\"open"}}, {kRecordA}}},
        {"an unclosed quote after the boundary",
         {{{"Content-Type", "multipart/mixed; boundary=b; x=\"open"}}, {kRecordA}}},
        {"an unclosed comment", {{{"content-type", "multipart/mixed; (note"}}, {kRecordA}}},
        {"an empty quoted boundary",
         {{{"Content-Type", "multipart/mixed; boundary=\"\""}}, {kRecordA}}},
        {"an empty boundary", {{{"Content-Type", "multipart/mixed; boundary="}}, {kRecordA}}},
        {"a boundary of white space", {{{"Content-Type", "multipart/mixed; boundary=\" \""}}, {}}},
        {"a repeated boundary",
         {{{"Content-Type", "multipart/mixed; boundary=a; BOUNDARY=a"}}, {kRecordA}}},
        {"a boundary in both forms",
         {{{"Content-Type", "multipart/mixed; boundary=a; boundary*=''b"}}, {kRecordA}}},
        {"a repeated RFC 2231 section",
         {{{"Content-Type", "multipart/mixed; boundary*0=a; boundary*0=b"}}, {kRecordA}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The capacity is the one ExpectRefused compares with.
        ExpectRefused(EncodeList(c.content, 4096));
    }
    // The record Encode refuses a value with white space at its start as well.
    ExpectRefused(EncodeRecord({{"Content-ID", " c"}}, 4096));
}

// List tags are sorted by name, so A-Free moves ahead of Message-ID, while the records keep the
// order in which they were added. Inside each record the tags are sorted again.
TEST(MimeListEncode, FieldsInOrderAndOnePartPerRecord) {
    const ListContent content = {
        {{"Message-ID", "<m1@x>"}, {"X-ZU-ReferenceID_IMAP4", "17"}, {"A-Free", "first"}},
        {kRecordA, {{"Content-ID", "b2"}, {"Content-Description", "y.txt"}, {"Z", "z"}}}};
    Encoded encoded = EncodeList(content);
    ASSERT_EQ(S_OK, encoded.result);
    // The boundary is generated, so the expected text is built around the one found in the result.
    const std::string boundary = BoundaryOf(encoded.text);
    // BoundaryOf gives an empty string when there is no boundary; going on with it would only
    // produce a confusing mismatch below.
    ASSERT_NE(boundary, "");
    EXPECT_EQ("MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=" + boundary +
                  "\r\nA-Free: first\r\nMessage-ID: <m1@x>\r\nX-ZU-ReferenceID_IMAP4: 17\r\n\r\n"
                  "--" +
                  boundary +
                  "\r\nContent-Description: x.doc\r\nContent-ID: a1\r\n\r\n\r\n"
                  "--" +
                  boundary +
                  "\r\nContent-Description: y.txt\r\nContent-ID: b2\r\nZ: z\r\n\r\n\r\n"
                  "--" +
                  boundary + "--\r\n",
              encoded.text);
    EXPECT_EQ(encoded.text.size() + 1, encoded.size);
}

// The generated boundary must come out the same for equal lists. A text that varied could also
// vary in length, and the size reported by a too-small call would then be no use for the retry.
TEST(MimeListEncode, TextIsAFunctionOfTheList) {
    const ListContent content = {{{"Message-ID", "m"}}, {kRecordA}};
    EXPECT_EQ(EncodeList(content).text, EncodeList(content).text);
}

TEST(MimeListEncode, CapacityAndValidationAfterTheText) {
    const ListContent valid = {{}, {kRecordA}};
    const ZuULong length = static_cast<ZuULong>(EncodeList(valid).text.size());
    Encoded tooSmall = EncodeList(valid, length);
    EXPECT_EQ(TYPE_E_BUFFERTOOSMALL, tooSmall.result);
    EXPECT_EQ(length + 1, tooSmall.size);
    EXPECT_EQ("", tooSmall.text);
    EXPECT_EQ(S_OK, EncodeList(valid, length + 1).result);

    // The two records share both ID and name, and the ID is the fault reported. The text is
    // complete all the same, and decoding it gives both records back, since Decode does not check
    // for duplicates.
    Encoded duplicate = EncodeList({{}, {kRecordA, kRecordA}});
    EXPECT_EQ(TYPE_E_DUPLICATEID, duplicate.result);
    EXPECT_NE(duplicate.text, "");
    EXPECT_EQ(duplicate.text.size() + 1, duplicate.size);
    EXPECT_EQ(2u, DecodeList(duplicate.text).records.size());
}

// A multipart type from the list tag is used as it stands, boundary and all; without a
// boundary it gets one when there are records.
TEST(MimeListEncode, MultipartContentTypeTag) {
    // The caller's boundary has to be used for the delimiters too, not just copied into the
    // header; the close delimiter and the decoding below show that it is.
    Encoded kept =
        EncodeList({{{"Content-Type", "multipart/alternative; boundary=given"}}, {kRecordA}});
    EXPECT_NE(std::string::npos,
              kept.text.find("Content-Type: multipart/alternative; boundary=given\r\n"));
    EXPECT_NE(std::string::npos, kept.text.find("\r\n--given--\r\n"));
    EXPECT_EQ((std::vector<Tags>{kRecordA}), DecodeList(kept.text).records);

    // Without records there are no parts to delimit.
    EXPECT_EQ("MIME-Version: 1.0\r\nContent-Type: multipart/related\r\n\r\n",
              EncodeList({{{"Content-Type", "multipart/related"}}, {}}).text);

    // The generated boundary is added to the caller's type as a further parameter, so
    // multipart/related is kept and not replaced by multipart/mixed.
    Encoded generated = EncodeList({{{"Content-Type", "multipart/related"}}, {kRecordA}});
    EXPECT_NE(std::string::npos,
              generated.text.find("Content-Type: multipart/related; boundary=ZuAttach_"));
    EXPECT_EQ((std::vector<Tags>{kRecordA}), DecodeList(generated.text).records);
}

// The records need a multipart body: a single-part type from the list tag gives way.
TEST(MimeListEncode, SinglePartContentTypeTagWithRecordsKeepsMultipart) {
    // The caller's type is dropped entirely, not kept beside the multipart one: a second content
    // type would leave the reader to choose between them.
    Encoded encoded = EncodeList({{{"Content-Type", "text/plain"}}, {kRecordA}});
    EXPECT_EQ(S_OK, encoded.result);
    EXPECT_NE(std::string::npos, encoded.text.find("Content-Type: multipart/mixed; boundary="));
    EXPECT_EQ(std::string::npos, encoded.text.find("text/plain"));
    EXPECT_EQ((std::vector<Tags>{kRecordA}), DecodeList(encoded.text).records);
}

TEST(MimeListDecode, RoundTripAddsVersionAndContentTypeAndReusesThem) {
    // The values are chosen to be awkward: an empty value, 8-bit bytes, quotes, a semicolon inside
    // quotes, a negative size and a large date. The last record has no tags at all, so the result
    // is a validation failure over a complete text.
    const ListContent content = {
        {{"Message-ID", "<m1@example.com>"}, {"X-ZU-ReferenceID_POP3", "p 3"}, {"X-Empty", ""}},
        {kRecordA,
         {{"Content-ID", "c2"},
          {"Content-Description", "r\xe9sum\xe9 \"2\".doc"},
          {"X-ZU-Content-Size", "-5"},
          {"X-ZU-Content-Date", "4294967295"},
          {"Content-Type", "application/octet-stream; name=\"a;b\""}},
         {}}};
    Encoded encoded = EncodeList(content);
    ASSERT_EQ(TYPE_E_UNSUPFORMAT, encoded.result) << "the empty record fails validation";

    ListContent decoded = DecodeList(encoded.text);
    const std::string contentType = "multipart/mixed; boundary=" + BoundaryOf(encoded.text);
    ListContent expected = content;
    expected.listTags = {{"Content-Type", contentType},
                         {"MIME-Version", "1.0"},
                         {"Message-ID", "<m1@example.com>"},
                         {"X-Empty", ""},
                         {"X-ZU-ReferenceID_POP3", "p 3"}};
    expected.records.clear();
    for (const Tags& record : content.records) {
        CZuAttachmentInfo sorted = MakeRecord(record);
        expected.records.push_back(TagsOf(sorted));
    }
    EXPECT_EQ(expected, decoded) << Describe(decoded);

    // The decoded content type already carries the boundary, so the second encoding uses it as it
    // stands and gives the same text byte for byte.
    CZuAttachmentInfoList again;
    Fill(again, decoded);
    EXPECT_EQ(encoded.text, EncodeList(again).text);
}

// Decoding merges: a tag with the same name is replaced, other tags stay, and new records go
// behind those already there. A caller who wants just the text's content has to start with an
// empty list.
TEST(MimeListDecode, AddsToWhatTheListHolds) {
    CZuAttachmentInfoList list;
    Fill(list, {{{"Message-ID", "old"}, {"Keep", "k"}}, {kRecordA}});
    const std::string text =
        "Message-ID: new\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-ID: "
        "b2\r\n--b--\r\n";
    CZuEncoderMIME encoder;
    // 7 is less than the length of the text, yet all of it is decoded and the number comes back
    // unchanged.
    ZuULong size = 7;
    ASSERT_EQ(S_OK, encoder.Decode(&size, text.c_str(), &list));
    EXPECT_EQ(7u, size);
    ListContent content = ContentOf(list);
    EXPECT_EQ(
        (Tags{
            {"Content-Type", "multipart/mixed; boundary=b"}, {"Keep", "k"}, {"Message-ID", "new"}}),
        content.listTags);
    EXPECT_EQ((std::vector<Tags>{kRecordA, {{"Content-ID", "b2"}}}), content.records);
}

TEST(MimeListDecode, UnitSeparatorsAreLineBreaks) {
    Encoded encoded = EncodeList({{{"Message-ID", "m"}}, {kRecordA}});
    std::string separated;
    for (size_t i = 0; i < encoded.text.size(); ++i) {
        // At the last character compare looks at one character, not two, so it cannot match or
        // read beyond the text. After a match the extra step skips the line feed.
        if (encoded.text.compare(i, 2, "\r\n") == 0) {
            separated += '\x1f';
            ++i;
        } else {
            separated += encoded.text[i];
        }
    }
    EXPECT_EQ(DecodeList(encoded.text), DecodeList(separated));
    // Equality alone would also hold if both texts decoded to nothing; the record count rules that
    // out.
    EXPECT_EQ(1u, DecodeList(separated).records.size());
}

TEST(MimeDecode, SizeZeroDecodesNothing) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfo record = MakeRecord(kRecordA);
    CZuAttachmentInfoList list;
    ZuULong size = 0;
    EXPECT_EQ(S_OK, encoder.Decode(&size, "Content-ID: other\r\n", &record));
    EXPECT_EQ(S_OK, encoder.Decode(&size, "Message-ID: m\r\n", &list));
    // The record still has its two tags; had the text been read, its Content-ID would have
    // replaced a1.
    EXPECT_EQ(kRecordA.size(), TagsOf(record).size());
    EXPECT_EQ(ListContent{}, ContentOf(list));
}

// Names are compared exactly, so content-id and Content-ID end up as two tags. Of a repeated name
// the last value stays, a fold is joined to "a b", and the empty line ends the reading, so Body
// does not become a tag.
TEST(MimeRecordDecode, FieldsBecomeTagsAsTheyStand) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfo record = MakeRecord({{"Content-ID", "c1"}, {"Keep", "k"}});
    ZuULong size = 1;
    const char* text =
        "content-id: lower\r\nContent-ID: c2\r\nX: first\r\nX: second\r\nFold: a\r\n b\r\n\r\n"
        "Body: not read\r\n";
    ASSERT_EQ(S_OK, encoder.Decode(&size, text, &record));
    EXPECT_EQ((Tags{{"Content-ID", "c2"},
                    {"Fold", "a b"},
                    {"Keep", "k"},
                    {"X", "second"},
                    {"content-id", "lower"}}),
              TagsOf(record));

    CZuAttachmentInfo lower;
    ASSERT_EQ(S_OK, encoder.Decode(&size, "content-id: a1\r\n", &lower));
    const char* id = nullptr;
    // The ID is looked up under the exact name Content-ID, so a record decoded from the lower-case
    // field has none.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, lower.GetAttachmentID(&id));

    // No 0x1F conversion for a record.
    CZuAttachmentInfo separated;
    // The literal is split because B is a hex digit and would otherwise become part of the \x1f
    // escape.
    ASSERT_EQ(S_OK, encoder.Decode(&size,
                                   "A: 1\x1f"
                                   "B: 2",
                                   &separated));
    EXPECT_EQ((Tags{{"A",
                     "1\x1f"
                     "B: 2"}}),
              TagsOf(separated));
}

TEST(MimeValidateList, FirstFaultInIndexOrder) {
    struct Case {
        // A fault belongs to the record where it shows, so the position in this vector decides
        // which of several is reported.
        std::vector<Tags> records;
        ZuLong expected;
    };
    auto rec = [](const char* id, const char* name) {
        return Tags{{"Content-ID", id}, {"Content-Description", name}};
    };
    // The first duplicate row has other records between the equal IDs, so comparing neighbours
    // would not find it. Where ID and name both repeat, the ID wins. IDs that differ in case, a1
    // and A1, are distinct. In the last row record 1 has no name and record 2 repeats an ID; the
    // earlier record's fault is returned.
    const Case cases[] = {
        {{}, S_OK},
        {{rec("B", "1"), rec("A", "2"), rec("B", "3")}, TYPE_E_DUPLICATEID},
        {{rec("A", "1"), rec("B", "2"), rec("B", "3")}, TYPE_E_DUPLICATEID},
        {{rec("A", "same"), rec("B", "same")}, TYPE_E_NAMECONFLICT},
        {{rec("A", "same"), rec("A", "same")}, TYPE_E_DUPLICATEID},
        {{rec("a1", "x"), rec("A1", "y")}, S_OK},
        {{rec("A", "1"), {{"Content-ID", "B"}}, rec("A", "1")}, TYPE_E_UNSUPFORMAT},
    };
    CZuEncoderMIME encoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(zuattach::test::Describe({{}, c.records}));
        CZuAttachmentInfoList list;
        Fill(list, {{}, c.records});
        EXPECT_EQ(c.expected, encoder.ValidateAttachmentList(&list));
    }
    EXPECT_EQ(E_INVALIDARG, encoder.ValidateAttachmentList(nullptr));
}

// Tag texts that would change the message's structure are refused before anything is written.
TEST(MimeInjection, RefusedNamesAndValues) {
    // A field name ends at its colon, so a name that is empty or holds a colon, white space, a
    // control character or an 8-bit byte is refused.
    const std::vector<std::string> badNames = {
        "", "Two Words", "Colon:", "Tab\tName", "Del\x7f", "\xc3\xa9t\xc3\xa9", "New\r\nLine"};
    // A line break is accepted only as a fold, CR LF followed by white space and then some text;
    // alone, at the end or before a blank line it could end the field or the header block. The
    // unit separator is refused because decoding a list turns it into a line break.
    const std::vector<std::string> badValues = {
        "a\r\nInjected: x",
        "a\r\n\r\n--boundary\r\nContent-ID: evil",
        "line\nfeed",
        "carriage\rreturn",
        "ends with a break\r\n",
        "fold without text\r\n ",
        "fold without text\r\n \t\r\n more",
        "unit\x1fseparator",
        "bell\x07",
        "del\x7f",
    };
    for (const std::string& name : badNames) {
        SCOPED_TRACE("name " + name);
        // The same bad name goes in as a list tag, as a tag of a record in a list and as a tag of
        // a single record, since each is a separate way into the text.
        ExpectRefused(EncodeList({{{name, "v"}}, {}}, 4096));
        ExpectRefused(EncodeList({{}, {{{name, "v"}, {"Content-ID", "a"}}}}, 4096));
        ExpectRefused(EncodeRecord({{name, "v"}}, 4096));
    }
    // A refused byte anywhere in a long value, which is read several bytes at a time.
    std::vector<std::string> values = badValues;
    // Forty positions with four bytes each add 160 values to the ten above, so the refused byte
    // stands at the start, in the middle and at the end of the value.
    for (size_t at = 0; at < 40; ++at) {
        for (char refusedByte : {'\x01', '\x1f', '\x7f', '\n'}) {
            std::string value(40, 'v');
            value[at] = refusedByte;
            values.push_back(value);
        }
    }
    for (const std::string& value : values) {
        SCOPED_TRACE("value " + value);
        // Content-Type and MIME-Version replace lines the encoder writes itself, so their values
        // are tested apart from those of an ordinary tag.
        for (const char* name : {"Message-ID", "Content-Type", "MIME-Version"}) {
            SCOPED_TRACE(name);
            ExpectRefused(EncodeList({{{name, value}}, {}}, 4096));
        }
        // The first record is good and the bad value sits in the second. The buffer must still be
        // untouched, so the whole list has to be checked before the first byte is written.
        ExpectRefused(EncodeList({{}, {kRecordA, {{"Content-ID", "b"}, {"X", value}}}}, 4096));
        ExpectRefused(EncodeRecord({{"Content-ID", value}}, 4096));
    }
}

TEST(MimeInjection, FoldsAndOtherTextAreAccepted) {
    struct Case {
        const char* value;
        const char* decoded;
    };
    // Unfolding removes the line break and keeps the white space after it, so two spaces stay two
    // and a tab stays a tab. The 8-bit row also has 0x20, 0x7e and 0x80, the neighbours of the
    // refused bytes 0x1f and 0x7f.
    const Case cases[] = {
        {"a\r\n b", "a b"},
        {"a\r\n\tb\r\n  c", "a\tb  c"},
        {"tab\there", "tab\there"},
        {"8-bit \xc3\xa9\xff", "8-bit \xc3\xa9\xff"},
        {"\x80\x9f\xa0\xfe\xff\x7e\x20\x21 long 8-bit run \xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7",
         "\x80\x9f\xa0\xfe\xff\x7e\x20\x21 long 8-bit run \xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7"},
        {"a long value that folds\r\n after more than eight bytes",
         "a long value that folds after more than eight bytes"},
        {"--x--", "--x--"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The value is used both as a list tag and as a record's description, so the list header
        // and the part header are tested together.
        Encoded encoded = EncodeList(
            {{{"Message-ID", c.value}}, {{{"Content-ID", "a"}, {"Content-Description", c.value}}}});
        // An empty display name fails the validation after the text is written.
        ASSERT_EQ(encoded.result, *c.value == '\0' ? TYPE_E_UNSUPFORMAT : S_OK);
        ListContent decoded = DecodeList(encoded.text);
        const char* messageId = nullptr;
        CZuAttachmentInfoList list;
        // The decoded content goes into a real list again so that GetTag can look the value up by
        // name among the fields the encoder added.
        Fill(list, decoded);
        ASSERT_EQ(S_OK, list.GetTag("Message-ID", &messageId));
        EXPECT_STREQ(c.decoded, messageId);
        ASSERT_EQ(1u, decoded.records.size());
        EXPECT_EQ((Tags{{"Content-Description", c.decoded}, {"Content-ID", "a"}}),
                  decoded.records[0]);
    }
}

}  // namespace
