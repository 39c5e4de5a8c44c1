/// @file
/// The modern C++ interface: value types, functions that return what they make, and errors as
/// `std::filesystem` reports them.
///
/// Header-only, C++17, in namespace zuattach, over the C interface `<zuattach/zuattach_c.h>`:
/// the C functions are the one thing it calls, so a program compiled by another compiler than
/// the library's (Microsoft's against the MinGW DLL, say) uses it all the same, and the
/// library's rules (tag order, number reading, the retries of the caller buffers) are the
/// library's own, not copies.
///
/// Records and lists are plain values (`Record`, `AttachmentList`): copied, compared and read
/// without the library, handed to it only inside the functions below. Every function throws
/// zuattach::error (a std::system_error in zuattach::category()) when the library refuses, and
/// has an overload that takes a `std::error_code&` and throws nothing of the library's: it sets
/// the code and returns an empty value. Both throw std::bad_alloc when memory runs out in the
/// header's own values, and pass on what a caller's callback throws.
#ifndef ZUATTACH_ZUATTACH_HPP
#define ZUATTACH_ZUATTACH_HPP

#if __cplusplus < 201703L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 201703L)
#error "<zuattach/zuattach.hpp> needs C++17 (-std=c++17 or later)"
#endif

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "zuattach_c.h"

namespace zuattach {

/// @name Errors
/// @{

namespace detail {

class ResultCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "zuattach"; }
    std::string message(int code) const override {
        const char* name = zu_result_name(static_cast<zu_result>(code));
        const char* sentence = zu_result_message(static_cast<zu_result>(code));
        if (name == nullptr || sentence == nullptr) {
            static const char kHex[] = "0123456789ABCDEF";
            std::string text = "result 0x";
            const auto bits = static_cast<std::uint32_t>(code);
            for (int shift = 28; shift >= 0; shift -= 4) {
                text += kHex[(bits >> shift) & 0xF];
            }
            return text;
        }
        return std::string(name) + ": " + sentence;
    }
    std::error_condition default_error_condition(int code) const noexcept override {
        switch (code) {
            case ZU_E_OUTOFMEMORY:
                return std::make_error_condition(std::errc::not_enough_memory);
            case ZU_E_INVALIDARG:
            case ZU_E_POINTER:
                return std::make_error_condition(std::errc::invalid_argument);
            default:
                return std::error_condition(code, *this);
        }
    }
};

}  // namespace detail

/// The category of the library's result codes: name() is "zuattach", message() names the code
/// and says what it means ("TYPE_E_DUPLICATEID: Two records of the list share an attachment
/// id."). E_OUTOFMEMORY compares equal to std::errc::not_enough_memory, E_INVALIDARG and
/// E_POINTER to std::errc::invalid_argument.
inline const std::error_category& category() noexcept {
    static const detail::ResultCategory instance;
    return instance;
}

/// A result code of the library as a std::error_code.
inline std::error_code make_error_code(zu_result result) noexcept {
    return std::error_code(static_cast<int>(result), category());
}

/// What the throwing functions throw: a std::system_error whose code is the library's result
/// code in category().
class error : public std::system_error {
  public:
    /// The error of `result`, with what() saying where it arose.
    error(zu_result result, const std::string& where)
        : std::system_error(make_error_code(result), where) {}
    /// The library's result code.
    zu_result result() const noexcept { return static_cast<zu_result>(code().value()); }
};

/// The name of a result code ("TYPE_E_BUFFERTOOSMALL"), empty for a code the library never
/// gives.
inline std::string_view result_name(zu_result result) noexcept {
    const char* name = zu_result_name(result);
    return name != nullptr ? std::string_view(name) : std::string_view();
}

/// The version of the library loaded, "major.minor.patch" (ZU_VERSION_STRING is the one this
/// header belongs to).
inline std::string_view version() noexcept {
    return zu_version();
}
/// @}

/// @name Values
/// @{

/// Tags, names to values, in byte order of the names, as the library keeps them. Names and
/// values are bytes without NUL: a function handed one with a NUL fails with E_INVALIDARG.
using Tags = std::map<std::string, std::string, std::less<>>;

namespace detail {

inline std::optional<std::string> Find(const Tags& tags, std::string_view name) {
    const auto found = tags.find(name);
    if (found == tags.end()) {
        return std::nullopt;
    }
    return found->second;
}

inline void Store(Tags& tags, std::string_view name, std::string_view value) {
    const auto found = tags.find(name);
    if (found != tags.end()) {
        found->second.assign(value.data(), value.size());
    } else {
        tags.emplace(std::string(name), std::string(value));
    }
}

inline bool Drop(Tags& tags, std::string_view name) {
    const auto found = tags.find(name);
    if (found == tags.end()) {
        return false;
    }
    tags.erase(found);
    return true;
}

}  // namespace detail

/// An attachment record: its tags, with the predefined ones by name.
class Record {
  public:
    /// A record without tags.
    Record() = default;
    /// A record of these tags.
    explicit Record(Tags tags) : m_tags(std::move(tags)) {}

    /// Every tag, in name order: `for (const auto& [name, value] : record.tags())`.
    const Tags& tags() const noexcept { return m_tags; }
    /// The value of the tag `name`, if the record has it.
    std::optional<std::string> get(std::string_view name) const {
        return detail::Find(m_tags, name);
    }
    /// Stores `value` under `name`, replacing an earlier value.
    void set(std::string_view name, std::string_view value) { detail::Store(m_tags, name, value); }
    /// Removes the tag `name`; false when there was none.
    bool remove(std::string_view name) { return detail::Drop(m_tags, name); }

    /// The attachment id, "Content-ID".
    std::optional<std::string> content_id() const { return get(ZU_TAG_CONTENT_ID); }
    /// The display name, "Content-Description".
    std::optional<std::string> display_name() const { return get(ZU_TAG_DISPLAY_NAME); }
    /// The content type, "Content-Type".
    std::optional<std::string> type() const { return get(ZU_TAG_CONTENT_TYPE); }
    /// The local file name, "X-ZU-Local-Name".
    std::optional<std::string> local_name() const { return get(ZU_TAG_LOCAL_NAME); }
    /// The size, "X-ZU-Content-Size", read as the library reads it (CZuAttachmentInfo::GetSize).
    std::optional<std::int32_t> size() const;
    /// The date, "X-ZU-Content-Date", read as the library reads it.
    std::optional<std::uint32_t> date() const;
    /// Stores the attachment id.
    void set_content_id(std::string_view id) { set(ZU_TAG_CONTENT_ID, id); }
    /// Stores the display name.
    void set_display_name(std::string_view name) { set(ZU_TAG_DISPLAY_NAME, name); }
    /// Stores the content type.
    void set_type(std::string_view type) { set(ZU_TAG_CONTENT_TYPE, type); }
    /// Stores the local file name.
    void set_local_name(std::string_view name) { set(ZU_TAG_LOCAL_NAME, name); }
    /// Stores the size as decimal text.
    void set_size(std::int32_t size) { set(ZU_TAG_SIZE, std::to_string(size)); }
    /// Stores the date as decimal text.
    void set_date(std::uint32_t date) { set(ZU_TAG_DATE, std::to_string(date)); }

