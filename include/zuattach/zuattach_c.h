/// @file
/// The C interface: the whole library behind plain C functions, for every compiler and every
/// language with a foreign-function interface (C#, Delphi, Python's ctypes, ...).
///
/// The header is C99 and compiles as C and as C++. Every name it declares begins with `zu_`
/// (macros with `ZU_`); on 32-bit Windows every function and callback is `__stdcall`
/// (ZU_CALL), and the DLL exports the undecorated names (`zu_scan`).
///
/// Rules that hold for every function:
/// - Each returns a result code (zu_result) of the class it stands on, unchanged: 0 or more is
///   success, negative is failure. zu_result_name() and zu_result_message() name and describe
///   each. No exception leaves a function: running out of memory is ZU_E_OUTOFMEMORY.
/// - Objects are opaque handles (zu_tag_list, zu_record, zu_list, zu_encoder, zu_message),
///   made by a `_create`, `_copy` or scan function and released by the `_free` function of
///   their kind, which accepts null. A record handed out by a list (zu_list_record(),
///   zu_list_next_record()) belongs to the list: it is never freed by the caller, and stays
///   valid until it is removed or the list is freed; so do the list and the parts (zu_part) of
///   a scanned message (zu_message_list(), zu_message_part()) belong to the message.
/// - Text handed out (`char** text, size_t* length`) is allocated by the library, ends with a
///   NUL that `*length` does not count, and is released with zu_free(); `length` may be null.
///   On failure `*text` is set to null and `*length` to 0, when those pointers are not null.
/// - Tag names and values handed out (`const char**`) point at the stored texts, as the
///   classes' own getters do: valid until that tag changes or its object is freed; copy them
///   to keep them.
/// - Text handed in is `(const char*, size_t)` where it may hold NUL bytes (a message), and
///   NUL-terminated elsewhere, as the classes take it.
/// - A null handle or out pointer gives the code the class gives for a null argument
///   (ZU_E_POINTER for tag lists, records and lists, ZU_E_INVALIDARG elsewhere).
///
/// One object is used by one thread at a time; encoders, like the scan functions, may be
/// shared by threads.
#ifndef ZUATTACH_ZUATTACH_C_H
#define ZUATTACH_ZUATTACH_C_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(ZUATTACH_BUILDING) || defined(ZUATTACH_STATIC)
#define ZU_API
#else
#define ZU_API __declspec(dllimport)
#endif
#define ZU_CALL __stdcall
#else
/// Marks a function of the C interface: `__declspec(dllimport)` for callers of the DLL on
/// Windows (the DLL exports them through its .def file), default visibility elsewhere.
#define ZU_API __attribute__((visibility("default")))
/// The calling convention of the C interface and its callbacks: `__stdcall` on 32-bit
/// Windows, as the Windows API and the foreign-function interfaces of C#, VB and Delphi
/// assume; the platform's default elsewhere.
#define ZU_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// @name Version
/// @{

/// The major version of the library this header belongs to.
#define ZU_VERSION_MAJOR 1
/// The minor version of the library this header belongs to.
#define ZU_VERSION_MINOR 0
/// The patch version of the library this header belongs to.
#define ZU_VERSION_PATCH 0
/// The version of the library this header belongs to, as zu_version() gives it.
#define ZU_VERSION_STRING "1.0.0"

/// The version of the library loaded, "major.minor.patch", a constant: compared with
/// ZU_VERSION_STRING it tells a program whether it runs with the library it was built against.
ZU_API const char* ZU_CALL zu_version(void);
/// @}

/// @name Results
/// @{

/// A result code of the HRESULT family: 0 or more is success, negative is failure.
typedef int32_t zu_result;

/// Success.
#define ZU_S_OK ((zu_result)0)
/// Success; a text was cut to fit (never returned by this interface, which retries, unless
/// the text still does not fit after the last try).
#define ZU_INPLACE_S_TRUNCATED ((zu_result)0x000401A0)
/// An operation left out: a lookup callback's answer for a kind it does not serve.
#define ZU_E_NOTIMPL ((zu_result)0x80004001u)
/// A null pointer argument of a tag list, record or list function.
#define ZU_E_POINTER ((zu_result)0x80004003u)
/// The end of a walk; a failure inside the MIME steps; Mimes.ini or a key in it missing.
#define ZU_E_FAIL ((zu_result)0x80004005u)
/// A tag id without a bound name; a lookup kind other than the two named ones.
#define ZU_E_UNEXPECTED ((zu_result)0x8000FFFFu)
/// Memory ran out; the operation changed nothing.
#define ZU_E_OUTOFMEMORY ((zu_result)0x8007000Eu)
/// A null pointer argument of an encoder, scan or conversion function; a record index not
/// below the count; a text too long for the library's 32-bit sizes.
#define ZU_E_INVALIDARG ((zu_result)0x80070057u)
/// A buffer too small (met only inside the library, which retries).
#define ZU_TYPE_E_BUFFERTOOSMALL ((zu_result)0x80028016u)
/// A record without a non-empty attachment id or display name; a text without a complete tag
/// block or not in the encoder's format; a list without "X-ZU-Content-Hash".
#define ZU_TYPE_E_UNSUPFORMAT ((zu_result)0x80028019u)
/// A tag that an operation needs is absent.
#define ZU_TYPE_E_ELEMENTNOTFOUND ((zu_result)0x8002802Bu)
/// Two records of a list share a display name.
#define ZU_TYPE_E_NAMECONFLICT ((zu_result)0x8002802Du)
/// Two records of a list share an attachment id.
#define ZU_TYPE_E_DUPLICATEID ((zu_result)0x800288C6u)
/// A length-prefixed block whose version field is not 1.
#define ZU_NTE_BAD_VER ((zu_result)0x80090007u)
#ifndef ZU_E_TAGBLOCKLINEBREAK
/// A carriage return or line feed inside a tag block.
#define ZU_E_TAGBLOCKLINEBREAK ((zu_result)0x80030109u)
#endif
#ifndef ZU_E_MIMEINFOTOOSMALL
/// A looked-up value does not fit a buffer (met only inside the library, which retries).
#define ZU_E_MIMEINFOTOOSMALL ((zu_result)0x80041094u)
#endif
#ifndef ZU_E_INVALIDDATA
/// A tag name or value that cannot be written as a MIME header field.
#define ZU_E_INVALIDDATA ((zu_result)0x8007000Du)
#endif

