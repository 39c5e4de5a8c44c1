// MimeToTags and TagsToMime: one-call conversions between MIME text and tag string.
#include <gtest/gtest.h>

#include <zuattach/conversion.h>
#include <zuattach/encoder_mime.h>
#include <zuattach/tag_string.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/list_support.h"

namespace {

using zuattach::test::ContentOf;
using zuattach::test::Fill;
using zuattach::test::ListContent;
using zuattach::test::Tags;

// The spaces at both ends belong to the block. The text is 60 characters long, which the sizes 60,
// 61 and 62 in the tests below rely on.
const char kTagString[] = " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>><<c2::b.doc>> <<ZUEND>> ";

// The MIME text of a list; lists that fail validation have their text written too.
std::string MimeOf(const ListContent& content) {
    CZuAttachmentInfoList list;
    Fill(list, content);
    CZuEncoderMIME encoder;
    std::vector<char> buffer(4096);
    // Goes in as the capacity and comes back as the size of the text with its terminator, which
    // the EXPECT compares with strlen + 1.
    ZuULong size = static_cast<ZuULong>(buffer.size());
    encoder.Encode(&list, &size, buffer.data());
    EXPECT_EQ(size, std::strlen(buffer.data()) + 1);
    return buffer.data();
}

const ListContent kExample = {{{"Message-ID", "m1"}},
                              {{{"Content-ID", "c1"}, {"Content-Description", "a.txt"}},
                               {{"Content-ID", "c2"}, {"Content-Description", "b.doc"}}}};

// What a buffer reads as when the call did not write its first byte.
const char kUntouched[] = "(untouched)";

// The result of MimeToTags into a heap buffer of exactly `capacity` bytes, so that a write
// past it is caught by AddressSanitizer.
struct Converted {
    ZuLong result;
    ZuULong size;
    std::string tags;
};

// Fills the buffer with '#' and takes a changed first byte as proof of writing. A capacity of 0
// still allocates one byte, so there is something to inspect, while the call itself is told 0.
// `size` keeps what the call left in it.
Converted ToTags(const std::string& mime, ZuULong capacity) {
    std::unique_ptr<char[]> tags(new char[capacity > 0 ? capacity : 1]);
    std::memset(tags.get(), '#', capacity > 0 ? capacity : 1);
    std::vector<char> text(mime.begin(), mime.end());
    text.push_back('\0');
    Converted converted;
    converted.size = capacity;
    converted.result = MimeToTags(text.data(), &converted.size, tags.get());
    converted.tags = tags[0] != '#' ? std::string(tags.get()) : kUntouched;
    return converted;
}

TEST(MimeToTags, ExampleListGivesTheSixtyCharacterTagString) {
    const std::string mime = MimeOf(kExample);
    Converted converted = ToTags(mime, 100);
    EXPECT_EQ(S_OK, converted.result);
    EXPECT_EQ(kTagString, converted.tags);
    // The reported size is two more than the 60 characters, one above what the text and its
    // terminator take. A capacity of 61 is therefore enough, yet 62 is still reported.
    EXPECT_EQ(62u, converted.size);

    EXPECT_EQ(S_OK, ToTags(mime, 61).result);
    EXPECT_EQ(62u, ToTags(mime, 61).size);
}

// The working capacity is the caller's: no byte beyond it is written, and the reported size
// is enough for the retry.
TEST(MimeToTags, TooSmallReportsWhatSufficesAndWritesNothing) {
    const std::string mime = MimeOf(kExample);
    // 60 is the largest capacity that fails: the characters fit but the terminator does not.
    for (ZuULong capacity : {0u, 1u, 60u}) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        Converted converted = ToTags(mime, capacity);
        EXPECT_EQ(TYPE_E_BUFFERTOOSMALL, converted.result);
        EXPECT_EQ(62u, converted.size);
        EXPECT_EQ(kUntouched, converted.tags);

        // Retrying with exactly the reported size has to succeed, which is the contract a caller
        // relies on when it asks with a small buffer first.
        Converted retried = ToTags(mime, converted.size);
        EXPECT_EQ(S_OK, retried.result);
        EXPECT_EQ(kTagString, retried.tags);
    }
}

TEST(MimeToTags, MissingIdsGiveTheEmptyTextAndKeepTheSize) {
    struct Case {
        const char* what;
        std::string mime;
    };
    const Case cases[] = {
        {"empty text", ""},
        {"no Message-ID", MimeOf({{}, {{{"Content-ID", "c1"}, {"Content-Description", "a"}}}})},
        {"part without Content-Description",
         MimeOf({{{"Message-ID", "m"}}, {{{"Content-ID", "c"}}}})},
        {"part without Content-ID",
         MimeOf({{{"Message-ID", "m"}}, {{{"Content-Description", "d"}}}})},
        {"case matters", "message-id: m\r\n\r\n"},
    };
    // The size keeps the caller's capacity, so it must not be read as a text length after this
    // failure. With room the buffer receives an empty string. With capacity 0 the missing id is
    // still what gets reported, not the lack of room, and even the terminator is left out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Converted converted = ToTags(c.mime, 100);
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, converted.result);
        EXPECT_EQ(100u, converted.size);
        EXPECT_EQ("", converted.tags);

        Converted noRoom = ToTags(c.mime, 0);
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, noRoom.result);
        EXPECT_EQ(0u, noRoom.size);
        EXPECT_EQ(kUntouched, noRoom.tags);
    }
}