    /// Records are equal when their tags are.
    friend bool operator==(const Record& a, const Record& b) { return a.m_tags == b.m_tags; }
    /// Records differ when their tags do.
    friend bool operator!=(const Record& a, const Record& b) { return !(a == b); }

  private:
    Tags m_tags;
};

/// The attachment records of one message, in order, with its list tags.
class AttachmentList {
  public:
    /// The records, read only.
    using const_iterator = std::vector<Record>::const_iterator;

    /// An empty list.
    AttachmentList() = default;
    /// A list of these list tags and records.
    AttachmentList(Tags tags, std::vector<Record> records)
        : m_tags(std::move(tags)), m_records(std::move(records)) {}

    /// The list tags in name order.
    const Tags& tags() const noexcept { return m_tags; }
    /// The value of the list tag `name`, if the list has it.
    std::optional<std::string> tag(std::string_view name) const {
        return detail::Find(m_tags, name);
    }
    /// Stores the list tag `value` under `name`.
    void set_tag(std::string_view name, std::string_view value) {
        detail::Store(m_tags, name, value);
    }
    /// Removes the list tag `name`; false when there was none.
    bool remove_tag(std::string_view name) { return detail::Drop(m_tags, name); }
    /// The message's own id, "Message-ID".
    std::optional<std::string> message_id() const { return tag(ZU_TAG_MESSAGE_ID); }
    /// Stores the message's own id.
    void set_message_id(std::string_view id) { set_tag(ZU_TAG_MESSAGE_ID, id); }

    /// The records in order.
    const std::vector<Record>& records() const noexcept { return m_records; }
    /// The record at `index`, to change it; `index` is below size().
    Record& record(std::size_t index) { return m_records.at(index); }
    /// The first record, for `for (const Record& record : list)`.
    const_iterator begin() const noexcept { return m_records.begin(); }
    /// Past the last record.
    const_iterator end() const noexcept { return m_records.end(); }
    /// The number of records.
    std::size_t size() const noexcept { return m_records.size(); }
    /// Whether the list has no record.
    bool empty() const noexcept { return m_records.empty(); }
    /// The record at `index`, which is below size().
    const Record& operator[](std::size_t index) const { return m_records.at(index); }
    /// Appends `record`; returns its index.
    std::size_t add(Record record) {
        m_records.push_back(std::move(record));
        return m_records.size() - 1;
    }
    /// Removes the record at `index`, which is below size().
    void remove(std::size_t index) { m_records.erase(m_records.begin() + index); }

    /// Lists are equal when their list tags and records are.
    friend bool operator==(const AttachmentList& a, const AttachmentList& b) {
        return a.m_tags == b.m_tags && a.m_records == b.m_records;
    }
    /// Lists differ when their list tags or records do.
    friend bool operator!=(const AttachmentList& a, const AttachmentList& b) { return !(a == b); }

  private:
    Tags m_tags;
    std::vector<Record> m_records;
};

/// One attachment of a scanned message, as `zuattach scan --json` lists it: the values of its
/// record by name.
class Attachment {
  public:
    /// The attachment of a scanned record, whose part has the charset `charset` ("" for none).
    explicit Attachment(Record record, std::string charset = std::string())
        : m_record(std::move(record)), m_charset(std::move(charset)) {}

    /// Its part path, "2" or "1.3" ("X-ZU-Part").
    std::string part() const { return Value(ZU_TAG_PART); }
    /// Its name, unique in the message ("Content-Description").
    std::string name() const { return Value(ZU_TAG_DISPLAY_NAME); }
    /// Its local name, a file name safe on Linux and Windows ("X-ZU-Local-Name").
    std::string local_name() const { return Value(ZU_TAG_LOCAL_NAME); }
    /// Its type, type/subtype in lower case ("Content-Type").
    std::string type() const { return Value(ZU_TAG_CONTENT_TYPE); }
    /// Its decoded size in bytes ("X-ZU-Content-Size"): 64 bits wide, though the scanner caps
    /// it at 2147483647; 0 when the record has none.
    std::uint64_t size() const {
        const std::string text = Value(ZU_TAG_SIZE);
        std::uint64_t size = 0;
        std::from_chars(text.data(), text.data() + text.size(), size);
        return size;
    }
    /// "attachment" or "inline", or empty when the part says neither ("Content-Disposition").
    std::string disposition() const { return Value(ZU_TAG_DISPOSITION); }
    /// The "charset" parameter of its Content-Type in lower case ("utf-8"), from the part walk;
    /// empty when the part has none.
    const std::string& charset() const noexcept { return m_charset; }
    /// Its Content-ID, unique in the message.
    std::optional<std::string> content_id() const { return m_record.content_id(); }
    /// The SHA-256 of its content, 64 lower-case hex digits, when the scan was asked for it
    /// ("CONTENTHASH").
    std::optional<std::string> sha256() const { return m_record.get(ZU_TAG_CONTENT_HASH); }
    /// Where its content was saved, for a list the tool wrote with --extract ("X-ZU-Saved-As").
    std::optional<std::string> saved_as() const { return m_record.get("X-ZU-Saved-As"); }
    /// All of its tags.
    const Tags& tags() const noexcept { return m_record.tags(); }
    /// Its record.
    const Record& record() const noexcept { return m_record; }

  private:
    std::string Value(std::string_view name) const { return m_record.get(name).value_or(""); }

    Record m_record;
    std::string m_charset;
};

/// Damage the scanner worked around in a message, as zu_message_defect() tells it.
struct Defect {
    /// The part path of the part it concerns; empty for the message itself, the path of the
    /// enclosing part for a message enclosed in one.
    std::string part;
    /// Its name, one of the scanner's vocabulary ("truncated", "base64-junk", ...).
    std::string defect;

    /// Defects are equal when their parts and names are.
    friend bool operator==(const Defect& a, const Defect& b) {
        return a.part == b.part && a.defect == b.defect;
    }
    /// Defects differ when their parts or names do.
    friend bool operator!=(const Defect& a, const Defect& b) { return !(a == b); }
};

