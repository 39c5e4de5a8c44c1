// Result codes of the HRESULT family. Zero or more is success, negative is failure.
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
#define ZU_RESULT_CODE(value) (static_cast<ZuLong>(static_cast<ZuULong>(value)))
#ifndef S_OK
#define S_OK ZU_RESULT_CODE(0x00000000u)
#endif
#ifndef INPLACE_S_TRUNCATED
#define INPLACE_S_TRUNCATED ZU_RESULT_CODE(0x000401A0u)
#endif
#ifndef E_NOTIMPL
#define E_NOTIMPL ZU_RESULT_CODE(0x80004001u)
#endif
#ifndef E_POINTER
#define E_POINTER ZU_RESULT_CODE(0x80004003u)
#endif
#ifndef E_FAIL
#define E_FAIL ZU_RESULT_CODE(0x80004005u)
#endif
#ifndef E_UNEXPECTED
#define E_UNEXPECTED ZU_RESULT_CODE(0x8000FFFFu)
#endif
#ifndef E_OUTOFMEMORY
#define E_OUTOFMEMORY ZU_RESULT_CODE(0x8007000Eu)
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG ZU_RESULT_CODE(0x80070057u)
#endif
#ifndef TYPE_E_BUFFERTOOSMALL
#define TYPE_E_BUFFERTOOSMALL ZU_RESULT_CODE(0x80028016u)
#endif
#ifndef TYPE_E_UNSUPFORMAT
#define TYPE_E_UNSUPFORMAT ZU_RESULT_CODE(0x80028019u)
#endif
#ifndef TYPE_E_ELEMENTNOTFOUND
#define TYPE_E_ELEMENTNOTFOUND ZU_RESULT_CODE(0x8002802Bu)
#endif
#ifndef TYPE_E_NAMECONFLICT
#define TYPE_E_NAMECONFLICT ZU_RESULT_CODE(0x8002802Du)
#endif
#ifndef TYPE_E_DUPLICATEID
#define TYPE_E_DUPLICATEID ZU_RESULT_CODE(0x800288C6u)
#endif
#ifndef NTE_BAD_VER
#define NTE_BAD_VER ZU_RESULT_CODE(0x80090007u)
#endif
#endif  // _WIN32

// Codes the platform has no name for.

// A carriage return or line feed inside a tag block.
#define ZU_E_TAGBLOCKLINEBREAK (static_cast<ZuLong>(static_cast<ZuULong>(0x80030109u)))
// A value looked up in Mimes.ini does not fit the caller's buffer.
#define ZU_E_MIMEINFOTOOSMALL (static_cast<ZuLong>(static_cast<ZuULong>(0x80041094u)))
// A tag name or value that cannot be written as a MIME header field without changing the
// message's structure (the HRESULT of the platform's "invalid data").
#define ZU_E_INVALIDDATA (static_cast<ZuLong>(static_cast<ZuULong>(0x8007000Du)))

#define ZU_SUCCEEDED(code) (static_cast<ZuLong>(code) >= 0)
#define ZU_FAILED(code) (static_cast<ZuLong>(code) < 0)

#endif  // ZUATTACH_ZU_RESULT_H