TEST(MimeToTags, NullArguments) {
    char mime[] = "Message-ID: m\r\n\r\n";
    char tags[16] = "keep";
    ZuULong size = sizeof tags;
    EXPECT_EQ(E_INVALIDARG, MimeToTags(mime, nullptr, tags));
    EXPECT_EQ(E_INVALIDARG, MimeToTags(mime, &size, nullptr));
    // With everything null the result is E_INVALIDARG, so the size and output pointers are checked
    // before the MIME text, whose absence alone gives E_FAIL. None of these calls changes the size
    // or the buffer.
    EXPECT_EQ(E_INVALIDARG, MimeToTags(nullptr, nullptr, nullptr));
    EXPECT_EQ(E_FAIL, MimeToTags(nullptr, &size, tags));
    EXPECT_EQ(sizeof tags, size);
    EXPECT_STREQ("keep", tags);
}

TEST(MimeToTags, ReadsLineBreaksWrittenAsUnitSeparators) {
    std::string mime = MimeOf(kExample);
    std::string separated;
    for (size_t i = 0; i < mime.size(); ++i) {
        if (mime.compare(i, 2, "\r\n") == 0) {
            separated += '\x1f';
            // Skips the '\n' as well, so each "\r\n" pair becomes a single 0x1F.
            ++i;
        } else {
            separated += mime[i];
        }
    }
    EXPECT_EQ(kTagString, ToTags(separated, 100).tags);
}

struct ToMime {
    ZuLong result;
    std::string mime;
    std::string tags;
};

// TagsToMime edits the tag text in place, so it gets a writable copy, and `tags` returns what is
// left of it. With `nullMime` the call receives a null output but the full capacity; the local
// buffer then stays at '#' and reads as untouched.
ToMime FromTags(const std::string& tagText, ZuULong capacity = 4096, bool nullMime = false) {
    std::vector<char> mime(capacity > 0 ? capacity : 1, '#');
    std::vector<char> tags(tagText.begin(), tagText.end());
    tags.push_back('\0');
    ToMime converted;
    converted.result = TagsToMime(nullMime ? nullptr : mime.data(), capacity, tags.data());
    converted.mime = mime[0] != '#' ? std::string(mime.data()) : kUntouched;
    converted.tags = tags.data();
    return converted;
}

ListContent Decode(const std::string& mime) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfoList list;
    ZuULong size = 1;
    EXPECT_EQ(S_OK, encoder.Decode(&size, mime.c_str(), &list));
    return ContentOf(list);
}

TEST(TagsToMime, WritesTheListAndCutsTheBlock) {
    ToMime converted = FromTags(std::string("Hello.") + kTagString + "Bye.");
    ASSERT_EQ(S_OK, converted.result);
    // The spaces around the block go with it, so the surrounding text joins without a gap.
    EXPECT_EQ("Hello.Bye.", converted.tags);
    EXPECT_EQ(0u, converted.mime.find("MIME-Version: 1.0\r\nContent-Type: multipart/mixed; "));
    EXPECT_NE(std::string::npos,
              converted.mime.find("\r\nContent-Description: a.txt\r\nContent-ID: c1\r\n"));

    ListContent decoded = Decode(converted.mime);
    ASSERT_EQ(3u, decoded.listTags.size());
    // Decoded tags come in byte order of their names, not in the order of the text: 'C' sorts
    // before 'M', and "MIME-Version" before "Message-ID" because 'I' is lower than 'e'. The value
    // of Content-Type is not compared, only its name.
    EXPECT_EQ("Content-Type", decoded.listTags[0].first);
    EXPECT_EQ((Tags{{"MIME-Version", "1.0"}, {"Message-ID", "m1"}}),
              Tags(decoded.listTags.begin() + 1, decoded.listTags.end()));
    EXPECT_EQ((std::vector<Tags>{{{"Content-Description", "a.txt"}, {"Content-ID", "c1"}},
                                 {{"Content-Description", "b.doc"}, {"Content-ID", "c2"}}}),
              decoded.records);
}

