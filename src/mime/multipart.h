// Multipart bodies (RFC 2046): finding the parts at their delimiters and choosing a boundary.
#ifndef ZUATTACH_MIME_MULTIPART_H
#define ZUATTACH_MIME_MULTIPART_H

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zuattach::mime {

struct TextRange {
    const char* begin;
    const char* end;
};

enum class DelimiterKind { kNone, kOpen, kClose };

// What the line [begin, end), its line end left out, is for `boundary` (RFC 2046 5.1.1): a
// delimiter line is "--" and the boundary, then "--" for the close delimiter, then only white
// space (transport padding).
DelimiterKind DelimiterLineKind(const char* begin, const char* end, std::string_view boundary);

// Where the text of a part that a delimiter line at `lineBegin` ends stops: before the line
// break in front of that line, which belongs to the delimiter; never before `partBegin`. The
// last part of a multipart cut short, without its delimiter, stops there too, `lineBegin`
// being the end of the text.
const char* EndBeforeLineBreak(const char* lineBegin, const char* partBegin);

// The parts of the multipart body [begin, end), at its delimiter lines. Text before the first
// delimiter and after the close delimiter is ignored; without a close delimiter the last part
// ends with the text. The line end before a delimiter belongs to the delimiter, so a delimiter
// line that follows another one directly adds no part (an empty part has an empty line).
std::vector<TextRange> SplitMultipart(const char* begin, const char* end,
                                      const std::string& boundary);

// Whether a line of the header field `name`: `body` is a delimiter line of `boundary`: parts
// written with that boundary would not read back as they are. Its first line begins with the
// name; the others are the body's lines after a line break in it.
bool FieldLineDelimits(std::string_view name, std::string_view body, std::string_view boundary);

// Chooses a boundary for parts from their lines alone: a hash of the lines, made longer until
// no line begins with "--" and the boundary. The lines that begin with "--" are the only ones
// a delimiter could match; they are left out of the hash, so the boundary that parts lead to
// does not move when such lines are added. The texts handed in must live until Make.
class BoundaryMaker {
  public:
    // A header field, whose first line is "name: " and the body's first line.
    void AddField(std::string_view name, std::string_view body);
    // Text of a part, split into lines.
    void AddText(std::string_view text);
    void EndPart();
    std::string Make();

  private:
    void AddLine(const char* begin, const char* end);
    void Hash(const char* begin, const char* end);

    std::uint64_t m_hash = 0x9e3779b97f4a7c15ULL;
    std::vector<TextRange> m_suspects;
    // First lines of fields whose name begins with "--", which exist nowhere else yet.
    std::deque<std::string> m_madeLines;
};

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_MULTIPART_H