/// The name of a result code the library gives, as the headers of the classes spell it:
/// "S_OK", "TYPE_E_BUFFERTOOSMALL", "ZU_E_TAGBLOCKLINEBREAK". Null for any other code (a
/// callback's own, for instance). The text is a constant.
ZU_API const char* ZU_CALL zu_result_name(zu_result result);
/// One sentence that says what a result code of the library means, a constant; null for any
/// other code.
ZU_API const char* ZU_CALL zu_result_message(zu_result result);

/// Releases text handed out by the library; null is accepted.
ZU_API void ZU_CALL zu_free(void* text);
/// @}

/// @name Tag names
/// The names of the tags the library gives a meaning to, for the tag functions below.
/// @{

/// A record's attachment id.
#define ZU_TAG_CONTENT_ID "Content-ID"
/// A record's display name.
#define ZU_TAG_DISPLAY_NAME "Content-Description"
/// A record's content type.
#define ZU_TAG_CONTENT_TYPE "Content-Type"
/// A record's size, decimal (zu_record_get_size()).
#define ZU_TAG_SIZE "X-ZU-Content-Size"
/// A record's date, decimal (zu_record_get_date()).
#define ZU_TAG_DATE "X-ZU-Content-Date"
/// A record's local file name.
#define ZU_TAG_LOCAL_NAME "X-ZU-Local-Name"
/// A scanned record's disposition, "attachment" or "inline".
#define ZU_TAG_DISPOSITION "Content-Disposition"
/// A scanned record's part path ("2", "1.3").
#define ZU_TAG_PART "X-ZU-Part"
/// The SHA-256 of a scanned record's content, 64 lower-case hex digits.
#define ZU_TAG_CONTENT_HASH "CONTENTHASH"
/// A list's own message id.
#define ZU_TAG_MESSAGE_ID "Message-ID"
/// A scanned list's subject.
#define ZU_TAG_SUBJECT "Subject"
/// A scanned list's defects, "name@part" each ("name" alone for the message itself) joined by
/// ",", at most 999 bytes (zu_message_defect() gives every one); only when there are some.
#define ZU_TAG_DEFECTS "X-ZU-Defects"
/// The id of the message's IMAP4 copy, a list tag.
#define ZU_TAG_REFERENCE_ID_IMAP4 "X-ZU-ReferenceID_IMAP4"
/// The id of the message's POP3 copy, a list tag.
#define ZU_TAG_REFERENCE_ID_POP3 "X-ZU-ReferenceID_POP3"
/// The Internet id of the message, a list tag.
#define ZU_TAG_REFERENCE_ID_INTERNET "X-ZU-ReferenceID_Internet"
/// @}

/// @name Tag lists
/// A tag list (CZuTagList): named text tags in byte order of their names, a cursor that walks
/// them, and a table that binds numeric ids to names.
/// @{

/// A tag list (CZuTagList).
typedef struct zu_tag_list zu_tag_list;

