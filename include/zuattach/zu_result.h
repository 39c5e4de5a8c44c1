/// @file
/// Result codes of the HRESULT family. Zero or more is success, negative is failure.
///
/// On Windows the standard names come from the platform's `<winerror.h>`; elsewhere this header
/// defines them with the same values, each only where it is not defined yet.
#ifndef ZUATTACH_ZU_RESULT_H
#define ZUATTACH_ZU_RESULT_H

#include "zu_types.h"

#if defined(_WIN32)
// The platform's own definitions of the standard names. They cast to HRESULT, which
// <winnt.h> declares under this guard; declaring it here the same way spares callers
// <windows.h> and its min and max macros.
#ifndef _HRESULT_DEFINED
#define _HRESULT_DEFINED
typedef long HRESULT;
#endif
#include <winerror.h>
#else
/// A 32-bit code from its unsigned hexadecimal value, negative for the failures.
#define ZU_RESULT_CODE(value) (static_cast<ZuLong>(static_cast<ZuULong>(value)))
#ifndef S_OK
/// Success.
#define S_OK ZU_RESULT_CODE(0x00000000u)
#endif
#ifndef INPLACE_S_TRUNCATED
/// Success; a text was cut to the caller's buffer (CZuAttachmentEncoder::FormatForDisplay).
#define INPLACE_S_TRUNCATED ZU_RESULT_CODE(0x000401A0u)
#endif
#ifndef E_NOTIMPL
/// An operation a class leaves out, as the QueryMIMEInfo of a class derived from CZuEncoderIA
/// that looks nothing up.
#define E_NOTIMPL ZU_RESULT_CODE(0x80004001u)
#endif
#ifndef E_POINTER
/// A null pointer argument of a tag list, record or list operation.
#define E_POINTER ZU_RESULT_CODE(0x80004003u)
#endif
#ifndef E_FAIL
/// The end of a walk with `GetNextTag` or `GetNextAttachment`; a failure inside the MIME steps;
/// Mimes.ini or a key in it missing.
#define E_FAIL ZU_RESULT_CODE(0x80004005u)
#endif
#ifndef E_UNEXPECTED
/// A tag id without a bound name; a lookup kind other than 1 or 2 in QueryMIMEInfo.
#define E_UNEXPECTED ZU_RESULT_CODE(0x8000FFFFu)
#endif
#ifndef E_OUTOFMEMORY
/// A working array of FormatForTIF cannot be allocated.
#define E_OUTOFMEMORY ZU_RESULT_CODE(0x8007000Eu)
#endif
#ifndef E_INVALIDARG
/// A null pointer argument of an encoder operation or plain function; a record index not below the
/// count; a capacity of 0 for the Format operations.
#define E_INVALIDARG ZU_RESULT_CODE(0x80070057u)
#endif
#ifndef TYPE_E_BUFFERTOOSMALL
/// A caller buffer is too small; the size argument then tells what suffices, as each operation
/// states.
#define TYPE_E_BUFFERTOOSMALL ZU_RESULT_CODE(0x80028016u)
#endif
#ifndef TYPE_E_UNSUPFORMAT
/// A record without a non-empty attachment id or display name; a text without a complete tag block
/// or not in the encoder's format; a list without "X-ZU-Content-Hash".
#define TYPE_E_UNSUPFORMAT ZU_RESULT_CODE(0x80028019u)
#endif
#ifndef TYPE_E_ELEMENTNOTFOUND
/// A tag that an operation needs is absent.
#define TYPE_E_ELEMENTNOTFOUND ZU_RESULT_CODE(0x8002802Bu)
#endif
#ifndef TYPE_E_NAMECONFLICT
/// Two records of a list share a display name.
#define TYPE_E_NAMECONFLICT ZU_RESULT_CODE(0x8002802Du)
#endif
#ifndef TYPE_E_DUPLICATEID
/// Two records of a list share an attachment id.
#define TYPE_E_DUPLICATEID ZU_RESULT_CODE(0x800288C6u)
#endif
#ifndef NTE_BAD_VER
/// A length-prefixed block whose version field is not 1.
#define NTE_BAD_VER ZU_RESULT_CODE(0x80090007u)
#endif
#endif  // _WIN32

// Codes the platform has no name for. <zuattach/zuattach_c.h> defines them too, with the same
// values.

#ifndef ZU_E_TAGBLOCKLINEBREAK
/// A carriage return or line feed inside a tag block (CreateListFromTagString).
#define ZU_E_TAGBLOCKLINEBREAK (static_cast<ZuLong>(static_cast<ZuULong>(0x80030109u)))
#endif
#ifndef ZU_E_MIMEINFOTOOSMALL
/// A value looked up in Mimes.ini does not fit the caller's buffer (QueryMIMEInfo).
#define ZU_E_MIMEINFOTOOSMALL (static_cast<ZuLong>(static_cast<ZuULong>(0x80041094u)))
#endif
#ifndef ZU_E_INVALIDDATA
/// A tag name or value that cannot be written as a MIME header field without changing the
/// message's structure (the HRESULT of the platform's "invalid data").
#define ZU_E_INVALIDDATA (static_cast<ZuLong>(static_cast<ZuULong>(0x8007000Du)))
#endif

/// Whether a result code is a success (0 or more).
#define ZU_SUCCEEDED(code) (static_cast<ZuLong>(code) >= 0)
/// Whether a result code is a failure (negative).
#define ZU_FAILED(code) (static_cast<ZuLong>(code) < 0)

#endif  // ZUATTACH_ZU_RESULT_H
