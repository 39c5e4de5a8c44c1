/// @file
/// The caller-buffer operations as calls that return a std::string.
///
/// Every operation of the library that hands text back writes it into a caller buffer: on entry
/// `*size` is the buffer's capacity in bytes, its NUL included, and a text that does not fit
/// gives a "too small" result and leaves the buffer unwritten. What the operation then reports,
/// and where, differs from one operation to the next:
///
/// - CreateTagStringFromList: `*size` = the length of the text already in the buffer + the
///   tag string + 2 (it appends), with TYPE_E_BUFFERTOOSMALL; retry with a buffer of that
///   size holding the same text.
/// - CZuEncoderIA::Encode: `*size` = the block's length + 2 for a record, + 2 more per record
///   for a list, with TYPE_E_BUFFERTOOSMALL; retry with that size.
/// - CZuEncoderMIME::Encode, both: `*size` = the text's length + 1, also after a failed
///   validation (the text is written first), with TYPE_E_BUFFERTOOSMALL; retry with that size.
/// - MimeToTags: `*size` = the tag string's length + 2, with TYPE_E_BUFFERTOOSMALL; retry with
///   that size.
/// - TagsToMime: reports nothing (`size` is a value), and cuts the block out of its input even
///   when it fails; keep a copy of the input, or use CreateListFromTagString and Encode.
/// - FormatForTIF: `*size` = the text's length + 3, with TYPE_E_BUFFERTOOSMALL; the text is
///   written once the capacity is its length + 2; retry with that size.
/// - FormatFormattedText: `*size` never changes; TYPE_E_BUFFERTOOSMALL asks for a larger
///   buffer.
/// - FormatForDisplay: `*size` = the text's length; when the text does not fit it is cut to
///   the buffer, `*size` is unchanged and the result is INPLACE_S_TRUNCATED, a success; retry
///   with a larger buffer while it cuts.
/// - TruncateAttachmentListText: `*size` is the text's length on entry and the length left on
///   return; the text only shrinks, so there is no retry.
/// - CZuMessageScanner::MakeLocalName: `*size` = the name's length + 1, with
///   TYPE_E_BUFFERTOOSMALL; retry with that size.
/// - QueryMIMEInfo: the capacity is a value; `*needed` = the value's length + 1, with
///   ZU_E_MIMEINFOTOOSMALL; retry with `*needed`.
///
/// The functions of this header do that protocol once for each operation. Each call gets a
/// zero-filled buffer; while the operation answers with its "too small" result, the next call
/// gets the capacity the operation reported when that is larger than the capacity it was given,
/// and twice that capacity otherwise (an operation that reports nothing, an encoder of a
/// derived class that reports too little). After at most 8 calls, or once the capacity cannot
/// grow within 32 bits, the last result is returned as it stands, so an encoder that never has
/// enough room cannot keep a caller waiting. TagsToMime has no function here: its input is
/// gone after the first call.
///
/// Nothing here throws but std::bad_alloc, which a buffer that cannot be allocated raises, as
/// the library's own operations do when memory runs out. The header is C++17, needs no more
/// than the library, and includes the whole of it (`<zuattach/zuattach.h>`).
#ifndef ZUATTACH_TEXT_H
#define ZUATTACH_TEXT_H

#if __cplusplus < 201703L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 201703L)
#error "<zuattach/text.h> needs C++17 (-std=c++17 or later)"
#endif

#include <cstddef>
#include <new>
#include <string>
#include <utility>

#include "zuattach.h"