/// Makes an empty tag list.
ZU_API zu_result ZU_CALL zu_tag_list_create(zu_tag_list** list);
/// Makes a copy of `source`: its tags and bindings, the cursor rewound.
ZU_API zu_result ZU_CALL zu_tag_list_copy(const zu_tag_list* source, zu_tag_list** copy);
/// Releases a tag list; null is accepted.
ZU_API void ZU_CALL zu_tag_list_free(zu_tag_list* list);
/// Stores `value` under `name`, replacing an earlier value (CZuTagList::AddTag).
ZU_API zu_result ZU_CALL zu_tag_list_set(zu_tag_list* list, const char* name, const char* value);
/// Sets `*value` to the value of the tag `name`; ZU_TYPE_E_ELEMENTNOTFOUND without one.
ZU_API zu_result ZU_CALL zu_tag_list_get(zu_tag_list* list, const char* name, const char** value);
/// Removes the tag `name`; ZU_TYPE_E_ELEMENTNOTFOUND without one.
ZU_API zu_result ZU_CALL zu_tag_list_remove(zu_tag_list* list, const char* name);
/// Sets `*count` to the number of tags.
ZU_API zu_result ZU_CALL zu_tag_list_count(zu_tag_list* list, uint32_t* count);
/// Removes every tag; the bindings stay.
ZU_API zu_result ZU_CALL zu_tag_list_clear(zu_tag_list* list);
/// Rewinds the cursor to the first tag in name order.
ZU_API zu_result ZU_CALL zu_tag_list_reset(zu_tag_list* list);
/// Sets `*name` and `*value` to the tag at the cursor and moves it on; ZU_E_FAIL past the
/// last tag.
ZU_API zu_result ZU_CALL zu_tag_list_next(zu_tag_list* list, const char** name, const char** value);
/// Binds the id `id` to the tag name `name` (CZuTagList::SetTagName).
ZU_API zu_result ZU_CALL zu_tag_list_bind(zu_tag_list* list, int32_t id, const char* name);
/// Removes every binding; the tags stay.
ZU_API zu_result ZU_CALL zu_tag_list_unbind_all(zu_tag_list* list);
/// Stores `value` under the name bound to `id`; ZU_E_UNEXPECTED for an id without binding.
ZU_API zu_result ZU_CALL zu_tag_list_set_by_id(zu_tag_list* list, int32_t id, const char* value);
/// Sets `*value` to the value of the tag bound to `id`.
ZU_API zu_result ZU_CALL zu_tag_list_get_by_id(zu_tag_list* list, int32_t id, const char** value);
/// Removes the tag bound to `id`; the binding stays.
ZU_API zu_result ZU_CALL zu_tag_list_remove_by_id(zu_tag_list* list, int32_t id);
/// Stores `value` as signed decimal text ("%ld") under the name bound to `id`.
ZU_API zu_result ZU_CALL zu_tag_list_set_int(zu_tag_list* list, int32_t id, int32_t value);
/// Stores `value` as unsigned decimal text ("%lu") under the name bound to `id`.
ZU_API zu_result ZU_CALL zu_tag_list_set_uint(zu_tag_list* list, int32_t id, uint32_t value);
/// Reads the tag bound to `id` as "%ld" reads it, as CZuTagList::GetTag by id does: without a
/// digit `*value` keeps what it held and the result is still success.
ZU_API zu_result ZU_CALL zu_tag_list_get_int(zu_tag_list* list, int32_t id, int32_t* value);
/// Reads the tag bound to `id` as "%lu" reads it, as zu_tag_list_get_int().
ZU_API zu_result ZU_CALL zu_tag_list_get_uint(zu_tag_list* list, int32_t id, uint32_t* value);
/// @}

/// @name Records
/// An attachment record (CZuAttachmentInfo): its tags, walked in name order.
/// @{

/// An attachment record (CZuAttachmentInfo).
typedef struct zu_record zu_record;

/// Makes a record without tags.
ZU_API zu_result ZU_CALL zu_record_create(zu_record** record);
/// Makes a copy of `source`, also of a record that belongs to a list.
ZU_API zu_result ZU_CALL zu_record_copy(const zu_record* source, zu_record** copy);
/// Releases a record made by zu_record_create() or zu_record_copy(); null is accepted. Never
/// a record that belongs to a list.
ZU_API void ZU_CALL zu_record_free(zu_record* record);
/// Stores `value` under `name` (CZuAttachmentInfo::AddTag).
ZU_API zu_result ZU_CALL zu_record_set_tag(zu_record* record, const char* name, const char* value);
/// Sets `*value` to the value of the tag `name`; ZU_TYPE_E_ELEMENTNOTFOUND without one.
ZU_API zu_result ZU_CALL zu_record_get_tag(zu_record* record, const char* name, const char** value);
/// Removes the tag `name`; ZU_TYPE_E_ELEMENTNOTFOUND without one.
ZU_API zu_result ZU_CALL zu_record_remove_tag(zu_record* record, const char* name);
/// Sets `*count` to the number of tags.
ZU_API zu_result ZU_CALL zu_record_tag_count(zu_record* record, uint32_t* count);
/// Removes every tag.
ZU_API zu_result ZU_CALL zu_record_clear_tags(zu_record* record);
/// Rewinds the tag cursor.
ZU_API zu_result ZU_CALL zu_record_reset_tags(zu_record* record);
/// Sets `*name` and `*value` to the tag at the cursor and moves it on; ZU_E_FAIL past the
/// last tag.
ZU_API zu_result ZU_CALL zu_record_next_tag(zu_record* record, const char** name,
                                            const char** value);
/// Reads the size, ZU_TAG_SIZE, as CZuAttachmentInfo::GetSize ("%ld").
ZU_API zu_result ZU_CALL zu_record_get_size(zu_record* record, int32_t* size);
/// Stores the size, ZU_TAG_SIZE, as "%ld".
ZU_API zu_result ZU_CALL zu_record_set_size(zu_record* record, int32_t size);
/// Reads the date, ZU_TAG_DATE, as CZuAttachmentInfo::GetDateTime ("%lu").
ZU_API zu_result ZU_CALL zu_record_get_date(zu_record* record, uint32_t* date);
/// Stores the date, ZU_TAG_DATE, as "%lu".
ZU_API zu_result ZU_CALL zu_record_set_date(zu_record* record, uint32_t date);
/// @}

/// @name Lists
/// An attachment list (CZuAttachmentInfoList): records numbered from 0, list tags (the
/// message's ids among them), the merge of two lists.
/// @{

/// An attachment list (CZuAttachmentInfoList).
typedef struct zu_list zu_list;

