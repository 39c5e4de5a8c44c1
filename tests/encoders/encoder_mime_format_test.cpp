// The MIME encoder's FormatForTIF (descriptions sorted with their content hashes and a change
// indicator) and TruncateAttachmentListText (dropping attachments from the end of a MIME list).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <zuattach/encoder_mime.h>

namespace {

// Builds MIME texts from short attachment descriptions and checks what the encoder's sorting,
// hashing and truncating operations make of them. Attachments go through MakeList and EncodeList
// to become the input text, and small wrappers call the operation on a buffer with guard bytes and
// collect result, size and text. FormatForTIF is also compared with a step-by-step reference on
// random lists. Truncated texts are decoded again, so the tests see which parts and header tags
// survived.
struct Attachment {
    std::string description;  // empty: no description tag
    // Null adds no hash tag at all, while "" adds a tag with an empty value, which FormatForTIF
    // still prints as ",hash=".
    const char* hash = nullptr;
    bool changed = false;
    const char* extraName = nullptr;
    const char* extraValue = nullptr;
};

CZuAttachmentInfoList MakeList(const std::vector<Attachment>& attachments) {
    CZuAttachmentInfoList list;
    // This shows up as the "Message-ID" header, which the truncation tests look for after parts
    // have been dropped.
    list.SetReferenceID_Native("<m1@example.org>");
    int id = 0;
    for (const Attachment& a : attachments) {
        CZuAttachmentInfo record;
        // The ids differ even when descriptions repeat, so attachments with equal names remain
        // separate records.
        record.SetAttachmentID(("id" + std::to_string(id++)).c_str());
        if (!a.description.empty()) {
            record.SetDisplayName(a.description.c_str());
        }
        if (a.hash != nullptr) {
            record.AddTag("CONTENTHASH", a.hash);
        }
        if (a.changed) {
            record.AddTag("CONTENTCHANGED", "1");
        }
        if (a.extraName != nullptr) {
            record.AddTag(a.extraName, a.extraValue);
        }
        list.AddAttachment(record, nullptr);
    }
    return list;
}

// The MIME list text of `list`; validation failures (shared names, say) still give the text.
std::string EncodeList(CZuAttachmentInfoList& list) {
    CZuEncoderMIME encoder;
    // The first call offers no room and is made only for the size it reports; the second writes
    // into a buffer of that size. Both results are ignored on purpose, because a list with
    // repeated names must still yield its text.
    ZuULong size = 0;
    char probe[1];
    encoder.Encode(&list, &size, probe);
    std::vector<char> text(size);
    encoder.Encode(&list, &size, text.data());
    return std::string(text.data());
}

std::string EncodeAttachments(const std::vector<Attachment>& attachments) {
    CZuAttachmentInfoList list = MakeList(attachments);
    return EncodeList(list);
}

struct Formatted {
    ZuLong result;
    ZuULong size;
    std::string text;  // what the buffer holds, or "<untouched>"
};

Formatted FormatForTIF(const std::string& mime, ZuULong capacity) {
    CZuEncoderMIME encoder;
    // Eight '#' bytes follow the capacity, and any change to them means the operation wrote too
    // far.
    std::string buffer(capacity + 8, '#');
    ZuULong size = capacity;
    ZuLong result =
        encoder.FormatForTIF(static_cast<ZuULong>(mime.size()), mime.c_str(), &size, &buffer[0]);
    EXPECT_EQ(buffer.find_first_not_of('#', capacity), std::string::npos)
        << "written past the capacity";
    // An empty result still replaces the first '#' with a NUL, so "" and "<untouched>" stay
    // distinct.
    std::string text = buffer.find_first_not_of('#') == std::string::npos
                           ? "<untouched>"
                           : std::string(buffer.c_str());
    return {result, size, text};
}

// True for an empty string as well, so the caller checks the length of the indicator first.
bool IsLowerHex(const std::string& s) {
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) {
            return false;
        }
    }
    return true;
}

// ---- FormatForTIF

