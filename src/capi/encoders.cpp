// The encoders of both forms behind one handle, and the length-prefixed encoder whose lookups
// go to the caller's callback.
#include <cstring>
#include <string>

#include <zuattach/text.h>

#include "capi/handles.h"
#include "mimetypes/mimes_ini_path.h"

namespace zuattach::capi {
namespace {

// CZuEncoderIA leaves QueryMIMEInfo to a class of the caller's: here it asks the callback, or
// the library's Mimes.ini lookup (the MIME encoder's) when there is none, and answers with the
// buffer rules of the MIME encoder's lookup.
class LookupEncoderIA final : public CZuEncoderIA {
  public:
    // Callback and context are stored as given and not owned, so both must stay valid for as long
    // as the encoder may look something up.
    LookupEncoderIA(zu_lookup_callback lookup, void* context)
        : m_lookup(lookup), m_context(context) {}

    ZuLong QueryMIMEInfo(ZuULong kind, const unsigned char* key, unsigned char* buffer,
                         ZuULong capacity, ZuULong* needed) override {
        if (m_lookup == nullptr) {
            return CZuEncoderMIME().QueryMIMEInfo(kind, key, buffer, capacity, needed);
        }
        // These tests come before the callback, so the caller's code is not run for a lookup whose
        // answer could not be delivered.
        if (key == nullptr || buffer == nullptr || needed == nullptr) {
            return E_INVALIDARG;
        }
        const char* value = nullptr;
        // The text behind `value` stays the callback's. It is measured and copied right after the
        // return, so it has to live only until then.
        const zu_result result = m_lookup(m_context, static_cast<int32_t>(kind),
                                          reinterpret_cast<const char*>(key), &value);
        // The callback's own failure code goes back unchanged, and `*needed` is not written.
        if (ZU_FAILED(result)) {
            return result;
        }
        if (value == nullptr) {
            return E_FAIL;  // as a key without a value
        }
        const std::size_t length = std::strlen(value);
        // This keeps the cast below exact: the longest length let through is 0xFFFFFFFE, whose
        // size with the NUL still fits 32 bits, while one byte more would wrap to 0.
        if (!FitsLibrarySize(length)) {
            return E_FAIL;
        }
        *needed = static_cast<ZuULong>(length + 1);
        // `*needed` is set before this test, so a caller with too small a buffer learns the size
        // to come back with. For "image/png" it is 10: a capacity of 10 is enough, and 9 fails
        // with the buffer untouched.
        if (length + 1 > capacity) {
            return ZU_E_MIMEINFOTOOSMALL;
        }
        // The extra byte is the terminating NUL, which strlen did not count.
        std::memcpy(buffer, value, length + 1);
        return S_OK;
    }

  private:
    zu_lookup_callback m_lookup;
    void* m_context;
};

}  // namespace
}  // namespace zuattach::capi

// Both encoders hold no data, so the handle carries one of each and uses the one it was made
// for.
struct zu_encoder {
    // Both encoders are built whatever `mime` says; for the MIME form the lookup arguments are
    // null and `m_ia` stays idle.
    zu_encoder(bool mime, zu_lookup_callback lookup, void* context)
        : m_useMime(mime), m_ia(lookup, context) {}
    // The cast gives both arms of the conditional the common base type, without which two
    // different encoder classes would not combine. The reference is to a member, so it is valid
    // only while the handle lives.
    CZuAttachmentEncoder& Encoder() {
        return m_useMime ? static_cast<CZuAttachmentEncoder&>(m_mime) : m_ia;
    }

  private:
    bool m_useMime;
    CZuEncoderMIME m_mime;
    zuattach::capi::LookupEncoderIA m_ia;
};