/// Makes an empty list.
ZU_API zu_result ZU_CALL zu_list_create(zu_list** list);
/// Makes a copy of `source`, its records and list tags.
ZU_API zu_result ZU_CALL zu_list_copy(const zu_list* source, zu_list** copy);
/// Releases a list and its records; null is accepted.
ZU_API void ZU_CALL zu_list_free(zu_list* list);
/// Stores the list tag `value` under `name`.
ZU_API zu_result ZU_CALL zu_list_set_tag(zu_list* list, const char* name, const char* value);
/// Sets `*value` to the value of the list tag `name`; ZU_TYPE_E_ELEMENTNOTFOUND without one.
ZU_API zu_result ZU_CALL zu_list_get_tag(zu_list* list, const char* name, const char** value);
/// Removes the list tag `name`; ZU_TYPE_E_ELEMENTNOTFOUND without one.
ZU_API zu_result ZU_CALL zu_list_remove_tag(zu_list* list, const char* name);
/// Sets `*count` to the number of list tags.
ZU_API zu_result ZU_CALL zu_list_tag_count(zu_list* list, uint32_t* count);
/// Removes every list tag; the records stay.
ZU_API zu_result ZU_CALL zu_list_clear_tags(zu_list* list);
/// Rewinds the list tag cursor.
ZU_API zu_result ZU_CALL zu_list_reset_tags(zu_list* list);
/// Sets `*name` and `*value` to the list tag at the cursor and moves it on; ZU_E_FAIL past
/// the last one.
ZU_API zu_result ZU_CALL zu_list_next_tag(zu_list* list, const char** name, const char** value);
/// Appends a copy of `record`; stores its index in `*index` unless `index` is null.
ZU_API zu_result ZU_CALL zu_list_add_record(zu_list* list, const zu_record* record,
                                            uint32_t* index);
/// Sets `*record` to the record at `index`, which belongs to the list; ZU_E_INVALIDARG for an
/// index not below the count.
ZU_API zu_result ZU_CALL zu_list_record(zu_list* list, uint32_t index, zu_record** record);
/// Sets `*count` to the number of records.
ZU_API zu_result ZU_CALL zu_list_record_count(zu_list* list, uint32_t* count);
/// Removes the record at `index`; later records move down by one.
ZU_API zu_result ZU_CALL zu_list_remove_record(zu_list* list, uint32_t index);
/// Removes every record; the list tags stay.
ZU_API zu_result ZU_CALL zu_list_clear_records(zu_list* list);
/// Rewinds the record cursor.
ZU_API zu_result ZU_CALL zu_list_reset_records(zu_list* list);
/// Sets `*record` to the record at the cursor and moves it on; ZU_E_FAIL past the last one.
ZU_API zu_result ZU_CALL zu_list_next_record(zu_list* list, zu_record** record);
/// Merges `other` into `list` under the link tag `name` (CZuAttachmentInfoList::Merge):
/// records pair by display name; a paired record gets its partner's attachment id under
/// `name`, an unpaired one of `other` is appended. `other` may be `list`.
ZU_API zu_result ZU_CALL zu_list_merge(zu_list* list, zu_list* other, const char* name);
/// @}

/// @name Tag string
/// The one-line block " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>> <<ZUEND>> " of a list's message
/// id and each record's attachment id and display name.
/// @{

/// Hands out `text` (NUL-terminated; null for none) with the tag string of `list` appended
/// (CreateTagStringFromList). ZU_TYPE_E_ELEMENTNOTFOUND when the list has no "Message-ID" or
/// a record no attachment id or display name.
ZU_API zu_result ZU_CALL zu_tag_string_write(zu_list* list, const char* text, char** result,
                                             size_t* length);
/// Reads the first tag block of `text` into `list` (CreateListFromTagString) and hands out
/// the text with the block cut out in `*rest` (`rest` may be null: nothing is handed out).
/// ZU_TYPE_E_UNSUPFORMAT without a complete block, ZU_E_TAGBLOCKLINEBREAK for a line break in
/// it; the list is then as it was.
ZU_API zu_result ZU_CALL zu_tag_string_read(const char* text, zu_list* list, char** rest,
                                            size_t* rest_length);
/// The begin marker "<<ZUBEGIN>>", a constant.
ZU_API const char* ZU_CALL zu_tag_string_begin_marker(void);
/// The end marker "<<ZUEND>>", a constant.
ZU_API const char* ZU_CALL zu_tag_string_end_marker(void);
/// @}

/// @name Encoders
/// The MIME form (CZuEncoderMIME) and the length-prefixed form (CZuEncoderIA): records and
/// lists to text and back, their validation, the Format operations, truncation and the
/// extension / MIME type lookup.
/// @{

/// An encoder of either form.
typedef struct zu_encoder zu_encoder;

/// The lookups of zu_encoder_lookup(), by the kinds QueryMIMEInfo numbers.
typedef enum zu_lookup_kind {
    ZU_EXTENSION_OF_MIME_TYPE = 1,  ///< The file-name extension of a MIME type (".pdf").
    ZU_MIME_TYPE_OF_EXTENSION = 2   ///< The MIME type of an extension, with or without its dot.
} zu_lookup_kind;