/// One entity of a scanned message as the part walk tells it (zu_message_part()): multiparts
/// and body texts as well as attachments. Texts are UTF-8; one the part does not have is empty.
struct Part {
    /// The "X-ZU-Part" path ("1", "1.2"); a message's own multipart has its message's path ("").
    std::string path;
    /// The depth the walk counts: the message's own entity 0, the parts of a multipart one more.
    std::uint32_t depth = 0;
    /// type/subtype in lower case.
    std::string type;
    /// The Content-Type's parameters in the order of their first appearance, each name once, in
    /// lower case and without the sections of RFC 2231; their values decoded.
    std::vector<std::pair<std::string, std::string>> parameters;
    /// The "charset" parameter in lower case.
    std::string charset;
    /// The Content-Disposition's type in lower case.
    std::string disposition;
    /// For an attachment the display name its record gets before names are made unique; for
    /// another part the file name it gives.
    std::string name;
    /// The Content-Transfer-Encoding in lower case.
    std::string transfer_encoding;
    /// The decoded length in bytes, not bounded at 2147483647; none for a multipart.
    std::optional<std::uint64_t> size;
    /// For an attachment, the index of its record in the message's list.
    std::optional<std::size_t> record;
    /// For a message's own entity with a Date that can be read: seconds since 1970 UTC.
    std::optional<std::uint32_t> date;
    /// A multipart, whose parts follow it.
    bool multipart = false;
    /// Directly inside a multipart/related.
    bool in_related = false;
    /// Directly inside a multipart/alternative.
    bool in_alternative = false;
    /// A message's own entity: the message's, or that of a message enclosed in a part.
    bool message_entity = false;

    /// Whether the scan made a record of the part.
    bool is_attachment() const noexcept { return record.has_value(); }

    /// Parts are equal when all their fields are.
    friend bool operator==(const Part& a, const Part& b) {
        return a.path == b.path && a.depth == b.depth && a.type == b.type &&
               a.parameters == b.parameters && a.charset == b.charset &&
               a.disposition == b.disposition && a.name == b.name &&
               a.transfer_encoding == b.transfer_encoding && a.size == b.size &&
               a.record == b.record && a.date == b.date && a.multipart == b.multipart &&
               a.in_related == b.in_related && a.in_alternative == b.in_alternative &&
               a.message_entity == b.message_entity;
    }
    /// Parts differ when a field does.
    friend bool operator!=(const Part& a, const Part& b) { return !(a == b); }
};

/// A scanned message: its ids, its attachments, its defects and its parts.
class Message {
  public:
    /// An empty message.
    Message() = default;
    /// The message of a scanned list, with the defects and the parts the scan told; each
    /// attachment gets the charset of its part.
    explicit Message(AttachmentList list, std::vector<Defect> defects = {},
                     std::vector<Part> parts = {})
        : m_list(std::move(list)), m_defects(std::move(defects)), m_parts(std::move(parts)) {
        std::vector<std::string> charsets(m_list.size());
        for (const Part& part : m_parts) {
            if (part.record && *part.record < charsets.size()) {
                charsets[*part.record] = part.charset;
            }
        }
        m_attachments.reserve(m_list.size());
        for (std::size_t index = 0; index < m_list.size(); ++index) {
            m_attachments.emplace_back(m_list[index], std::move(charsets[index]));
        }
    }
    /// Its "Message-ID" as it stands, when it has one.
    std::optional<std::string> message_id() const { return m_list.message_id(); }
    /// Its decoded subject, when it has one.
    std::optional<std::string> subject() const { return m_list.tag(ZU_TAG_SUBJECT); }
    /// Its attachments in walk order.
    const std::vector<Attachment>& attachments() const noexcept { return m_attachments; }
    /// Every defect of the message in walk order, each (part, defect) once; empty for a message
    /// read without damage. The list tag "X-ZU-Defects" holds them up to its 999 bytes.
    const std::vector<Defect>& defects() const noexcept { return m_defects; }
    /// Every entity of the message in walk order: its own, multiparts, body texts and
    /// attachments (with ScanOptions::enclosed_messages those of enclosed messages too).
    const std::vector<Part>& parts() const noexcept { return m_parts; }
    /// The attachment list the scanner made, to encode, format or merge.
    const AttachmentList& list() const noexcept { return m_list; }

  private:
    AttachmentList m_list;
    std::vector<Attachment> m_attachments;
    std::vector<Defect> m_defects;
    std::vector<Part> m_parts;
};

/// What a scan adds to each record and reads.
struct ScanOptions {
    bool content_hashes = false;     ///< Each attachment gets its sha256().
    bool enclosed_messages = false;  ///< The attachments of enclosed messages follow their part.
};

/// The text forms of lists and records.
enum class Form {
    mime,            ///< The MIME form (CZuEncoderMIME).
    length_prefixed  ///< The length-prefixed form (CZuEncoderIA), lookups in Mimes.ini.
};

/// What read_tag_string() finds: the list of the tag block and the text without it.
struct TagStringRead {
    AttachmentList list;  ///< The message id and the records of the block.
    std::string rest;     ///< The text with the block cut out.
};

/// Where the content of one attachment goes, a piece at a time; an empty one passes it over.
using ContentSink = std::function<void(std::string_view piece)>;
/// @}