namespace zuattach::capi {
namespace {

// A null out pointer is E_INVALIDARG here, unlike the E_POINTER of the data model's functions.
zu_result Make(bool mime, zu_lookup_callback lookup, void* context, zu_encoder** encoder) {
    if (encoder == nullptr) {
        return E_INVALIDARG;
    }
    *encoder = nullptr;
    return Guard([&] {
        *encoder = new zu_encoder(mime, lookup, context);
        return S_OK;
    });
}

// Runs `call(encoder)`, a call of text.h that returns a TextResult, and hands its text out.
template <typename Call>
zu_result HandOutText(zu_encoder* encoder, char** text, std::size_t* length, Call call) {
    // ClearTextOut has to be the left operand: it empties the outputs even when the encoder is
    // null. With the operands swapped, the short circuit would skip it and leave stale pointers.
    if (!ClearTextOut(text, length) || encoder == nullptr) {
        return E_INVALIDARG;
    }
    return Guard([&] {
        // `made` dies with this lambda, so HandOut gives the caller a copy of its text. If the
        // result is a failure, the outputs stay as ClearTextOut left them.
        const TextResult made = call(encoder->Encoder());
        return HandOut(made.result, made.text, text, length);
    });
}

// A Format operation or truncation on the encoded list (`encoded`, `length`).
template <typename Call>
zu_result HandOutFormat(zu_encoder* encoder, const char* encoded, std::size_t length, char** text,
                        std::size_t* textLength, Call call) {
    // Null with length 0 counts as empty input; null with a length is refused. This return
    // bypasses HandOutText, so the outputs are cleared here.
    if (encoded == nullptr && length > 0) {
        ClearTextOut(text, textLength);
        return E_INVALIDARG;
    }
    return HandOutText(encoder, text, textLength, [&](CZuAttachmentEncoder& coder) {
        // The string is built inside the callable, and so inside Guard, where running out of
        // memory becomes a result code. The "" stands in for null because std::string must not be
        // built from a null pointer.
        return call(coder, std::string(encoded != nullptr ? encoded : "", length));
    });
}

// Decode of a text of `length` bytes, NUL-terminated for the class.
template <typename Target>
zu_result Decode(zu_encoder* encoder, const char* text, std::size_t length, Target* target) {
    // Of keeps null as null, so a null list or record handle is caught here as a null `target`.
    // The type of `target` then picks the class's Decode overload.
    if (encoder == nullptr || (text == nullptr && length > 0) || target == nullptr) {
        return E_INVALIDARG;
    }
    if (!FitsLibrarySize(length)) {
        return E_INVALIDARG;
    }
    return Guard([&] {
        // The caller's text need not end in a NUL, so the copy supplies one for c_str().
        const std::string copy(text != nullptr ? text : "", length);
        // Decode takes the size by pointer, so it gets a local; whatever it writes there is not
        // passed on to the caller.
        auto size = static_cast<ZuULong>(length);
        return encoder->Encoder().Decode(&size, copy.c_str(), target);
    });
}

}  // namespace
}  // namespace zuattach::capi

using zuattach::capi::Guard;
using zuattach::capi::HandOutFormat;
using zuattach::capi::HandOutText;
using zuattach::capi::Of;

zu_result ZU_CALL zu_encoder_create_mime(zu_encoder** encoder) {
    return zuattach::capi::Make(true, nullptr, nullptr, encoder);
}
zu_result ZU_CALL zu_encoder_create_length_prefixed(zu_lookup_callback lookup, void* context,
                                                    zu_encoder** encoder) {
    // A null `lookup` is allowed and selects the Mimes.ini lookup in LookupEncoderIA.
    return zuattach::capi::Make(false, lookup, context, encoder);
}
void ZU_CALL zu_encoder_free(zu_encoder* encoder) {
    // Texts handed out earlier are separate allocations, so they outlive the encoder and still
    // need zu_free.
    delete encoder;
}