TEST(MimeFormatForTIF, HashesFollowTheirDescriptions) {
    const std::string mime = EncodeAttachments({{"b.txt", "77"}, {"a.doc"}});
    // The text has 5 + 1 + 5 + 8 = 19 bytes, the 8 being ",hash=77". It needs a capacity of 21 and
    // reports 22. The hash moves with b.txt when a.doc is sorted in front of it.
    Formatted f = FormatForTIF(mime, 21);
    EXPECT_EQ(f.result, S_OK);
    EXPECT_EQ(f.text, "a.doc,b.txt,hash=77");
    EXPECT_EQ(f.size, 22u);

    f = FormatForTIF(mime, 20);
    EXPECT_EQ(f.result, TYPE_E_BUFFERTOOSMALL);
    EXPECT_EQ(f.size, 22u);
    EXPECT_EQ(f.text, "<untouched>");
}

TEST(MimeFormatForTIF, SizesAreTheTextLengthPlusThree) {
    struct Case {
        std::vector<Attachment> attachments;
        std::string expected;
    };
    const Case cases[] = {
        {{{"C.pdf"}, {"b.txt"}, {"a.doc"}}, "C.pdf,a.doc,b.txt"},
        {{{"x", "1"}, {"y", "22"}}, "x,hash=1,y,hash=22"},
        {{{"only", ""}}, "only,hash="},
        {{{"\xE9t\xE9.txt"}, {"zeta"}, {"Zeta"}}, "Zeta,zeta,\xE9t\xE9.txt"},
        {{{"ab"}, {"a"}, {"abc"}}, "a,ab,abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string mime = EncodeAttachments(c.attachments);
        const ZuULong reported = static_cast<ZuULong>(c.expected.size() + 3);
        // Length plus two is the smallest capacity accepted, and length plus one must fail. Both
        // calls report length plus three, so the reported size is one more than is really needed.
        Formatted fits = FormatForTIF(mime, static_cast<ZuULong>(c.expected.size() + 2));
        EXPECT_EQ(fits.result, S_OK);
        EXPECT_EQ(fits.text, c.expected);
        EXPECT_EQ(fits.size, reported);

        Formatted tooSmall = FormatForTIF(mime, static_cast<ZuULong>(c.expected.size() + 1));
        EXPECT_EQ(tooSmall.result, TYPE_E_BUFFERTOOSMALL);
        EXPECT_EQ(tooSmall.size, reported);
        EXPECT_EQ(tooSmall.text, "<untouched>");
    }
}

TEST(MimeFormatForTIF, OneChangeIndicatorAppendedWithoutSeparator) {
    const std::string mime =
        EncodeAttachments({{"b.txt", "77", true}, {"a.doc", nullptr, true}, {"c", nullptr, true}});
    // Three attachments are marked as changed but only one indicator is expected. The stem has 21
    // bytes, so the text has 21 + 32 = 53 and the reported size is 56.
    const std::string stem = "a.doc,b.txt,hash=77,c";
    Formatted first = FormatForTIF(mime, 200);
    ASSERT_EQ(first.result, S_OK);
    EXPECT_EQ(first.size, stem.size() + 32 + 3);
    ASSERT_EQ(first.text.size(), stem.size() + 32);
    EXPECT_EQ(first.text.substr(0, stem.size()), stem);

    const std::string indicator = first.text.substr(stem.size());
    EXPECT_TRUE(IsLowerHex(indicator)) << indicator;
    // A version-4 GUID written in memory order: the version nibble is the high nibble of
    // Data3's second byte (byte 7), the variant bits top byte 8.
    EXPECT_EQ(indicator[14], '4') << indicator;
    EXPECT_NE(std::string("89ab").find(indicator[16]), std::string::npos) << indicator;

    // Each call makes a new indicator, so the output for a changed list differs from call to call
    // and only its stem can be compared.
    Formatted second = FormatForTIF(mime, 200);
    ASSERT_EQ(second.result, S_OK);
    EXPECT_NE(second.text.substr(stem.size()), indicator);

    // The indicator counts towards the size: one byte short of text + 2 is too small.
    Formatted tooSmall = FormatForTIF(mime, static_cast<ZuULong>(stem.size() + 32 + 1));
    EXPECT_EQ(tooSmall.result, TYPE_E_BUFFERTOOSMALL);
    EXPECT_EQ(tooSmall.size, stem.size() + 32 + 3);
}

TEST(MimeFormatForTIF, ChangeIndicatorOfTheExampleList) {
    // The changed attachment sorts first, yet the indicator stands at the very end, after the hash
    // of b.txt: 19 + 32 = 51 bytes of text and a size of 54.
    const std::string mime = EncodeAttachments({{"b.txt", "77"}, {"a.doc", nullptr, true}});
    Formatted f = FormatForTIF(mime, 100);
    ASSERT_EQ(f.result, S_OK);
    EXPECT_EQ(f.size, 54u);
    EXPECT_EQ(f.text.substr(0, 19), "a.doc,b.txt,hash=77");
    EXPECT_EQ(f.text.size(), 51u);
}

TEST(MimeFormatForTIF, TagsAreFoundByTheirExactNames) {
    // Tag names are compared byte for byte: other spellings are free tags of their own.
    const std::string mime = EncodeAttachments(
        {{"a", nullptr, false, "ContentHash", "1"}, {"b", nullptr, false, "contentchanged", "1"}});
    Formatted f = FormatForTIF(mime, 100);
    EXPECT_EQ(f.result, S_OK);
    EXPECT_EQ(f.text, "a,b");
}

TEST(MimeFormatForTIF, EqualDescriptionsKeepTheirHashesInExchangeOrder) {
    // Exchange steps over x(h1), x(h2), a(h3): position 0 takes a(h3), sending x(h1) to the
    // end; equal entries are never exchanged, so x(h2) stays before x(h1). A stable sort would
    // give the other order.
    const std::string mime = EncodeAttachments({{"x", "h1"}, {"x", "h2"}, {"a", "h3"}});
    Formatted f = FormatForTIF(mime, 100);
    EXPECT_EQ(f.result, S_OK);
    EXPECT_EQ(f.text, "a,hash=h3,x,hash=h2,x,hash=h1");
    // Each entry counts 1 for its name, 1 for a separator and 8 for the hash with its label, so
    // three make 30, and 2 more are added for the reported size.
    EXPECT_EQ(f.size, 32u);
}

// The reference: FormatForTIF's steps as the contract gives them, on the attachments themselves.
Formatted ReferenceFormatForTIF(const std::vector<Attachment>& attachments, ZuULong capacity) {
    // The capacity is checked before the empty list, so an empty list with no capacity is an error
    // and not an empty text.
    if (capacity == 0) {
        return {E_INVALIDARG, 0, "<untouched>"};
    }
    if (attachments.empty()) {
        return {S_OK, 1, ""};
    }
    std::vector<std::string> descriptions;
    std::vector<const char*> hashes;
    std::size_t count = 0;
    for (const Attachment& a : attachments) {
        // A missing description is reported ahead of a buffer that is too small, and the size
        // keeps the capacity.
        if (a.description.empty()) {
            return {TYPE_E_ELEMENTNOTFOUND, capacity, "<untouched>"};
        }
        descriptions.push_back(a.description);
        hashes.push_back(a.hash);
        // Every entry counts one separator, including the last, which has none in the text, so
        // count is the text length plus one. The 6 is the length of ",hash=". The change indicator
        // is left out, so the reference holds only for lists without changed attachments.
        count += a.description.size() + 1 + (a.hash != nullptr ? std::strlen(a.hash) + 6 : 0);
    }
    // With count at length plus one, this requires a capacity of at least length plus two, and
    // count + 2 gives the length plus three that is reported.
    if (count >= capacity) {
        return {TYPE_E_BUFFERTOOSMALL, static_cast<ZuULong>(count + 2), "<untouched>"};
    }
    // These exact exchange steps matter. Swapping i with every smaller later entry fixes the order
    // of equal names with different hashes, and std::sort or std::stable_sort could order them
    // otherwise.
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        for (std::size_t j = i + 1; j < descriptions.size(); ++j) {
            // string_view compares char as unsigned bytes, which puts 0xE9 after the ASCII
            // letters. The strict comparison leaves equal names where they are.
            if (std::string_view(descriptions[i]).compare(descriptions[j]) > 0) {
                std::swap(descriptions[i], descriptions[j]);
                std::swap(hashes[i], hashes[j]);
            }
        }
    }
    std::string text;
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        text += (i > 0 ? "," : "") + descriptions[i];
        if (hashes[i] != nullptr) {
            text += std::string(",hash=") + hashes[i];
        }
    }
    return {S_OK, static_cast<ZuULong>(count + 2), text};
}