namespace detail {

struct FreeList {
    void operator()(zu_list* list) const noexcept { zu_list_free(list); }
};
struct FreeRecord {
    void operator()(zu_record* record) const noexcept { zu_record_free(record); }
};
struct FreeEncoder {
    void operator()(zu_encoder* encoder) const noexcept { zu_encoder_free(encoder); }
};
struct FreeText {
    void operator()(char* text) const noexcept { zu_free(text); }
};
struct FreeMessage {
    void operator()(zu_message* message) const noexcept { zu_message_free(message); }
};
using ListHandle = std::unique_ptr<zu_list, FreeList>;
using RecordHandle = std::unique_ptr<zu_record, FreeRecord>;
using EncoderHandle = std::unique_ptr<zu_encoder, FreeEncoder>;
using TextHandle = std::unique_ptr<char, FreeText>;
using MessageHandle = std::unique_ptr<zu_message, FreeMessage>;

// False, with `ec` set, for a failure; success codes (0 or more) are no error.
inline bool Ok(zu_result result, std::error_code& ec) {
    if (result < 0) {
        ec = make_error_code(result);
        return false;
    }
    return true;
}

// Text for a function that reads up to a NUL: E_INVALIDARG when `text` holds one.
inline bool TerminatedCopy(std::string_view text, std::string& copy, std::error_code& ec) {
    if (text.find('\0') != std::string_view::npos) {
        ec = make_error_code(ZU_E_INVALIDARG);
        return false;
    }
    copy.assign(text.data(), text.size());
    return true;
}

inline bool HasNoNul(const Tags& tags) {
    for (const auto& [name, value] : tags) {
        if (name.find('\0') != std::string::npos || value.find('\0') != std::string::npos) {
            return false;
        }
    }
    return true;
}

// Runs `call(&text, &length)` of a C function that hands out text, and returns the text.
template <typename Call>
std::string TextOf(std::error_code& ec, Call call) {
    char* text = nullptr;
    std::size_t length = 0;
    const zu_result result = call(&text, &length);
    TextHandle owner(text);
    if (!Ok(result, ec) || text == nullptr) {
        return std::string();
    }
    return std::string(text, length);
}

// Tags from a walk of `next(&name, &value)` until it fails.
template <typename Next>
Tags TagsOf(Next next) {
    Tags tags;
    const char* name = nullptr;
    const char* value = nullptr;
    while (next(&name, &value) == ZU_S_OK) {
        tags.emplace(name, value);
    }
    return tags;
}

inline Tags TagsOf(zu_record* record) {
    zu_record_reset_tags(record);
    return TagsOf([&](const char** name, const char** value) {
        return zu_record_next_tag(record, name, value);
    });
}

inline RecordHandle HandleOf(const Record& record, std::error_code& ec) {
    zu_record* made = nullptr;
    if (!HasNoNul(record.tags())) {
        ec = make_error_code(ZU_E_INVALIDARG);
        return RecordHandle();
    }
    if (!Ok(zu_record_create(&made), ec)) {
        return RecordHandle();
    }
    RecordHandle handle(made);
    for (const auto& [name, value] : record.tags()) {
        if (!Ok(zu_record_set_tag(made, name.c_str(), value.c_str()), ec)) {
            return RecordHandle();
        }
    }
    return handle;
}

inline ListHandle HandleOf(const AttachmentList& list, std::error_code& ec) {
    zu_list* made = nullptr;
    if (!HasNoNul(list.tags()) || !Ok(zu_list_create(&made), ec)) {
        if (!ec) {
            ec = make_error_code(ZU_E_INVALIDARG);
        }
        return ListHandle();
    }
    ListHandle handle(made);
    for (const auto& [name, value] : list.tags()) {
        if (!Ok(zu_list_set_tag(made, name.c_str(), value.c_str()), ec)) {
            return ListHandle();
        }
    }
    for (const Record& record : list) {
        RecordHandle added = HandleOf(record, ec);
        if (!added || !Ok(zu_list_add_record(made, added.get(), nullptr), ec)) {
            return ListHandle();
        }
    }
    return handle;
}

inline AttachmentList ValueOf(zu_list* list) {
    zu_list_reset_tags(list);
    Tags tags = TagsOf(
        [&](const char** name, const char** value) { return zu_list_next_tag(list, name, value); });
    std::uint32_t count = 0;
    zu_list_record_count(list, &count);
    std::vector<Record> records;
    records.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        zu_record* record = nullptr;
        zu_list_record(list, index, &record);
        records.emplace_back(TagsOf(record));
    }
    return AttachmentList(std::move(tags), std::move(records));
}

inline std::string PartText(const zu_part* part,
                            zu_result(ZU_CALL* get)(const zu_part*, const char**)) {
    const char* text = "";
    get(part, &text);
    return text;
}

inline Part PartOf(const zu_part* handle) {
    Part part;
    part.path = PartText(handle, zu_part_path);
    zu_part_depth(handle, &part.depth);
    part.type = PartText(handle, zu_part_type);
    std::uint32_t count = 0;
    zu_part_parameter_count(handle, &count);
    part.parameters.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        const char* name = "";
        const char* value = "";
        zu_part_parameter(handle, index, &name, &value);
        part.parameters.emplace_back(name, value);
    }
    part.charset = PartText(handle, zu_part_charset);
    part.disposition = PartText(handle, zu_part_disposition);
    part.name = PartText(handle, zu_part_name);
    part.transfer_encoding = PartText(handle, zu_part_transfer_encoding);
    std::uint64_t size = 0;
    if (zu_part_size(handle, &size) == ZU_S_OK) {
        part.size = size;
    }
    std::uint32_t number = 0;
    if (zu_part_record(handle, &number) == ZU_S_OK) {
        part.record = number;
    }
    if (zu_part_date(handle, &number) == ZU_S_OK) {
        part.date = number;
    }
    std::uint32_t flags = 0;
    zu_part_flags(handle, &flags);
    part.multipart = (flags & ZU_PART_MULTIPART) != 0;
    part.in_related = (flags & ZU_PART_IN_RELATED) != 0;
    part.in_alternative = (flags & ZU_PART_IN_ALTERNATIVE) != 0;
    part.message_entity = (flags & ZU_PART_MESSAGE_ENTITY) != 0;
    return part;
}

inline Message MessageOf(zu_message* message) {
    zu_list* list = nullptr;
    zu_message_list(message, &list);
    std::uint32_t count = 0;
    zu_message_defect_count(message, &count);
    std::vector<Defect> defects;
    defects.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        const char* part = nullptr;
        const char* name = nullptr;
        zu_message_defect(message, index, &part, &name);
        defects.push_back(Defect{part, name});
    }
    zu_message_part_count(message, &count);
    std::vector<Part> parts;
    parts.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        const zu_part* part = nullptr;
        zu_message_part(message, index, &part);
        parts.push_back(PartOf(part));
    }
    return Message(ValueOf(list), std::move(defects), std::move(parts));
}

inline EncoderHandle EncoderOf(Form form, std::error_code& ec) {
    zu_encoder* made = nullptr;
    const zu_result result = form == Form::mime
                                 ? zu_encoder_create_mime(&made)
                                 : zu_encoder_create_length_prefixed(nullptr, nullptr, &made);
    Ok(result, ec);
    return EncoderHandle(made);
}

inline std::uint32_t OptionsOf(const ScanOptions& options) {
    return (options.content_hashes ? ZU_SCAN_CONTENT_HASHES : 0u) |
           (options.enclosed_messages ? ZU_SCAN_ENCLOSED_MESSAGES : 0u);
}

// The value `call(ec)` returns, or zuattach::error thrown for its failure.
template <typename Call>
auto OrThrow(const char* where, Call call) {
    std::error_code ec;
    auto value = call(ec);
    if (ec) {
        throw error(static_cast<zu_result>(ec.value()), where);
    }
    return value;
}

// Content to a caller's sink. What the sink throws stops the operation with E_FAIL and is
// thrown again once the library has returned, so that no exception crosses the C interface.
struct SinkState {
    ContentSink sink;
    std::exception_ptr thrown;
};

inline zu_result ZU_CALL Deliver(void* context, const char* data, std::size_t length) {
    auto* state = static_cast<SinkState*>(context);
    try {
        state->sink(std::string_view(data, length));
        return ZU_S_OK;
    } catch (...) {
        state->thrown = std::current_exception();
        return ZU_E_FAIL;
    }
}

template <typename Opener>
struct OpenerState {
    Opener* opener;
    SinkState current;
};

template <typename Opener>
zu_result ZU_CALL Open(void* context, std::uint32_t index, const char* part, zu_content_sink* sink,
                       void** sinkContext) {
    auto* state = static_cast<OpenerState<Opener>*>(context);
    try {
        state->current.sink = (*state->opener)(static_cast<std::size_t>(index), part);
    } catch (...) {
        state->current.thrown = std::current_exception();
        return ZU_E_FAIL;
    }
    if (state->current.sink) {
        *sink = &Deliver;
        *sinkContext = &state->current;
    }
    return ZU_S_OK;
}

}  // namespace detail