zu_result ZU_CALL zu_encoder_encode_list(zu_encoder* encoder, zu_list* list, char** text,
                                         size_t* length) {
    // The lambda below dereferences the list, so null is refused first, with the outputs cleared
    // because HandOutText is not reached.
    if (list == nullptr) {
        zuattach::capi::ClearTextOut(text, length);
        return E_INVALIDARG;
    }
    return HandOutText(encoder, text, length, [&](CZuAttachmentEncoder& coder) {
        return zuattach::Encode(coder, *Of(list));
    });
}
zu_result ZU_CALL zu_encoder_encode_record(zu_encoder* encoder, zu_record* record, char** text,
                                           size_t* length) {
    if (record == nullptr) {
        zuattach::capi::ClearTextOut(text, length);
        return E_INVALIDARG;
    }
    return HandOutText(encoder, text, length, [&](CZuAttachmentEncoder& coder) {
        return zuattach::Encode(coder, *Of(record));
    });
}
zu_result ZU_CALL zu_encoder_decode_list(zu_encoder* encoder, const char* text, size_t length,
                                         zu_list* list) {
    return zuattach::capi::Decode(encoder, text, length, Of(list));
}
zu_result ZU_CALL zu_encoder_decode_record(zu_encoder* encoder, const char* text, size_t length,
                                           zu_record* record) {
    return zuattach::capi::Decode(encoder, text, length, Of(record));
}
zu_result ZU_CALL zu_encoder_validate_list(zu_encoder* encoder, zu_list* list) {
    if (encoder == nullptr) {
        return E_INVALIDARG;
    }
    // The list itself is not checked here: null goes on to the class, and its result stands.
    return Guard([&] { return encoder->Encoder().ValidateAttachmentList(Of(list)); });
}
zu_result ZU_CALL zu_encoder_validate_record(zu_encoder* encoder, zu_record* record) {
    if (encoder == nullptr) {
        return E_INVALIDARG;
    }
    return Guard([&] { return encoder->Encoder().ValidateAttachment(Of(record)); });
}
zu_result ZU_CALL zu_encoder_format_for_tif(zu_encoder* encoder, const char* encoded, size_t length,
                                            char** text, size_t* text_length) {
    return HandOutFormat(encoder, encoded, length, text, text_length,
                         [](CZuAttachmentEncoder& coder, const std::string& input) {
                             return zuattach::FormatForTIF(coder, input);
                         });
}
zu_result ZU_CALL zu_encoder_format_formatted_text(zu_encoder* encoder, const char* encoded,
                                                   size_t length, char** text,
                                                   size_t* text_length) {
    return HandOutFormat(encoder, encoded, length, text, text_length,
                         [](CZuAttachmentEncoder& coder, const std::string& input) {
                             return zuattach::FormatFormattedText(coder, input);
                         });
}
zu_result ZU_CALL zu_encoder_format_for_display(zu_encoder* encoder, const char* encoded,
                                                size_t length, char** text, size_t* text_length) {
    return HandOutFormat(encoder, encoded, length, text, text_length,
                         [](CZuAttachmentEncoder& coder, const std::string& input) {
                             return zuattach::FormatForDisplay(coder, input);
                         });
}
zu_result ZU_CALL zu_encoder_truncate(zu_encoder* encoder, uint32_t limit, const char* encoded,
                                      size_t length, char** text, size_t* text_length) {
    // `limit` is captured by reference, which holds because the callable runs before this function
    // returns. A success code other than S_OK comes back together with the text, so callers should
    // test for success and not for S_OK.
    return HandOutFormat(encoder, encoded, length, text, text_length,
                         [&](CZuAttachmentEncoder& coder, const std::string& input) {
                             return zuattach::TruncateAttachmentListText(coder, limit, input);
                         });
}
zu_result ZU_CALL zu_encoder_lookup(zu_encoder* encoder, int32_t kind, const char* key,
                                    char** value, size_t* length) {
    if (key == nullptr) {
        zuattach::capi::ClearTextOut(value, length);
        return E_INVALIDARG;
    }
    return HandOutText(encoder, value, length, [&](CZuAttachmentEncoder& coder) {
        // A negative kind is not refused here: -1 becomes 4294967295, and LookupEncoderIA casts it
        // back to int32_t for its callback.
        return zuattach::QueryMIMEInfo(coder, static_cast<ZuULong>(kind), key);
    });
}

zu_result ZU_CALL zu_mimes_ini_path(char** path, size_t* length, int32_t* found) {
    if (found != nullptr) {
        *found = 0;
    }
    if (!zuattach::capi::ClearTextOut(path, length)) {
        return E_INVALIDARG;
    }
    // The return type is spelled out because the returns yield both a constant and a zu_result,
    // which deduction would require to be the same type.
    return zuattach::capi::Guard([&]() -> zu_result {
        std::string place;
        // There are three outcomes: a readable file, a place without a readable file, which still
        // succeeds with `*found` 0, and no place at all, which is E_FAIL.
        const bool readable = zuattach::mimetypes::FindMimesIniOrItsPlace(place);
        if (place.empty()) {
            return E_FAIL;
        }
        const zu_result handed = zuattach::capi::HandOut(S_OK, place, path, length);
        // `*found` becomes 1 only once the path has been handed out; if that runs out of memory,
        // it keeps the 0 set at the top.
        if (found != nullptr && ZU_SUCCEEDED(handed)) {
            *found = readable ? 1 : 0;
        }
        return handed;
    });
}