// Random lists with repeated descriptions carrying different hashes, and now and then one
// without a description, at capacities around the size needed.
TEST(MimeFormatForTIF, MatchesTheContractsStepsOnRandomLists) {
    const char* const descriptions[] = {"a", "B", "b.txt", "a.doc", "\xE9", "b", "ab"};
    const char* const hashes[] = {nullptr, "1", "2", "ff", ""};
    // The fixed seed gives the same number sequence on each run, so a failing trial can be
    // repeated.
    std::mt19937 random(11);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<Attachment> attachments(random() % 30);
        // Using only the first few names makes repeats frequent; with one kind, every named
        // attachment is "a" and only the hashes tell the order.
        const std::size_t kinds = 1 + random() % 7;
        for (Attachment& a : attachments) {
            // About one attachment in 200 has no description, which brings the failing case into
            // the longer lists now and then.
            a.description = random() % 200 == 0 ? "" : descriptions[random() % kinds];
            a.hash = hashes[random() % 5];
        }
        const std::string mime = EncodeAttachments(attachments);
        // The capacity is far above what 29 short entries need, so this call yields the full text
        // unless a description is missing.
        const Formatted needed = ReferenceFormatForTIF(attachments, 1u << 20);
        // Ranges from the text length to the length plus three, on both sides of the length plus
        // two that is needed. For an empty list it can reach 0, which covers the invalid capacity.
        // When a description is missing, the length is that of "<untouched>", which serves just as
        // well because the failure does not depend on the capacity.
        const ZuULong capacity =
            needed.text.size() + 2 - (random() % 3 == 0 ? random() % 3 : 0) + random() % 2;
        const Formatted expected = ReferenceFormatForTIF(attachments, capacity);
        SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(attachments.size()) +
                     " attachments, capacity " + std::to_string(capacity));
        const Formatted f = FormatForTIF(mime, capacity);
        EXPECT_EQ(f.result, expected.result);
        EXPECT_EQ(f.size, expected.size);
        EXPECT_EQ(f.text, expected.text);
    }
}