TEST(TagsToMime, BlockWithoutAttachmentsHasNoContentType) {
    ToMime converted = FromTags(" <<ZUBEGIN>> <<UID:m1>> <<ZUEND>> ");
    EXPECT_EQ(S_OK, converted.result);
    EXPECT_EQ("MIME-Version: 1.0\r\nMessage-ID: m1\r\n\r\n", converted.mime);
}

TEST(TagsToMime, FailuresOfTheTagString) {
    ToMime none = FromTags("no block here");
    EXPECT_EQ(TYPE_E_UNSUPFORMAT, none.result);
    EXPECT_EQ(kUntouched, none.mime);
    EXPECT_EQ("no block here", none.tags);

    // The block is well formed except for the line break inside the file name. It is refused as a
    // whole: no MIME text is written and the block stays in the tag string.
    const std::string broken = " <<ZUBEGIN>> <<UID:m1>><<c1::a\r\n.txt>> <<ZUEND>> ";
    ToMime lineBreak = FromTags(broken);
    EXPECT_EQ(ZU_E_TAGBLOCKLINEBREAK, lineBreak.result);
    EXPECT_EQ(kUntouched, lineBreak.mime);
    EXPECT_EQ(broken, lineBreak.tags);

    char mime[16] = "keep";
    EXPECT_EQ(E_INVALIDARG, TagsToMime(mime, sizeof mime, nullptr));
    EXPECT_STREQ("keep", mime);
}

// The block is cut out of `tags` even when the Encode after it fails.
TEST(TagsToMime, FailuresOfTheEncodeStillCutTheBlock) {
    const std::string text = std::string("x") + kTagString;
    // The length leaves out the terminator, so using it as the capacity is one byte short and
    // length + 1 is the smallest capacity that works.
    const size_t length = FromTags(text).mime.size();

    ToMime tooSmall = FromTags(text, static_cast<ZuULong>(length));
    EXPECT_EQ(TYPE_E_BUFFERTOOSMALL, tooSmall.result);
    EXPECT_EQ(kUntouched, tooSmall.mime);
    EXPECT_EQ("x", tooSmall.tags);
    EXPECT_EQ(S_OK, FromTags(text, static_cast<ZuULong>(length + 1)).result);

    ToMime nullMime = FromTags(text, 4096, true);
    EXPECT_EQ(E_INVALIDARG, nullMime.result);
    EXPECT_EQ("x", nullMime.tags);

    ToMime duplicate = FromTags(" <<ZUBEGIN>> <<UID:m1>><<c1::a>><<c1::b>> <<ZUEND>> ");
    EXPECT_EQ(TYPE_E_DUPLICATEID, duplicate.result);
    // A repeated Content-ID is reported, but the text is written all the same and decodes to both
    // records. The caller has to check the result and not judge by the output.
    EXPECT_EQ(2u, Decode(duplicate.mime).records.size());

    ToMime sameName = FromTags(" <<ZUBEGIN>> <<UID:m1>><<c1::a>><<c2::a>> <<ZUEND>> ");
    EXPECT_EQ(TYPE_E_NAMECONFLICT, sameName.result);
}

// A tag block holds no line break, but other control bytes would reach the header.
TEST(TagsToMime, ControlBytesInTheBlockAreRefused) {
    // The first literal is split because a hex escape takes every hex digit that follows: unsplit,
    // the "1" would become part of the escape. The '.' after \x01 ends that escape by itself.
    for (const char* block : {" <<ZUBEGIN>> <<UID:m\x1f"
                              "1>> <<ZUEND>> ",
                              " <<ZUBEGIN>> <<UID:m1>><<c1::a\x01.txt>> <<ZUEND>> "}) {
        SCOPED_TRACE(block);
        ToMime converted = FromTags(block);
        EXPECT_EQ(ZU_E_INVALIDDATA, converted.result);
        EXPECT_EQ(kUntouched, converted.mime);
    }
}

TEST(Conversion, TagStringRoundTrip) {
    // Covers an id that has angle brackets of its own, so three '>' meet at its end, as well as
    // spaces and UTF-8 bytes in ids and file names. Each block must come back byte for byte.
    const std::vector<std::string> blocks = {
        kTagString,
        " <<ZUBEGIN>> <<UID:<abc@example.com>>> <<ZUEND>> ",
        " <<ZUBEGIN>> <<UID:m>><<id 1::file name.doc>><<\xc3\xa9::r\xc3\xa9sum\xc3\xa9.pdf>> "
        "<<ZUEND>> ",
    };
    for (const std::string& block : blocks) {
        SCOPED_TRACE(block);
        ToMime mime = FromTags(block);
        ASSERT_EQ(S_OK, mime.result);
        Converted back = ToTags(mime.mime, 1000);
        EXPECT_EQ(S_OK, back.result);
        EXPECT_EQ(block, back.tags);
        // The same margin of two as in the example list: 60 characters there gave 62.
        EXPECT_EQ(block.size() + 2, back.size);
    }
}

}  // namespace