/// Looks `key` up for a length-prefixed encoder: `kind` is a zu_lookup_kind (or what a caller
/// passed to zu_encoder_lookup()); on success `*value` points at the NUL-terminated value,
/// which must stay valid until the callback returns to the library, which copies it at once.
/// A failure code is handed to the caller of the lookup.
typedef zu_result(ZU_CALL* zu_lookup_callback)(void* context, int32_t kind, const char* key,
                                               const char** value);

/// Makes a MIME encoder (CZuEncoderMIME), whose lookups read Mimes.ini beside the library.
ZU_API zu_result ZU_CALL zu_encoder_create_mime(zu_encoder** encoder);
/// Makes a length-prefixed encoder (CZuEncoderIA). Its lookups go to `lookup` with `context`,
/// or, when `lookup` is null, to the library's Mimes.ini lookup, as the MIME encoder's do.
ZU_API zu_result ZU_CALL zu_encoder_create_length_prefixed(zu_lookup_callback lookup, void* context,
                                                           zu_encoder** encoder);
/// Releases an encoder; null is accepted.
ZU_API void ZU_CALL zu_encoder_free(zu_encoder* encoder);
/// Hands out the text of `list` (Encode): ZU_E_INVALIDDATA, ZU_TYPE_E_DUPLICATEID, ... when the
/// encoder refuses it (no text is handed out then, also where the class writes it first).
ZU_API zu_result ZU_CALL zu_encoder_encode_list(zu_encoder* encoder, zu_list* list, char** text,
                                                size_t* length);
/// Hands out the text of `record` (Encode).
ZU_API zu_result ZU_CALL zu_encoder_encode_record(zu_encoder* encoder, zu_record* record,
                                                  char** text, size_t* length);
/// Reads the list text of `length` bytes at `text` into `list` (Decode): its tags are added
/// and its records appended. The text is read up to a NUL byte it holds; a `length` of 0 reads
/// nothing.
ZU_API zu_result ZU_CALL zu_encoder_decode_list(zu_encoder* encoder, const char* text,
                                                size_t length, zu_list* list);
/// Reads the record text of `length` bytes at `text` into `record` (Decode).
ZU_API zu_result ZU_CALL zu_encoder_decode_record(zu_encoder* encoder, const char* text,
                                                  size_t length, zu_record* record);
/// Whether the encoder can encode `list` (ValidateAttachmentList): ZU_S_OK or its fault.
ZU_API zu_result ZU_CALL zu_encoder_validate_list(zu_encoder* encoder, zu_list* list);
/// Whether the encoder can encode `record` (ValidateAttachment).
ZU_API zu_result ZU_CALL zu_encoder_validate_record(zu_encoder* encoder, zu_record* record);
/// From the encoded list of `length` bytes at `encoded`, hands out its display names sorted
/// and joined by commas, with hashes and a change indicator in the MIME form (FormatForTIF).
ZU_API zu_result ZU_CALL zu_encoder_format_for_tif(zu_encoder* encoder, const char* encoded,
                                                   size_t length, char** text, size_t* text_length);
/// From an encoded list, hands out its list tag "X-ZU-Content-Hash" (FormatFormattedText);
/// ZU_TYPE_E_UNSUPFORMAT without it.
ZU_API zu_result ZU_CALL zu_encoder_format_formatted_text(zu_encoder* encoder, const char* encoded,
                                                          size_t length, char** text,
                                                          size_t* text_length);
/// From an encoded list, hands out its display names in list order, joined by commas, never
/// cut (FormatForDisplay).
ZU_API zu_result ZU_CALL zu_encoder_format_for_display(zu_encoder* encoder, const char* encoded,
                                                       size_t length, char** text,
                                                       size_t* text_length);
/// Hands out the encoded list shortened below `limit` where its form allows that
/// (TruncateAttachmentListText): the MIME form drops records from the end, the
/// length-prefixed form stays as it is.
ZU_API zu_result ZU_CALL zu_encoder_truncate(zu_encoder* encoder, uint32_t limit,
                                             const char* encoded, size_t length, char** text,
                                             size_t* text_length);
/// Looks `key` up (QueryMIMEInfo) and hands out the value: `kind` is a zu_lookup_kind;
/// ZU_E_FAIL without Mimes.ini or without the key, ZU_E_UNEXPECTED for another kind.
ZU_API zu_result ZU_CALL zu_encoder_lookup(zu_encoder* encoder, int32_t kind, const char* key,
                                           char** value, size_t* length);
/// Hands out the path of the Mimes.ini that the lookups read: the one beside the shared
/// library's own file; for a program linked with the static library the one beside the program,
/// else the one its install put in place. `*found` (when `found` is not NULL) is 1 when that
/// file is there and may be read, and 0 when it is not: the path is then where the library
/// looks first, so that a program can say where to put it. ZU_E_FAIL when no path can be named
/// (the system cannot name the file, or the path is longer than the 259 bytes the library
/// reads).
ZU_API zu_result ZU_CALL zu_mimes_ini_path(char** path, size_t* length, int32_t* found);
/// @}

/// @name Conversions
/// @{

/// Hands out the tag string of the list in the MIME list text `mime` (MimeToTags).
ZU_API zu_result ZU_CALL zu_mime_to_tags(const char* mime, char** tags, size_t* length);
/// Hands out the MIME list text of the first tag block in `tags` (TagsToMime).
ZU_API zu_result ZU_CALL zu_tags_to_mime(const char* tags, char** mime, size_t* length);
/// @}