inline std::optional<std::int32_t> Record::size() const {
    if (!get(ZU_TAG_SIZE)) {
        return std::nullopt;
    }
    std::error_code ec;
    const detail::RecordHandle handle = detail::HandleOf(*this, ec);
    std::int32_t size = 0;
    if (!handle || zu_record_get_size(handle.get(), &size) != ZU_S_OK) {
        return std::nullopt;
    }
    return size;
}

inline std::optional<std::uint32_t> Record::date() const {
    if (!get(ZU_TAG_DATE)) {
        return std::nullopt;
    }
    std::error_code ec;
    const detail::RecordHandle handle = detail::HandleOf(*this, ec);
    std::uint32_t date = 0;
    if (!handle || zu_record_get_date(handle.get(), &date) != ZU_S_OK) {
        return std::nullopt;
    }
    return date;
}

/// @name Scanning real messages
/// The message is the bytes of an RFC 5322 / MIME message: it may hold NUL bytes.
/// @{

/// The message's ids, attachments, defects and parts (zu_scan_message(),
/// CZuMessageScanner::ScanWithHandlers).
inline Message scan(std::string_view message, ScanOptions options, std::error_code& ec) {
    ec.clear();
    zu_message* made = nullptr;
    if (!detail::Ok(
            zu_scan_message(message.data(), message.size(), detail::OptionsOf(options), &made),
            ec)) {
        return Message();
    }
    const detail::MessageHandle handle(made);
    return detail::MessageOf(made);
}
/// scan() with the default options, setting `ec`.
inline Message scan(std::string_view message, std::error_code& ec) {
    return scan(message, ScanOptions(), ec);
}
/// scan(), throwing zuattach::error.
inline Message scan(std::string_view message, ScanOptions options = ScanOptions()) {
    return detail::OrThrow("zuattach::scan",
                           [&](std::error_code& ec) { return scan(message, options, ec); });
}

/// scan(), handing each attachment's content to the sink that `opener` returns for it, in the
/// same pass (zu_scan_message_with_content()): `opener(index, part)` is called once per
/// attachment in walk order and returns a ContentSink, empty to pass the content over.
template <typename Opener>
Message scan_with_content(std::string_view message, Opener&& opener, ScanOptions options,
                          std::error_code& ec) {
    ec.clear();
    using Callable = std::remove_reference_t<Opener>;
    detail::OpenerState<Callable> state{&opener, {}};
    zu_message* made = nullptr;
    const zu_result result =
        zu_scan_message_with_content(message.data(), message.size(), detail::OptionsOf(options),
                                     &detail::Open<Callable>, &state, &made);
    const detail::MessageHandle handle(made);
    if (state.current.thrown) {
        std::rethrow_exception(state.current.thrown);
    }
    if (!detail::Ok(result, ec)) {
        return Message();
    }
    return detail::MessageOf(made);
}
/// scan_with_content(), throwing zuattach::error.
template <typename Opener>
Message scan_with_content(std::string_view message, Opener&& opener,
                          ScanOptions options = ScanOptions()) {
    return detail::OrThrow("zuattach::scan_with_content", [&](std::error_code& ec) {
        return scan_with_content(message, opener, options, ec);
    });
}

/// Hands the decoded content of the attachment whose part path is `part` to `sink` in pieces
/// (CZuMessageScanner::ReadContent); TYPE_E_ELEMENTNOTFOUND when no attachment has that path
/// in the list scan() makes with the same options. `sink` is any callable taking a
/// std::string_view.
template <typename Sink>
void read_content(std::string_view message, std::string_view part, Sink&& sink, ScanOptions options,
                  std::error_code& ec) {
    ec.clear();
    std::string path;
    if (!detail::TerminatedCopy(part, path, ec)) {
        return;
    }
    detail::SinkState state{ContentSink(std::ref(sink)), nullptr};
    const zu_result result =
        zu_read_content(message.data(), message.size(), detail::OptionsOf(options), path.c_str(),
                        &detail::Deliver, &state);
    if (state.thrown) {
        std::rethrow_exception(state.thrown);
    }
    detail::Ok(result, ec);
}
/// read_content() with the default options, setting `ec`.
template <typename Sink>
void read_content(std::string_view message, std::string_view part, Sink&& sink,
                  std::error_code& ec) {
    read_content(message, part, sink, ScanOptions(), ec);
}
/// read_content(), throwing zuattach::error.
template <typename Sink>
void read_content(std::string_view message, std::string_view part, Sink&& sink,
                  ScanOptions options = ScanOptions()) {
    detail::OrThrow("zuattach::read_content", [&](std::error_code& ec) {
        read_content(message, part, sink, options, ec);
        return true;
    });
}

/// The local name the scanner gives the file name `name`, numbered " (N)" for a `number` of 2
/// or more (CZuMessageScanner::MakeLocalName).
inline std::string make_local_name(std::string_view name, std::uint32_t number,
                                   std::error_code& ec) {
    ec.clear();
    std::string copy;
    if (!detail::TerminatedCopy(name, copy, ec)) {
        return std::string();
    }
    return detail::TextOf(ec, [&](char** text, std::size_t* length) {
        return zu_make_local_name(copy.c_str(), number, text, length);
    });
}
/// make_local_name(), throwing zuattach::error.
inline std::string make_local_name(std::string_view name, std::uint32_t number = 0) {
    return detail::OrThrow("zuattach::make_local_name",
                           [&](std::error_code& ec) { return make_local_name(name, number, ec); });
}
/// @}

/// @name Text forms
/// @{

namespace detail {

template <typename Value, typename Encode>
std::string EncodeIn(Form form, const Value& value, std::error_code& ec, Encode encode) {
    ec.clear();
    EncoderHandle encoder = EncoderOf(form, ec);
    auto handle = HandleOf(value, ec);
    if (ec) {
        return std::string();
    }
    return TextOf(ec, [&](char** text, std::size_t* length) {
        return encode(encoder.get(), handle.get(), text, length);
    });
}

template <typename Call>
std::string FormatIn(Form form, std::string_view encoded, std::error_code& ec, Call call) {
    ec.clear();
    EncoderHandle encoder = EncoderOf(form, ec);
    if (ec) {
        return std::string();
    }
    return TextOf(ec, [&](char** text, std::size_t* length) {
        return call(encoder.get(), encoded.data(), encoded.size(), text, length);
    });
}

inline AttachmentList DecodeList(Form form, std::string_view text, std::error_code& ec) {
    ec.clear();
    EncoderHandle encoder = EncoderOf(form, ec);
    zu_list* made = nullptr;
    if (ec || !Ok(zu_list_create(&made), ec)) {
        return AttachmentList();
    }
    ListHandle list(made);
    if (!Ok(zu_encoder_decode_list(encoder.get(), text.data(), text.size(), made), ec)) {
        return AttachmentList();
    }
    return ValueOf(made);
}

inline Record DecodeRecord(Form form, std::string_view text, std::error_code& ec) {
    ec.clear();
    EncoderHandle encoder = EncoderOf(form, ec);
    zu_record* made = nullptr;
    if (ec || !Ok(zu_record_create(&made), ec)) {
        return Record();
    }
    RecordHandle record(made);
    if (!Ok(zu_encoder_decode_record(encoder.get(), text.data(), text.size(), made), ec)) {
        return Record();
    }
    return Record(TagsOf(made));
}

}  // namespace detail