TEST(MimeFormatForTIF, AnAttachmentWithoutDescriptionFailsTheCall) {
    // The attachments around the nameless one are complete, but no partial text is written for
    // them.
    const std::string mime = EncodeAttachments({{"a", "1"}, {"", "2", true}, {"c", "3"}});
    Formatted f = FormatForTIF(mime, 100);
    EXPECT_EQ(f.result, TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(f.size, 100u);
    EXPECT_EQ(f.text, "<untouched>");
}

TEST(MimeFormatForTIF, EmptyInputAndArgumentErrors) {
    CZuEncoderMIME encoder;
    char buffer[4] = {'#', '#', '#', '#'};
    ZuULong size = sizeof buffer;
    // With length 0 the text is not read, and the size becomes 1 for the NUL alone, not length
    // plus three.
    EXPECT_EQ(encoder.FormatForTIF(0, "ignored", &size, buffer), S_OK);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(buffer[0], '\0');

    // A message without parts is an empty list too.
    const std::string noParts = EncodeAttachments({});
    Formatted f = FormatForTIF(noParts, 1);
    EXPECT_EQ(f.result, S_OK);
    EXPECT_EQ(f.size, 1u);
    EXPECT_EQ(f.text, "");

    size = 0;
    buffer[0] = '#';
    // The arguments are checked even when the length is 0, so an empty list does not excuse a
    // capacity of 0 or a null pointer.
    EXPECT_EQ(encoder.FormatForTIF(0, "", &size, buffer), E_INVALIDARG);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(encoder.FormatForTIF(0, "", nullptr, buffer), E_INVALIDARG);
    size = 4;
    EXPECT_EQ(encoder.FormatForTIF(0, "", &size, nullptr), E_INVALIDARG);
    EXPECT_EQ(encoder.FormatForTIF(5, nullptr, &size, buffer), E_INVALIDARG);
    EXPECT_EQ(size, 4u);
}

TEST(MimeFormatForTIF, ReadsTheTextThroughTheListDecode) {
    // The list Decode reads 0x1F as a line break, and so the Format operation does.
    std::string mime = EncodeAttachments({{"b.txt", "77"}, {"a.doc"}});
    std::string separated;
    for (std::size_t i = 0; i < mime.size(); ++i) {
        // Both bytes of a CR LF pair turn into a single 0x1F; the extra increment steps over the
        // LF.
        if (mime.compare(i, 2, "\r\n") == 0) {
            separated += '\x1F';
            ++i;
        } else {
            separated += mime[i];
        }
    }
    EXPECT_EQ(FormatForTIF(separated, 64).text, "a.doc,b.txt,hash=77");

    // A class derived from the encoder changes what its Format operations read.
    struct FixedListEncoder : CZuEncoderMIME {
        using CZuEncoderMIME::Decode;
        // Ignores the text entirely, so "fixed,hash=1" can appear only if FormatForTIF calls the
        // list Decode virtually. Its 12 bytes give a size of 15.
        ZuLong Decode(ZuULong*, const char*, CZuAttachmentInfoList* list) override {
            CZuAttachmentInfo record;
            record.SetDisplayName("fixed");
            record.AddTag("CONTENTHASH", "1");
            list->AddAttachment(record, nullptr);
            return S_OK;
        }
    } encoder;
    char buffer[32];
    ZuULong size = sizeof buffer;
    EXPECT_EQ(encoder.FormatForTIF(4, "text", &size, buffer), S_OK);
    EXPECT_STREQ(buffer, "fixed,hash=1");
    EXPECT_EQ(size, 15u);
}

// ---- TruncateAttachmentListText

struct Truncated {
    ZuLong result;
    ZuULong size;
    std::string text;
};

// The claimed size is separate from the real length so that tests can pass a wrong one. The guard
// bytes start after the text's NUL, because the operation shortens in place and may use only the
// storage the text already had.
Truncated Truncate(const std::string& mime, ZuULong limit, ZuULong claimedSize) {
    CZuEncoderMIME encoder;
    std::string buffer = mime + '\0' + std::string(8, '#');
    ZuULong size = claimedSize;
    ZuLong result = encoder.TruncateAttachmentListText(limit, &size, &buffer[0]);
    EXPECT_EQ(buffer.substr(mime.size() + 1), std::string(8, '#')) << "written past the text";
    return {result, size, std::string(buffer.c_str())};
}

Truncated Truncate(const std::string& mime, ZuULong limit) {
    return Truncate(mime, limit, static_cast<ZuULong>(mime.size()));
}

CZuAttachmentInfoList Decode(const std::string& mime) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfoList list;
    ZuULong size = static_cast<ZuULong>(mime.size());
    EXPECT_EQ(encoder.Decode(&size, mime.c_str(), &list), S_OK);
    return list;
}