/// @name The faults of a list
/// Every fault that keeps a list from an operation, in the order the operation meets them, each
/// with its record, its tag and the code the operation answers for it (<zuattach/list_faults.h>):
/// the first fault is the one the operation fails for, and a list without faults passes.
/// @{

/// The operation whose rules zu_list_faults() checks a list against.
typedef enum zu_list_rule {
    /// The validation of the MIME encoder (zu_encoder_validate_list(), ZuValidationFaults): a
    /// missing or empty attachment id or display name, a repeated id, a repeated name.
    ZU_LIST_RULE_VALIDATION = 1,
    /// The list encode of the length-prefixed encoder (ZuLengthPrefixedFaults): counts and
    /// lengths that three digits do not hold, a missing or empty attachment id or display name.
    ZU_LIST_RULE_LENGTH_PREFIXED = 2,
    /// The list encode of the MIME encoder (ZuMimeFaults): tags that cannot be header fields, a
    /// list "Content-Type" that cannot take a boundary, record lines its boundary delimits, then
    /// the faults of ZU_LIST_RULE_VALIDATION.
    ZU_LIST_RULE_MIME = 3,
    /// zu_tag_string_write() (ZuTagStringFaults): no "Message-ID", a record without attachment
    /// id or display name.
    ZU_LIST_RULE_TAG_STRING = 4
} zu_list_rule;

/// What is wrong: the `kind` of a zu_list_fault, with the values of ZuListFaultKind.
typedef enum zu_list_fault_kind {
    /// The record, or for `record` -1 the list, has no tag `tag`.
    ZU_LIST_FAULT_TAG_MISSING = 1,
    /// The value of `tag` is empty.
    ZU_LIST_FAULT_TAG_EMPTY = 2,
    /// The value of `tag` is that of the record `other_record`, the first before it with that
    /// value.
    ZU_LIST_FAULT_TAG_REPEATED = 3,
    /// The list has `number` records, more than a length-prefixed count holds.
    ZU_LIST_FAULT_TOO_MANY_RECORDS = 4,
    /// The record, or for `record` -1 the list, has `number` tags, more than a length-prefixed
    /// count holds.
    ZU_LIST_FAULT_TOO_MANY_TAGS = 5,
    /// The name `tag` is `number` bytes long, more than a length-prefixed length holds.
    ZU_LIST_FAULT_NAME_TOO_LONG = 6,
    /// The value of `tag` is `number` bytes long, more than a length-prefixed length holds.
    ZU_LIST_FAULT_VALUE_TOO_LONG = 7,
    /// The name `tag` is no header field name: empty, or with a byte outside 33 to 126, or ':'.
    ZU_LIST_FAULT_NOT_FIELD_NAME = 8,
    /// The value of `tag` begins with white space, which a header field loses.
    ZU_LIST_FAULT_VALUE_BEGINS_WITH_WHITE_SPACE = 9,
    /// The value of `tag` holds a control byte other than tab, or a line break that is not a
    /// CR LF fold followed by more text.
    ZU_LIST_FAULT_NOT_FIELD_BODY = 10,
    /// The list's "Content-Type" tag `tag` (any spelling) cannot take a boundary.
    ZU_LIST_FAULT_UNREADABLE_MEDIA_TYPE = 11,
    /// A line of the field that the record's tag `tag` makes reads as a delimiter line of the
    /// boundary of the list's "Content-Type", so the part would end there.
    ZU_LIST_FAULT_DELIMITER_LINE = 12
} zu_list_fault_kind;

/// One fault of a list. The texts are those of the list, valid while it stays unchanged.
typedef struct zu_list_fault {
    /// The result code the operation answers for this fault.
    zu_result code;
    /// What is wrong, a zu_list_fault_kind.
    int32_t kind;
    /// The index of the record, or -1 for the list itself.
    int32_t record;
    /// For ZU_LIST_FAULT_TAG_REPEATED the index of the earlier record, else -1.
    int32_t other_record;
    /// The tag's name, or null when the fault concerns no single tag.
    const char* tag;
    /// The tag's value, or null when there is none.
    const char* value;
    /// The count or length past a limit; 0 for the other kinds.
    uint32_t number;
} zu_list_fault;

/// What a zu_list_fault_sink returns for the walk to go on to the next fault.
#define ZU_LIST_FAULTS_GO_ON 1
/// What a zu_list_fault_sink returns when it wants no more faults: zu_list_faults() returns.
#define ZU_LIST_FAULTS_STOP 0

/// Receives one fault with the caller's `context` and returns ZU_LIST_FAULTS_GO_ON, or
/// ZU_LIST_FAULTS_STOP to end the walk (any answer other than 0 goes on). `fault` is valid only
/// during the call; the sink must not change the list.
typedef int32_t(ZU_CALL* zu_list_fault_sink)(void* context, const zu_list_fault* fault);

/// Hands every fault that keeps `list` from the operation `rule` (a zu_list_rule) names to
/// `sink`, in the order the operation meets them. ZU_S_OK once the list is walked, whether
/// there were faults or the sink stopped the walk; ZU_E_INVALIDARG for a null `list` or `sink`
/// or another `rule`, with nothing handed over; ZU_E_OUTOFMEMORY after the faults handed over
/// until then. The walk moves the list's cursors, as the operations do.
ZU_API zu_result ZU_CALL zu_list_faults(zu_list* list, int32_t rule, zu_list_fault_sink sink,
                                        void* context);