/// The MIME text of `list` (CZuEncoderMIME::Encode): ZU_E_INVALIDDATA for a tag that cannot be
/// a header field, TYPE_E_DUPLICATEID or TYPE_E_NAMECONFLICT for records that share an id or a
/// name.
inline std::string to_mime(const AttachmentList& list, std::error_code& ec) {
    return detail::EncodeIn(Form::mime, list, ec, zu_encoder_encode_list);
}
/// to_mime(), throwing zuattach::error.
inline std::string to_mime(const AttachmentList& list) {
    return detail::OrThrow("zuattach::to_mime",
                           [&](std::error_code& ec) { return to_mime(list, ec); });
}
/// The MIME text of `record`, an entity with an empty body.
inline std::string to_mime(const Record& record, std::error_code& ec) {
    return detail::EncodeIn(Form::mime, record, ec, zu_encoder_encode_record);
}
/// to_mime() of a record, throwing zuattach::error.
inline std::string to_mime(const Record& record) {
    return detail::OrThrow("zuattach::to_mime",
                           [&](std::error_code& ec) { return to_mime(record, ec); });
}
/// The list of a MIME list text (CZuEncoderMIME::Decode), read up to a NUL byte.
inline AttachmentList from_mime(std::string_view text, std::error_code& ec) {
    return detail::DecodeList(Form::mime, text, ec);
}
/// from_mime(), throwing zuattach::error.
inline AttachmentList from_mime(std::string_view text) {
    return detail::OrThrow("zuattach::from_mime",
                           [&](std::error_code& ec) { return from_mime(text, ec); });
}
/// The record of a MIME record text.
inline Record record_from_mime(std::string_view text, std::error_code& ec) {
    return detail::DecodeRecord(Form::mime, text, ec);
}
/// record_from_mime(), throwing zuattach::error.
inline Record record_from_mime(std::string_view text) {
    return detail::OrThrow("zuattach::record_from_mime",
                           [&](std::error_code& ec) { return record_from_mime(text, ec); });
}

/// The length-prefixed text of `list` (CZuEncoderIA::Encode): TYPE_E_UNSUPFORMAT for a record
/// without attachment id or display name, or more than 999 tags, records or bytes in a field.
inline std::string to_length_prefixed(const AttachmentList& list, std::error_code& ec) {
    return detail::EncodeIn(Form::length_prefixed, list, ec, zu_encoder_encode_list);
}
/// to_length_prefixed(), throwing zuattach::error.
inline std::string to_length_prefixed(const AttachmentList& list) {
    return detail::OrThrow("zuattach::to_length_prefixed",
                           [&](std::error_code& ec) { return to_length_prefixed(list, ec); });
}
/// The length-prefixed text of `record`.
inline std::string to_length_prefixed(const Record& record, std::error_code& ec) {
    return detail::EncodeIn(Form::length_prefixed, record, ec, zu_encoder_encode_record);
}
/// to_length_prefixed() of a record, throwing zuattach::error.
inline std::string to_length_prefixed(const Record& record) {
    return detail::OrThrow("zuattach::to_length_prefixed",
                           [&](std::error_code& ec) { return to_length_prefixed(record, ec); });
}
/// The list of a length-prefixed list block at the start of `text`: NTE_BAD_VER for a version
/// other than 1, TYPE_E_UNSUPFORMAT for a broken block.
inline AttachmentList from_length_prefixed(std::string_view text, std::error_code& ec) {
    return detail::DecodeList(Form::length_prefixed, text, ec);
}
/// from_length_prefixed(), throwing zuattach::error.
inline AttachmentList from_length_prefixed(std::string_view text) {
    return detail::OrThrow("zuattach::from_length_prefixed",
                           [&](std::error_code& ec) { return from_length_prefixed(text, ec); });
}
/// The record of a length-prefixed record block.
inline Record record_from_length_prefixed(std::string_view text, std::error_code& ec) {
    return detail::DecodeRecord(Form::length_prefixed, text, ec);
}
/// record_from_length_prefixed(), throwing zuattach::error.
inline Record record_from_length_prefixed(std::string_view text) {
    return detail::OrThrow("zuattach::record_from_length_prefixed", [&](std::error_code& ec) {
        return record_from_length_prefixed(text, ec);
    });
}

/// Whether `list` can be written in `form` (ValidateAttachmentList); sets `ec` to the fault.
inline void validate(Form form, const AttachmentList& list, std::error_code& ec) {
    ec.clear();
    detail::EncoderHandle encoder = detail::EncoderOf(form, ec);
    detail::ListHandle handle = detail::HandleOf(list, ec);
    if (!ec) {
        detail::Ok(zu_encoder_validate_list(encoder.get(), handle.get()), ec);
    }
}
/// validate(), throwing zuattach::error.
inline void validate(Form form, const AttachmentList& list) {
    detail::OrThrow("zuattach::validate", [&](std::error_code& ec) {
        validate(form, list, ec);
        return true;
    });
}
/// Whether `record` can be written in `form` (ValidateAttachment).
inline void validate(Form form, const Record& record, std::error_code& ec) {
    ec.clear();
    detail::EncoderHandle encoder = detail::EncoderOf(form, ec);
    detail::RecordHandle handle = detail::HandleOf(record, ec);
    if (!ec) {
        detail::Ok(zu_encoder_validate_record(encoder.get(), handle.get()), ec);
    }
}
/// validate() of a record, throwing zuattach::error.
inline void validate(Form form, const Record& record) {
    detail::OrThrow("zuattach::validate", [&](std::error_code& ec) {
        validate(form, record, ec);
        return true;
    });
}
/// @}

/// @name The faults of a list
/// @{

/// The operation whose rules list_faults() checks a list against.
enum class Rule {
    /// validate() in Form::mime (ZuValidationFaults): a missing or empty attachment id or
    /// display name, a repeated id, a repeated name.
    validation = ZU_LIST_RULE_VALIDATION,
    /// to_length_prefixed() (ZuLengthPrefixedFaults): counts and lengths past three digits, a
    /// missing or empty attachment id or display name.
    length_prefixed = ZU_LIST_RULE_LENGTH_PREFIXED,
    /// to_mime() (ZuMimeFaults): tags that cannot be header fields, a list "Content-Type"
    /// without a usable boundary, record lines that boundary delimits, then Rule::validation's.
    mime = ZU_LIST_RULE_MIME,
    /// write_tag_string() (ZuTagStringFaults): no "Message-ID", a record without attachment id
    /// or display name.
    tag_string = ZU_LIST_RULE_TAG_STRING
};