std::vector<std::string> Descriptions(CZuAttachmentInfoList& list) {
    std::vector<std::string> names;
    // The list holds the position of the walk itself, so it is reset to begin at the first
    // attachment whatever was done with the list before.
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    while (list.GetNextAttachment(&record) == S_OK) {
        const char* name = nullptr;
        // Each record must have a description here, as a std::string cannot be built from a null
        // pointer.
        record->GetDisplayName(&name);
        names.push_back(name);
    }
    return names;
}

std::string ListTag(CZuAttachmentInfoList& list, const char* name) {
    const char* value = nullptr;
    return list.GetTag(name, &value) == S_OK ? value : "<absent>";
}

// Only the first attachment has a hash, which lets a test check that the tags of a surviving part
// are kept.
const std::vector<Attachment> kFour = {{"one.txt", "h1"}, {"two.txt"}, {"three.txt"}, {"four.txt"}};

TEST(MimeTruncate, ShortTextsAndLimitZero) {
    const std::string mime = EncodeAttachments(kFour);
    const ZuULong length = static_cast<ZuULong>(mime.size());

    // A text exactly as long as the limit is left byte for byte as it was; shortening starts only
    // when the size exceeds the limit.
    for (ZuULong limit : std::initializer_list<ZuULong>{length, length + 1, 100000u}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        Truncated t = Truncate(mime, limit);
        EXPECT_EQ(t.result, S_OK);
        EXPECT_EQ(t.size, length);
        EXPECT_EQ(t.text, mime);
    }
    // No text fits a limit of 0, so the result is the empty text with S_OK, not an error.
    Truncated t = Truncate(mime, 0);
    EXPECT_EQ(t.result, S_OK);
    EXPECT_EQ(t.size, 0u);
    EXPECT_EQ(t.text, "");

    // The size is taken as the caller gives it: 0 is at most any limit.
    t = Truncate(mime, 5, 0);
    EXPECT_EQ(t.result, S_OK);
    EXPECT_EQ(t.size, 0u);
    EXPECT_EQ(t.text, mime);
}