/// The library's C++ layer: calls over the caller-buffer protocol. The exported classes and
/// plain functions themselves stay global, as callers know them.
namespace zuattach {

/// The outcome of one operation: its result code and the text its buffer held after the last
/// call, up to the first NUL.
///
/// On success `text` is the operation's text. On failure it is what the operation left in the
/// buffer: empty when it wrote nothing, the MIME text for an Encode of CZuEncoderMIME whose
/// validation failed, the caller's own text for CreateTagStringFromList.
struct TextResult {
    ZuLong result;     ///< The operation's result code (ZU_SUCCEEDED, ZU_FAILED).
    std::string text;  ///< The buffer's text after the last call.
};

namespace detail {

// The most calls one function of this header makes of its operation.
constexpr int kMostBufferCalls = 8;
// The first capacity where the input says nothing about the size of the text.
constexpr ZuULong kFirstTextCapacity = 4096;
// The first capacity of a lookup: the library reads values of at most 259 bytes.
constexpr ZuULong kFirstLookupCapacity = 260;
// A local name has at most 200 bytes.
constexpr ZuULong kLocalNameCapacity = 201;
constexpr ZuULong kLargestCapacity = 0xFFFFFFFFu;

// `base` + `extra`, or the largest capacity when that passes 32 bits.
inline ZuULong CapacityPlus(std::size_t base, ZuULong extra) {
    return base >= kLargestCapacity - extra ? kLargestCapacity : static_cast<ZuULong>(base + extra);
}

// Whether the library can take `text` with its length in a 32-bit size.
inline bool FitsLibrarySize(const std::string& text) {
    return text.size() < kLargestCapacity;
}

// Cuts `buffer` at its first NUL, if it has one.
inline void CutAtNul(std::string& buffer) {
    const std::size_t end = buffer.find('\0');
    if (end != std::string::npos) {
        buffer.resize(end);
    }
}

// The capacity of the call after one that answered "too small" and reported `reported`.
inline ZuULong NextCapacity(ZuULong capacity, ZuULong reported) {
    if (reported > capacity) {
        return reported;
    }
    return capacity > kLargestCapacity / 2 ? kLargestCapacity : capacity * 2;
}

// The protocol: `call(capacity, buffer, reported)` runs the operation once on a buffer of
// `capacity` bytes that holds `start` and zeros after it, and stores in `reported` the
// capacity the operation reported (it holds `capacity` on entry). `capacity` is more than
// `start.size()` and never shrinks.
template <typename Call>
TextResult CallWithBuffer(ZuULong capacity, ZuLong tooSmall, const std::string& start, Call call) {
    for (int calls = 1;; ++calls) {
        std::string buffer;
        if (capacity > buffer.max_size()) {
            throw std::bad_alloc();
        }
        buffer.assign(capacity, '\0');
        buffer.replace(0, start.size(), start);
        ZuULong reported = capacity;
        const ZuLong result = call(capacity, buffer.data(), reported);
        CutAtNul(buffer);
        const ZuULong next = NextCapacity(capacity, reported);
        if (result != tooSmall || calls == kMostBufferCalls || next == capacity) {
            return TextResult{result, std::move(buffer)};
        }
        capacity = next;
    }
}

// A Format operation, `format(length, text, size, buffer)`, on the encoded list `encoded`.
template <typename Format>
TextResult CallFormat(const std::string& encoded, ZuULong firstCapacity, ZuLong tooSmall,
                      Format format) {
    if (!FitsLibrarySize(encoded)) {
        return TextResult{E_INVALIDARG, std::string()};
    }
    const auto length = static_cast<ZuULong>(encoded.size());
    return CallWithBuffer(firstCapacity, tooSmall, std::string(),
                          [&](ZuULong, char* buffer, ZuULong& reported) {
                              return format(length, encoded.c_str(), &reported, buffer);
                          });
}

}  // namespace detail

/// The text of `list` in `encoder`'s format: CZuAttachmentEncoder::Encode (slot 0).
///
/// The first call has 4096 bytes; the encoder's reported size is used from there. For
/// CZuEncoderMIME a failed validation comes with the text written: `result` is the
/// validation's code and `text` the MIME text.
inline TextResult Encode(CZuAttachmentEncoder& encoder, CZuAttachmentInfoList& list) {
    return detail::CallWithBuffer(detail::kFirstTextCapacity, TYPE_E_BUFFERTOOSMALL, std::string(),
                                  [&](ZuULong, char* buffer, ZuULong& reported) {
                                      return encoder.Encode(&list, &reported, buffer);
                                  });
}

/// The text of `record` in `encoder`'s format: CZuAttachmentEncoder::Encode (slot 1), as the
/// list Encode above.
inline TextResult Encode(CZuAttachmentEncoder& encoder, CZuAttachmentInfo& record) {
    return detail::CallWithBuffer(detail::kFirstTextCapacity, TYPE_E_BUFFERTOOSMALL, std::string(),
                                  [&](ZuULong, char* buffer, ZuULong& reported) {
                                      return encoder.Encode(&record, &reported, buffer);
                                  });
}

/// The sorted descriptions of the list encoded in `encoded`: FormatForTIF (slot 6).
///
/// The first call has the input's length + 3, which holds the text of a list read by the
/// library's own decoders unless a change indicator makes it longer; the reported size is used
/// from there. An input too long for a 32-bit length gives E_INVALIDARG without a call.
inline TextResult FormatForTIF(CZuAttachmentEncoder& encoder, const std::string& encoded) {
    return detail::CallFormat(encoded, detail::CapacityPlus(encoded.size(), 3),
                              TYPE_E_BUFFERTOOSMALL,
                              [&](ZuULong length, const char* text, ZuULong* size, char* buffer) {
                                  return encoder.FormatForTIF(length, text, size, buffer);
                              });
}

/// The list tag "X-ZU-Content-Hash" of the list encoded in `encoded`: FormatFormattedText
/// (slot 7).
///
/// The value is part of the input, so the first call, with the input's length + 1, holds it;
/// since the operation reports no size, a decoder of a derived class that makes it longer gets
/// twice the capacity at each further call. An input too long for a 32-bit length gives
/// E_INVALIDARG without a call.
inline TextResult FormatFormattedText(CZuAttachmentEncoder& encoder, const std::string& encoded) {
    return detail::CallFormat(encoded, detail::CapacityPlus(encoded.size(), 1),
                              TYPE_E_BUFFERTOOSMALL,
                              [&](ZuULong length, const char* text, ZuULong* size, char* buffer) {
                                  return encoder.FormatFormattedText(length, text, size, buffer);
                              });
}

/// The descriptions of the list encoded in `encoded`, in list order: FormatForDisplay
/// (slot 8), never cut.
///
/// The operation cuts a text that does not fit and returns INPLACE_S_TRUNCATED, a success;
/// here that result asks for a larger buffer, from the input's length + 1 (which holds the
/// text of a list read by the library's own decoders) doubling. Should the text still be cut
/// after the last call, `result` is INPLACE_S_TRUNCATED and `text` the cut text. An input too
/// long for a 32-bit length gives E_INVALIDARG without a call.
inline TextResult FormatForDisplay(CZuAttachmentEncoder& encoder, const std::string& encoded) {
    return detail::CallFormat(encoded, detail::CapacityPlus(encoded.size(), 1), INPLACE_S_TRUNCATED,
                              [&](ZuULong length, const char* text, ZuULong* size, char* buffer) {
                                  return encoder.FormatForDisplay(length, text, size, buffer);
                              });
}

/// The encoded list `encoded` shortened below `limit` where its format allows that:
/// TruncateAttachmentListText (slot 9).
///
/// One call, on a buffer that holds `encoded` and its NUL, with `*size` its length: the text
/// only shrinks. `text` is the buffer's text afterwards, which is `encoded` itself when the
/// operation fails. An input too long for a 32-bit length gives E_INVALIDARG, and no text,
/// without a call.
inline TextResult TruncateAttachmentListText(CZuAttachmentEncoder& encoder, ZuULong limit,
                                             const std::string& encoded) {
    if (!detail::FitsLibrarySize(encoded)) {
        return TextResult{E_INVALIDARG, std::string()};
    }
    auto size = static_cast<ZuULong>(encoded.size());
    std::string buffer = encoded;
    buffer.push_back('\0');
    const ZuLong result = encoder.TruncateAttachmentListText(limit, &size, buffer.data());
    detail::CutAtNul(buffer);
    return TextResult{result, std::move(buffer)};
}

/// `text` with the tag string of `list` appended: ::CreateTagStringFromList.
///
/// The library appends to the text up to its first NUL byte, and each call's buffer holds that
/// text again. The first call has room for the text and 4096 bytes more; the reported size is
/// used from there. On failure `text` comes back as it was. A text too long for a 32-bit size
/// gives E_INVALIDARG, and no text, without a call.
inline TextResult CreateTagStringFromList(CZuAttachmentInfoList& list,
                                          const std::string& text = std::string()) {
    if (!detail::FitsLibrarySize(text)) {
        return TextResult{E_INVALIDARG, std::string()};
    }
    return detail::CallWithBuffer(detail::CapacityPlus(text.size(), detail::kFirstTextCapacity),
                                  TYPE_E_BUFFERTOOSMALL, text,
                                  [&](ZuULong, char* buffer, ZuULong& reported) {
                                      return ::CreateTagStringFromList(&list, &reported, buffer);
                                  });
}

/// The tag string of the list in the MIME text `mime`: ::MimeToTags.
///
/// The first call has the MIME text's length + 1, which holds the tag string of the texts the
/// list Encode of CZuEncoderMIME writes; the reported size is used from there. A text too long for
/// a 32-bit size gives E_INVALIDARG without a call.
inline TextResult MimeToTags(const std::string& mime) {
    if (!detail::FitsLibrarySize(mime)) {
        return TextResult{E_INVALIDARG, std::string()};
    }
    // The function takes a writable pointer but only reads the text.
    std::string input = mime;
    return detail::CallWithBuffer(detail::CapacityPlus(mime.size(), 1), TYPE_E_BUFFERTOOSMALL,
                                  std::string(), [&](ZuULong, char* buffer, ZuULong& reported) {
                                      return ::MimeToTags(input.data(), &reported, buffer);
                                  });
}

/// The value of `key` in Mimes.ini: QueryMIMEInfo (slot 10), kind 1 the extension of a MIME
/// type, kind 2 the MIME type of an extension.
///
/// The first call has 260 bytes; on ZU_E_MIMEINFOTOOSMALL the next has `*needed`. A key is
/// handed over up to its first NUL byte.
inline TextResult QueryMIMEInfo(CZuAttachmentEncoder& encoder, ZuULong kind,
                                const std::string& key) {
    return detail::CallWithBuffer(
        detail::kFirstLookupCapacity, ZU_E_MIMEINFOTOOSMALL, std::string(),
        [&](ZuULong capacity, char* buffer, ZuULong& reported) {
            ZuULong needed = 0;
            const ZuLong result =
                encoder.QueryMIMEInfo(kind, reinterpret_cast<const unsigned char*>(key.c_str()),
                                      reinterpret_cast<unsigned char*>(buffer), capacity, &needed);
            reported = needed;
            return result;
        });
}

/// The local name of the file name `name`: CZuMessageScanner::MakeLocalName, numbered when
/// `number` is 2 or more.
///
/// The first call has 201 bytes, which hold every local name; the reported size is used from
/// there. A name is handed over up to its first NUL byte.
inline TextResult MakeLocalName(const std::string& name, ZuULong number = 0) {
    return detail::CallWithBuffer(detail::kLocalNameCapacity, TYPE_E_BUFFERTOOSMALL, std::string(),
                                  [&](ZuULong, char* buffer, ZuULong& reported) {
                                      return CZuMessageScanner().MakeLocalName(name.c_str(), number,
                                                                               &reported, buffer);
                                  });
}

}  // namespace zuattach

#endif  // ZUATTACH_TEXT_H