/// What is wrong with a list, the kind of a ListFault (zu_list_fault_kind).
enum class FaultKind {
    tag_missing = ZU_LIST_FAULT_TAG_MISSING,            ///< No tag `tag`.
    tag_empty = ZU_LIST_FAULT_TAG_EMPTY,                ///< The value of `tag` is empty.
    tag_repeated = ZU_LIST_FAULT_TAG_REPEATED,          ///< The value of `other_record`'s `tag`.
    too_many_records = ZU_LIST_FAULT_TOO_MANY_RECORDS,  ///< `number` records, more than 999.
    too_many_tags = ZU_LIST_FAULT_TOO_MANY_TAGS,        ///< `number` tags, more than 999.
    name_too_long = ZU_LIST_FAULT_NAME_TOO_LONG,        ///< A name of `number` bytes, over 999.
    value_too_long = ZU_LIST_FAULT_VALUE_TOO_LONG,      ///< A value of `number` bytes, over 999.
    not_field_name = ZU_LIST_FAULT_NOT_FIELD_NAME,      ///< `tag` is no header field name.
    /// The value begins with white space, which a header field loses.
    value_begins_with_white_space = ZU_LIST_FAULT_VALUE_BEGINS_WITH_WHITE_SPACE,
    /// The value holds a control byte or a line break that is no fold.
    not_field_body = ZU_LIST_FAULT_NOT_FIELD_BODY,
    /// The list's "Content-Type" cannot take a boundary.
    unreadable_media_type = ZU_LIST_FAULT_UNREADABLE_MEDIA_TYPE,
    /// A line of the record's field reads as a delimiter line of the list's boundary.
    delimiter_line = ZU_LIST_FAULT_DELIMITER_LINE
};

/// One fault that keeps a list from an operation: where it is, what is wrong, and the code the
/// operation answers for it.
struct ListFault {
    /// The code the operation answers for this fault, in category().
    std::error_code code;
    /// What is wrong.
    FaultKind kind = FaultKind::tag_missing;
    /// The index of the record; none for the list itself.
    std::optional<std::size_t> record;
    /// For FaultKind::tag_repeated the index of the earlier record with that value.
    std::optional<std::size_t> other_record;
    /// The tag's name, when the fault concerns one tag.
    std::optional<std::string> tag;
    /// The tag's value, when there is one.
    std::optional<std::string> value;
    /// The count or length past a limit; 0 for the other kinds.
    std::uint32_t number = 0;

    /// Faults are equal when all their fields are.
    friend bool operator==(const ListFault& a, const ListFault& b) {
        return a.code == b.code && a.kind == b.kind && a.record == b.record &&
               a.other_record == b.other_record && a.tag == b.tag && a.value == b.value &&
               a.number == b.number;
    }
    /// Faults differ when a field does.
    friend bool operator!=(const ListFault& a, const ListFault& b) { return !(a == b); }
};

