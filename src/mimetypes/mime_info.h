// The extension and MIME type lookup in "Mimes.ini" (where the library finds it:
// mimes_ini_path.h): what QueryMIMEInfo of the MIME encoder answers, and what the scanner names
// attachments with.
#ifndef ZUATTACH_MIMETYPES_MIME_INFO_H
#define ZUATTACH_MIMETYPES_MIME_INFO_H

#include <zuattach/zu_types.h>

#include <string>

namespace zuattach::mimetypes {

// The two ways to look up, as QueryMIMEInfo numbers them.
constexpr ZuULong kExtensionOfType = 1;
constexpr ZuULong kTypeOfExtension = 2;

// QueryMIMEInfo's contract: the file is located first (E_FAIL without it, whatever the
// arguments), then E_INVALIDARG for a null `key`, `buffer` or `needed`, E_UNEXPECTED for
// another `kind`, E_FAIL for a missing key or an empty value; else `*needed` = the value's
// length + 1 (at most 260) and S_OK with the value copied when `capacity` exceeds its length,
// ZU_E_MIMEINFOTOOSMALL with `buffer` untouched when it does not.
ZuLong QueryMimeInfo(ZuULong kind, const unsigned char* key, unsigned char* buffer,
                     ZuULong capacity, ZuULong* needed);

// The extension "Mimes.ini" gives for the MIME type `type`, as kind 1 reads it (at most 259
// bytes, as the file has it, with or without a dot); empty when it has none. When the file is
// missing or cannot be read, the shipped table compiled into the library answers instead, so
// that names keep their extensions; a file that was read and lacks the type is not overruled,
// since an entry may have been taken out of it on purpose.
std::string ExtensionOfType(const std::string& type);

}  // namespace zuattach::mimetypes

#endif  // ZUATTACH_MIMETYPES_MIME_INFO_H