/// @}

/// @name Scanning real messages
/// The attachment list of an RFC 5322 / MIME message (CZuMessageScanner). The message is
/// `length` bytes at `data`: it need not end with a NUL, may hold NUL bytes, and may be larger
/// than 4 GiB where size_t allows.
/// @{

/// With zu_scan(): each record gets ZU_TAG_CONTENT_HASH, the SHA-256 of its content.
#define ZU_SCAN_CONTENT_HASHES 1u
/// With zu_scan(): the attachments of enclosed messages follow the record of their part.
#define ZU_SCAN_ENCLOSED_MESSAGES 2u

/// Where decoded content goes, a piece at a time: `length` bytes at `data`, never 0. A failure
/// code stops the operation, which returns it.
typedef zu_result(ZU_CALL* zu_content_sink)(void* context, const char* data, size_t length);
/// Asked once per record in walk order, before its content: `index` is the record's index in
/// the list, `part` its ZU_TAG_PART path. Setting `*sink` (null on entry) and `*sink_context`
/// has the content handed to that sink; leaving it null passes the content over. A failure
/// code stops the scan, which returns it.
typedef zu_result(ZU_CALL* zu_content_opener)(void* context, uint32_t index, const char* part,
                                              zu_content_sink* sink, void** sink_context);

/// Appends the records of the message's attachments to `list` and adds its list tags
/// ("Message-ID", "Subject") (CZuMessageScanner::Scan). `options` or-s ZU_SCAN_... flags.
/// ZU_S_OK also for a message without attachments; ZU_E_INVALIDARG for a null `list`, null
/// `data` with a non-zero `length`, or an unknown option; the list is as it was after a
/// failure.
ZU_API zu_result ZU_CALL zu_scan(const char* data, size_t length, uint32_t options, zu_list* list);
/// zu_scan(), handing each record's decoded content to the sink that `opener` chooses for it,
/// in the same pass (CZuMessageScanner::ScanWithContent).
ZU_API zu_result ZU_CALL zu_scan_with_content(const char* data, size_t length, uint32_t options,
                                              zu_list* list, zu_content_opener opener,
                                              void* context);
/// Hands the decoded content of the attachment whose part path is `part`, in the list zu_scan()
/// makes with the same `options`, to `sink` (CZuMessageScanner::ReadContent).
/// ZU_TYPE_E_ELEMENTNOTFOUND when no attachment has that path.
ZU_API zu_result ZU_CALL zu_read_content(const char* data, size_t length, uint32_t options,
                                         const char* part, zu_content_sink sink, void* context);
/// Hands out the local name the scanner gives the file name `name`, numbered " (N)" for a
/// `number` of 2 or more (CZuMessageScanner::MakeLocalName).
ZU_API zu_result ZU_CALL zu_make_local_name(const char* name, uint32_t number, char** local_name,
                                            size_t* length);
/// @}

/// @name Scanned messages
/// A message scanned once for everything the scanner tells of it: its attachment list, its
/// defects and its parts, kept in a handle until zu_message_free(). The texts and parts it hands
/// out belong to it and stay valid until it is freed.
/// @{

/// A scanned message.
typedef struct zu_message zu_message;

/// Scans the message and hands out its handle (CZuMessageScanner::ScanWithHandlers): the list
/// zu_scan() makes with the same `options`, "X-ZU-Defects" among its list tags; every defect of
/// the message, which that tag holds only up to its 999 bytes; and every part, multiparts and
/// body texts as well as attachments. ZU_E_INVALIDARG for a null `message`, null `data` with a
/// non-zero `length`, or an unknown option; `*message` is null after a failure.
ZU_API zu_result ZU_CALL zu_scan_message(const char* data, size_t length, uint32_t options,
                                         zu_message** message);
/// zu_scan_message(), handing each record's decoded content to the sink that `opener` chooses
/// for it in the same pass, as zu_scan_with_content() does. ZU_E_INVALIDARG also for a null
/// `opener`; a failure of the opener or of a sink stops the scan and is returned.
ZU_API zu_result ZU_CALL zu_scan_message_with_content(const char* data, size_t length,
                                                      uint32_t options, zu_content_opener opener,
                                                      void* context, zu_message** message);
/// Releases a scanned message, its list, its parts and its texts; null is accepted.
ZU_API void ZU_CALL zu_message_free(zu_message* message);
/// Sets `*list` to the message's attachment list, which belongs to the message: it may be read
/// and changed like any list, and is never freed by the caller.
ZU_API zu_result ZU_CALL zu_message_list(zu_message* message, zu_list** list);
/// Sets `*count` to the number of defects, 0 for a message the scanner read without damage.
ZU_API zu_result ZU_CALL zu_message_defect_count(const zu_message* message, uint32_t* count);
/// Sets `*part` to the part path of the defect at `index`, in walk order ("" for the message
/// itself, the path of the enclosing part for a message enclosed in one), and `*name` to its
/// name ("truncated", "base64-junk", ...; CZuMessageScanner lists them). Either pointer may be
/// null. ZU_E_INVALIDARG for an index not below the count.
ZU_API zu_result ZU_CALL zu_message_defect(const zu_message* message, uint32_t index,
                                           const char** part, const char** name);
/// @}

