// The header fields of one entity that the scanner reads, as the text has them.
#ifndef ZUATTACH_SCAN_PART_HEADER_H
#define ZUATTACH_SCAN_PART_HEADER_H

#include <cstddef>
#include <string>
#include <string_view>

#include "mime/header_fields.h"

namespace zuattach::scan {

// The most parameters of a Content-Type or Content-Disposition the scanner reads: ten times the
// RFC 2231 sections one name may have, where real fields have a handful. The rest of a field
// of very many tiny parameters is not read, so that it costs a bounded amount of memory.
inline constexpr std::size_t kMaxFieldParameters = 10000;

// The bodies of the fields, folds included; a field that is absent has a null data(). The
// first field of a name counts, names compared without regard to case.
struct PartHeader {
    std::string_view contentType;
    std::string_view contentDisposition;
    std::string_view contentTransferEncoding;
    std::string_view contentId;
    std::string_view subject;
    std::string_view messageId;
    std::string_view date;
    // Where the body starts.
    const char* bodyBegin = nullptr;
    // What was wrong with the header: its first line began with white space, how it ended,
    // and what its bytes held.
    bool firstLineIndented = false;
    mime::HeaderEnd ending = mime::HeaderEnd::kEndOfText;
    bool nulByte = false;
    bool invalidUtf8 = false;
};

// Tells whether a line is a delimiter line of a multipart around the entity.
class DelimiterTest {
  public:
    virtual bool IsDelimiterLine(const char* lineBegin) const = 0;

  protected:
    ~DelimiterTest() = default;
};

// Reads the header at the start of [begin, end) as mime::HeaderReader does. With `delimiters`,
// a field line that begins with "--" and is a delimiter line ends the header before it (a
// boundary may hold a ':', which makes its delimiter line look like a field).
void ReadPartHeader(const char* begin, const char* end, const DelimiterTest* delimiters,
                    PartHeader& header);

// A field body as a value: unfolded.
std::string FieldText(std::string_view body);

}  // namespace zuattach::scan

#endif  // ZUATTACH_SCAN_PART_HEADER_H