TEST(MimeTruncate, NullArguments) {
    CZuEncoderMIME encoder;
    char buffer[] = "text";
    ZuULong size = 4;
    EXPECT_EQ(encoder.TruncateAttachmentListText(1, nullptr, buffer), E_INVALIDARG);
    EXPECT_EQ(encoder.TruncateAttachmentListText(1, &size, nullptr), E_INVALIDARG);
    // The null check comes before the shortcut for limit 0.
    EXPECT_EQ(encoder.TruncateAttachmentListText(0, nullptr, buffer), E_INVALIDARG);
    EXPECT_STREQ(buffer, "text");
    EXPECT_EQ(size, 4u);
}

TEST(MimeTruncate, DropsPartsFromTheEndUntilShorterThanTheLimit) {
    const std::string mime = EncodeAttachments(kFour);
    CZuAttachmentInfoList original = Decode(mime);

    // One byte less than the text: removing the last part is enough.
    Truncated three = Truncate(mime, static_cast<ZuULong>(mime.size() - 1));
    ASSERT_EQ(three.result, S_OK);
    EXPECT_EQ(three.size, three.text.size());
    CZuAttachmentInfoList shortened = Decode(three.text);
    EXPECT_EQ(Descriptions(shortened),
              (std::vector<std::string>{"one.txt", "two.txt", "three.txt"}));
    // The whole value must stay the same, including the boundary, since the parts that remain are
    // still separated by it.
    EXPECT_EQ(ListTag(shortened, "Content-Type"), ListTag(original, "Content-Type"));
    EXPECT_EQ(ListTag(shortened, "Message-ID"), "<m1@example.org>");
    EXPECT_EQ(ListTag(shortened, "MIME-Version"), "1.0");
    CZuAttachmentInfo* first = nullptr;
    ASSERT_EQ(shortened.GetAttachment(0, &first), S_OK);
    const char* hash = nullptr;
    EXPECT_EQ(first->GetTag("CONTENTHASH", &hash), S_OK);
    EXPECT_STREQ(hash, "h1");

    // A limit just above that text keeps three parts; a limit equal to its length counts as
    // too long while parts are dropped, so one more goes.
    const ZuULong threeLength = static_cast<ZuULong>(three.text.size());
    EXPECT_EQ(Truncate(mime, threeLength + 1).text, three.text);
    Truncated two = Truncate(mime, threeLength);
    ASSERT_EQ(two.result, S_OK);
    CZuAttachmentInfoList twoList = Decode(two.text);
    EXPECT_EQ(Descriptions(twoList), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(two.size, two.text.size());
}

TEST(MimeTruncate, WithoutPartsOnlyTheHeaderStaysWithoutContentType) {
    const std::string mime = EncodeAttachments(kFour);
    // The same list tags and no records: the header alone, which has no "Content-Type".
    const std::string header = EncodeAttachments({});
    ASSERT_EQ(header.find("Content-Type"), std::string::npos);

    // Once no parts are left, a header exactly as long as the limit is kept, whereas a text that
    // still has parts must be shorter than the limit.
    Truncated t = Truncate(mime, static_cast<ZuULong>(header.size()));
    EXPECT_EQ(t.result, S_OK);
    EXPECT_EQ(t.text, header);
    EXPECT_EQ(t.size, header.size());
    CZuAttachmentInfoList list = Decode(t.text);
    EXPECT_EQ(Descriptions(list), std::vector<std::string>{});
    EXPECT_EQ(ListTag(list, "Message-ID"), "<m1@example.org>");
    EXPECT_EQ(ListTag(list, "Content-Type"), "<absent>");

    // Even the header is too long: the empty text.
    t = Truncate(mime, static_cast<ZuULong>(header.size() - 1));
    EXPECT_EQ(t.result, S_OK);
    EXPECT_EQ(t.size, 0u);
    EXPECT_EQ(t.text, "");
}

TEST(MimeTruncate, AMessageWithoutPartsLosesItsContentType) {
    // With no parts to drop, the only thing that can shorten this message is leaving out its
    // content type, and the result equals the header of an empty list.
    CZuAttachmentInfoList list = MakeList({});
    list.AddTag("Content-Type", "text/plain; charset=us-ascii");
    const std::string mime = EncodeList(list);
    ASSERT_NE(mime.find("text/plain"), std::string::npos);
    const std::string header = EncodeAttachments({});

    Truncated t = Truncate(mime, static_cast<ZuULong>(mime.size() - 1));
    EXPECT_EQ(t.result, S_OK);
    EXPECT_EQ(t.text, header);
}

TEST(MimeTruncate, OnlyTheExactNameContentTypeIsLeftOut) {
    const std::string mime =
        "MIME-Version: 1.0\r\n"
        "content-type: multipart/mixed; boundary=\"b\"\r\n"
        "X-Note: kept\r\n"
        "\r\n"
        "--b\r\n"
        "Content-Description: a\r\n"
        "\r\n"
        "\r\n"
        "--b--\r\n";
    // One byte too long is enough to drop the single part. The lower-case header then stays, even
    // though it names a boundary that no longer occurs, because the name is compared byte for
    // byte.
    Truncated t = Truncate(mime, static_cast<ZuULong>(mime.size() - 1));
    EXPECT_EQ(t.result, S_OK);
    EXPECT_EQ(t.text,
              "MIME-Version: 1.0\r\n"
              "content-type: multipart/mixed; boundary=\"b\"\r\n"
              "X-Note: kept\r\n"
              "\r\n");
}

TEST(MimeTruncate, ASizeClaimingMoreThanTheTextFailsWithTheTextKept) {
    // Bare LF line ends come back as CR LF, longer than the text that was there: writing the
    // result could run past the caller's storage, whose size the call cannot know.
    std::string mime =
        "MIME-Version: 1.0\n"
        "Content-Type: multipart/mixed; boundary=\"b\"\n";
    // These 40 lines gain 40 bytes when their ends become CR LF, more than the 29 bytes one part
    // takes up, so even after a part is dropped the new text would be longer than the old one.
    for (int i = 0; i < 40; ++i) {
        mime += "X-A: 1\n";
    }
    mime +=
        "\n"
        "--b\n"
        "Content-Description: a\n"
        "\n"
        "\n"
        "--b\n"
        "Content-Description: b\n"
        "\n"
        "\n"
        "--b--\n";
    // The limit lies above the real length, so it is the claimed size, 50 bytes over the limit,
    // that makes the call try to shorten at all.
    Truncated t = Truncate(mime, static_cast<ZuULong>(mime.size() + 50),
                           static_cast<ZuULong>(mime.size() + 100));
    // On this failure the size keeps the claimed value and the text its bare LF line ends, so the
    // caller still has the input as it was.
    EXPECT_EQ(t.result, E_FAIL);
    EXPECT_EQ(t.size, mime.size() + 100);
    EXPECT_EQ(t.text, mime);
}

}  // namespace