/// @name Parts of a scanned message
/// Every entity of the message in walk order (CZuMessageScanner::WalkParts, ZuScannedPart): the
/// message's own, multiparts, body texts, attachments, and with ZU_SCAN_ENCLOSED_MESSAGES the
/// parts of enclosed messages after the part that encloses them. A part belongs to its message.
/// Texts are UTF-8 without control characters; one the part does not have is "".
/// @{

/// One part of a scanned message.
typedef struct zu_part zu_part;

/// A multipart: its parts follow it, one deeper; it has no size.
#define ZU_PART_MULTIPART 1u
/// An attachment: the list has a record of it (zu_part_record()).
#define ZU_PART_ATTACHMENT 2u
/// Directly inside a multipart/related: a part of one document, such as the image an HTML body
/// shows.
#define ZU_PART_IN_RELATED 4u
/// Directly inside a multipart/alternative.
#define ZU_PART_IN_ALTERNATIVE 8u
/// A message's own entity: the message's, or that of a message enclosed in a part.
#define ZU_PART_MESSAGE_ENTITY 16u

/// Sets `*count` to the number of parts; a message has at least its own entity.
ZU_API zu_result ZU_CALL zu_message_part_count(const zu_message* message, uint32_t* count);
/// Sets `*part` to the part at `index` in walk order; ZU_E_INVALIDARG for an index not below the
/// count.
ZU_API zu_result ZU_CALL zu_message_part(const zu_message* message, uint32_t index,
                                         const zu_part** part);
/// Sets `*path` to the part's "X-ZU-Part" path ("1", "1.2", "2.1" for a part of a message
/// enclosed in part 2). A multipart has the path it has as a part; the multipart that is a
/// message's own entity has its message's path, as its defects do: "" for the message itself.
ZU_API zu_result ZU_CALL zu_part_path(const zu_part* part, const char** path);
/// Sets `*depth` to the depth the walk counts: the message's own entity is at 0, the parts of a
/// multipart at depth d at d + 1, the entity of a message enclosed in a part at depth d at d + 1.
ZU_API zu_result ZU_CALL zu_part_depth(const zu_part* part, uint32_t* depth);
/// Sets `*type` to type/subtype in lower case, as the scanner reads it ("text/plain" for a part
/// without Content-Type).
ZU_API zu_result ZU_CALL zu_part_type(const zu_part* part, const char** type);
/// Sets `*count` to the number of Content-Type parameters, each name counted once.
ZU_API zu_result ZU_CALL zu_part_parameter_count(const zu_part* part, uint32_t* count);
/// Sets `*name` to the name of the Content-Type parameter at `index`, in the order of their first
/// appearance, in lower case and without the sections and stars of RFC 2231 ("name" for
/// "name*0*"), and `*value` to its value: the RFC 2231 form decoded from its charset, else the
/// plain one with its encoded words decoded. Either pointer may be null. ZU_E_INVALIDARG for an
/// index not below the count.
ZU_API zu_result ZU_CALL zu_part_parameter(const zu_part* part, uint32_t index, const char** name,
                                           const char** value);
/// Sets `*charset` to the value of the "charset" parameter in lower case ("utf-8"), "" without
/// one.
ZU_API zu_result ZU_CALL zu_part_charset(const zu_part* part, const char** charset);
/// Sets `*disposition` to the Content-Disposition's type in lower case ("attachment", "inline",
/// or another), "" without one.
ZU_API zu_result ZU_CALL zu_part_disposition(const zu_part* part, const char** disposition);
/// Sets `*name` to the display name an attachment's record gets before the names of the list are
/// made unique (the file name the part gives, or the one the scanner makes: "Subject.eml",
/// "part-2.pdf"); for another part, the file name it gives.
ZU_API zu_result ZU_CALL zu_part_name(const zu_part* part, const char** name);
/// Sets `*encoding` to the Content-Transfer-Encoding in lower case ("base64",
/// "quoted-printable"), "" without one.
ZU_API zu_result ZU_CALL zu_part_transfer_encoding(const zu_part* part, const char** encoding);
/// Sets `*flags` to the ZU_PART_... flags of the part, or-ed together.
ZU_API zu_result ZU_CALL zu_part_flags(const zu_part* part, uint32_t* flags);
/// Sets `*size` to the part's decoded length in bytes, counted as ZU_TAG_SIZE is but without its
/// bound of 2147483647 (a pointer, so that 32-bit callers of __stdcall pass it as every other
/// argument). ZU_TYPE_E_ELEMENTNOTFOUND for a multipart, with `*size` 0.
ZU_API zu_result ZU_CALL zu_part_size(const zu_part* part, uint64_t* size);
/// Sets `*index` to the index of an attachment's record in the message's list.
/// ZU_TYPE_E_ELEMENTNOTFOUND for a part that is no attachment, with `*index` 0.
ZU_API zu_result ZU_CALL zu_part_record(const zu_part* part, uint32_t* index);
/// Sets `*date` to the Date of a message's own entity as seconds since 1970 UTC (RFC 5322
/// date-times, the obsolete forms included). ZU_TYPE_E_ELEMENTNOTFOUND for another part, or a
/// message without a Date that can be read, with `*date` 0.
ZU_API zu_result ZU_CALL zu_part_date(const zu_part* part, uint32_t* date);
/// @}

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // ZUATTACH_ZUATTACH_C_H
