// The header of an entity read field by field, without copying (RFC 5322 2.2): the parser of
// the MIME layer and the message scanner read headers with it.
#ifndef ZUATTACH_MIME_HEADER_FIELDS_H
#define ZUATTACH_MIME_HEADER_FIELDS_H

#include <cstddef>
#include <string>
#include <string_view>

namespace zuattach::mime {

// How a header ended.
enum class HeaderEnd {
    kEmptyLine,
    // A line that is no field (or one the caller ended the header before): the body starts
    // there, without the empty line that should stand before it.
    kOtherLine,
    // The end of the text, also inside a last line that is no field (the text may have been cut
    // inside a field's name); the body starts at that line.
    kEndOfText,
};

// One field as the text has it.
struct RawField {
    // The field's first line.
    const char* lineBegin;
    std::string_view name;
    // The body with its folds, from after the colon and the white space that follows it to
    // the end of its last line, that line's break not included.
    std::string_view body;
};

// Reads the fields at the start of [begin, end), leniently, as real mail needs:
// - a first line "From " (an mbox separator) is passed over;
// - an empty line (LF or CR LF, or a lone CR at the end of the text) ends the header, and the
//   body starts after it;
// - a line that BeginsHeaderField (field_line.h) starts a field: field-name bytes, white space
//   or none, and a colon; on the header's first line white space may stand before the name
//   (FirstLineIndented tells). The lines after it that begin with white space continue it. A
//   field with an empty name is passed over with them, and so is a first line that begins
//   with white space and is no field;
// - any other line ends the header, and the body starts at that line;
// - the text may end inside a field: the field ends there.
// Lines end at LF; a CR before it belongs to the line end.
class HeaderReader {
  public:
    HeaderReader(const char* begin, const char* end);

    // The next field; false at the end of the header.
    bool Next(RawField& field);
    // Ends the header before the line at `lineBegin`, the start of the last field handed out
    // (a caller that takes that line for something other than a field); the body starts there.
    void EndBefore(const char* lineBegin);
    // Where the body starts, once Next has answered false.
    const char* BodyStart() const { return m_bodyStart; }
    // Whether the header's first line, read by now, begins with white space: a continuation
    // with no field before it, which a sound header never has.
    bool FirstLineIndented() const { return m_indentedFirstLine; }
    // How the header ended, once Next has answered false.
    HeaderEnd Ending() const { return m_ending; }

  private:
    const char* m_p;
    const char* m_end;
    const char* m_firstLine;
    const char* m_bodyStart = nullptr;
    bool m_indentedFirstLine = false;
    HeaderEnd m_ending = HeaderEnd::kEndOfText;
};

// The length of `folded` unfolded: each line break (LF, or CR LF) removed; the white space
// after it stays.
std::size_t UnfoldedLength(std::string_view folded);
// Writes `folded` unfolded at `out`, which has room for UnfoldedLength bytes, and returns the
// end of what it wrote.
char* CopyUnfolded(std::string_view folded, char* out);
// `folded` unfolded: every line break that white space follows removed, that white space kept.
// Line breaks elsewhere stay (a body whose line breaks all come from folds, as RawField::body,
// loses them all).
std::string Unfold(std::string_view folded);

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_HEADER_FIELDS_H