namespace detail {

inline std::optional<std::size_t> IndexOf(std::int32_t index) {
    return index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
}

inline std::optional<std::string> OptionalText(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// Faults gathered into values; memory that runs out stops the walk and is thrown again once
// the library has returned.
struct FaultsState {
    std::vector<ListFault> faults;
    std::exception_ptr thrown;
};

inline std::int32_t ZU_CALL KeepFault(void* context, const zu_list_fault* fault) {
    auto* state = static_cast<FaultsState*>(context);
    try {
        state->faults.push_back(
            ListFault{make_error_code(fault->code), static_cast<FaultKind>(fault->kind),
                      IndexOf(fault->record), IndexOf(fault->other_record),
                      OptionalText(fault->tag), OptionalText(fault->value), fault->number});
        return ZU_LIST_FAULTS_GO_ON;
    } catch (...) {
        state->thrown = std::current_exception();
        return ZU_LIST_FAULTS_STOP;
    }
}

}  // namespace detail

/// Every fault that keeps `list` from the operation `rule` names, in the order the operation
/// meets them (<zuattach/list_faults.h>): the first is the one the operation fails for, and a
/// list the operation takes has none.
inline std::vector<ListFault> list_faults(const AttachmentList& list, Rule rule,
                                          std::error_code& ec) {
    ec.clear();
    detail::ListHandle handle = detail::HandleOf(list, ec);
    if (ec) {
        return {};
    }
    detail::FaultsState state;
    const zu_result result =
        zu_list_faults(handle.get(), static_cast<std::int32_t>(rule), &detail::KeepFault, &state);
    if (state.thrown) {
        std::rethrow_exception(state.thrown);
    }
    if (!detail::Ok(result, ec)) {
        return {};
    }
    return std::move(state.faults);
}
/// list_faults(), throwing zuattach::error.
inline std::vector<ListFault> list_faults(const AttachmentList& list, Rule rule) {
    return detail::OrThrow("zuattach::list_faults",
                           [&](std::error_code& ec) { return list_faults(list, rule, ec); });
}
/// @}

/// @name The Format operations
/// Body texts made from the list encoded in `encoded`, in `form`.
/// @{

/// The display names sorted and joined by commas; in the MIME form each with ",hash=" and its
/// hash where it has one, and a change indicator when a record has "CONTENTCHANGED"
/// (FormatForTIF).
inline std::string format_for_tif(Form form, std::string_view encoded, std::error_code& ec) {
    return detail::FormatIn(form, encoded, ec, zu_encoder_format_for_tif);
}
/// format_for_tif(), throwing zuattach::error.
inline std::string format_for_tif(Form form, std::string_view encoded) {
    return detail::OrThrow("zuattach::format_for_tif",
                           [&](std::error_code& ec) { return format_for_tif(form, encoded, ec); });
}
/// The list tag "X-ZU-Content-Hash" (FormatFormattedText): TYPE_E_UNSUPFORMAT without it.
inline std::string format_formatted_text(Form form, std::string_view encoded, std::error_code& ec) {
    return detail::FormatIn(form, encoded, ec, zu_encoder_format_formatted_text);
}
/// format_formatted_text(), throwing zuattach::error.
inline std::string format_formatted_text(Form form, std::string_view encoded) {
    return detail::OrThrow("zuattach::format_formatted_text", [&](std::error_code& ec) {
        return format_formatted_text(form, encoded, ec);
    });
}
/// The display names in list order, joined by commas, never cut (FormatForDisplay).
inline std::string format_for_display(Form form, std::string_view encoded, std::error_code& ec) {
    return detail::FormatIn(form, encoded, ec, zu_encoder_format_for_display);
}
/// format_for_display(), throwing zuattach::error.
inline std::string format_for_display(Form form, std::string_view encoded) {
    return detail::OrThrow("zuattach::format_for_display", [&](std::error_code& ec) {
        return format_for_display(form, encoded, ec);
    });
}
/// The encoded list shortened below `limit` where its form allows that
/// (TruncateAttachmentListText): the MIME form drops records from the end, the length-prefixed
/// form stays as it is.
inline std::string truncate_list_text(Form form, std::string_view encoded, std::uint32_t limit,
                                      std::error_code& ec) {
    return detail::FormatIn(form, encoded, ec,
                            [&](zu_encoder* encoder, const char* text, std::size_t length,
                                char** out, std::size_t* outLength) {
                                return zu_encoder_truncate(encoder, limit, text, length, out,
                                                           outLength);
                            });
}
/// truncate_list_text(), throwing zuattach::error.
inline std::string truncate_list_text(Form form, std::string_view encoded, std::uint32_t limit) {
    return detail::OrThrow("zuattach::truncate_list_text", [&](std::error_code& ec) {
        return truncate_list_text(form, encoded, limit, ec);
    });
}
/// @}

/// @name Tag string, merge and lookups
/// @{

/// `text` with the tag string of `list` appended (CreateTagStringFromList):
/// TYPE_E_ELEMENTNOTFOUND without a "Message-ID" or with a record that lacks its attachment
/// id or display name.
inline std::string write_tag_string(const AttachmentList& list, std::string_view text,
                                    std::error_code& ec) {
    ec.clear();
    std::string prefix;
    detail::ListHandle handle = detail::HandleOf(list, ec);
    if (ec || !detail::TerminatedCopy(text, prefix, ec)) {
        return std::string();
    }
    return detail::TextOf(ec, [&](char** out, std::size_t* length) {
        return zu_tag_string_write(handle.get(), prefix.c_str(), out, length);
    });
}
/// write_tag_string(), throwing zuattach::error.
inline std::string write_tag_string(const AttachmentList& list,
                                    std::string_view text = std::string_view()) {
    return detail::OrThrow("zuattach::write_tag_string",
                           [&](std::error_code& ec) { return write_tag_string(list, text, ec); });
}

/// The list of the first tag block of `text`, and the text without it
/// (CreateListFromTagString): TYPE_E_UNSUPFORMAT without a complete block,
/// ZU_E_TAGBLOCKLINEBREAK for a line break inside it.
inline TagStringRead read_tag_string(std::string_view text, std::error_code& ec) {
    ec.clear();
    std::string copy;
    zu_list* made = nullptr;
    if (!detail::TerminatedCopy(text, copy, ec) || !detail::Ok(zu_list_create(&made), ec)) {
        return TagStringRead();
    }
    detail::ListHandle list(made);
    std::string rest = detail::TextOf(ec, [&](char** out, std::size_t* length) {
        return zu_tag_string_read(copy.c_str(), made, out, length);
    });
    if (ec) {
        return TagStringRead();
    }
    return TagStringRead{detail::ValueOf(made), std::move(rest)};
}
/// read_tag_string(), throwing zuattach::error.
inline TagStringRead read_tag_string(std::string_view text) {
    return detail::OrThrow("zuattach::read_tag_string",
                           [&](std::error_code& ec) { return read_tag_string(text, ec); });
}

/// Merges `other` into `list` under the link tag `link` (CZuAttachmentInfoList::Merge):
/// records pair by display name, a paired record of `list` gets its partner's attachment id
/// under `link`, an unpaired record of `other` is appended without "Content-ID", carrying it
/// under `link`. On failure `list` is as it was.
inline void merge(AttachmentList& list, const AttachmentList& other, std::string_view link,
                  std::error_code& ec) {
    ec.clear();
    std::string name;
    detail::ListHandle into = detail::HandleOf(list, ec);
    detail::ListHandle from = detail::HandleOf(other, ec);
    if (ec || !detail::TerminatedCopy(link, name, ec) ||
        !detail::Ok(zu_list_merge(into.get(), from.get(), name.c_str()), ec)) {
        return;
    }
    list = detail::ValueOf(into.get());
}
/// merge(), throwing zuattach::error.
inline void merge(AttachmentList& list, const AttachmentList& other, std::string_view link) {
    detail::OrThrow("zuattach::merge", [&](std::error_code& ec) {
        merge(list, other, link, ec);
        return true;
    });
}

/// The MIME type of a file-name extension, with or without its dot, from Mimes.ini beside the
/// library: E_FAIL without the file or the extension.
inline std::string mime_type_of(std::string_view extension, std::error_code& ec) {
    ec.clear();
    std::string key;
    detail::EncoderHandle encoder = detail::EncoderOf(Form::mime, ec);
    if (ec || !detail::TerminatedCopy(extension, key, ec)) {
        return std::string();
    }
    return detail::TextOf(ec, [&](char** text, std::size_t* length) {
        return zu_encoder_lookup(encoder.get(), ZU_MIME_TYPE_OF_EXTENSION, key.c_str(), text,
                                 length);
    });
}
/// mime_type_of(), throwing zuattach::error.
inline std::string mime_type_of(std::string_view extension) {
    return detail::OrThrow("zuattach::mime_type_of",
                           [&](std::error_code& ec) { return mime_type_of(extension, ec); });
}
/// The file-name extension of a MIME type, with its dot (".pdf"), from Mimes.ini.
inline std::string extension_of(std::string_view type, std::error_code& ec) {
    ec.clear();
    std::string key;
    detail::EncoderHandle encoder = detail::EncoderOf(Form::mime, ec);
    if (ec || !detail::TerminatedCopy(type, key, ec)) {
        return std::string();
    }
    return detail::TextOf(ec, [&](char** text, std::size_t* length) {
        return zu_encoder_lookup(encoder.get(), ZU_EXTENSION_OF_MIME_TYPE, key.c_str(), text,
                                 length);
    });
}
/// extension_of(), throwing zuattach::error.
inline std::string extension_of(std::string_view type) {
    return detail::OrThrow("zuattach::extension_of",
                           [&](std::error_code& ec) { return extension_of(type, ec); });
}

/// Where the lookups read Mimes.ini (zu_mimes_ini_path()).
struct MimesIniPath {
    /// The file the lookups read; when it is not there, where the library looks first.
    std::string path;
    /// Whether the file is there and may be read.
    bool found = false;
};

/// The path of the Mimes.ini beside the library (for a program linked with the static library
/// beside the program, else where its install put one), and whether it is there: E_FAIL when
/// no path can be named.
inline MimesIniPath mimes_ini_path(std::error_code& ec) {
    ec.clear();
    std::int32_t found = 0;
    std::string path = detail::TextOf(ec, [&](char** text, std::size_t* length) {
        return zu_mimes_ini_path(text, length, &found);
    });
    if (ec) {
        return MimesIniPath();
    }
    return MimesIniPath{std::move(path), found != 0};
}
/// mimes_ini_path(), throwing zuattach::error.
inline MimesIniPath mimes_ini_path() {
    return detail::OrThrow("zuattach::mimes_ini_path",
                           [&](std::error_code& ec) { return mimes_ini_path(ec); });
}
/// @}

}  // namespace zuattach

#endif  // ZUATTACH_ZUATTACH_HPP
