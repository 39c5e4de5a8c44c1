// The settings-file reader of the POSIX build: reads a value from text of the profile form
// ("[section]" headers, "key=value" lines) and answers as the Win32 profile reader
// (GetPrivateProfileStringA) does under Wine, so that a "Mimes.ini" kept for the Windows library
// gives the same answers here. The Windows tests hold it against that reader
// (tests/windows/profile_reader_diff_test.cpp). The rules:
//
// - A CR or an LF ends a line (so CR LF, LF and CR line ends all read alike).
// - White space is ASCII space, TAB, LF, VT, FF, CR and 0x1A (the DOS end-of-file byte); no
//   byte above 0x7F is, a no-break space included. It is dropped at both ends of every line,
//   and lines left empty are skipped.
// - A line that starts with '[' and holds a ']' opens a section named by the bytes between the
//   '[' and the last ']', without white space at either end; what follows the ']' is ignored.
//   A '[' line without ']' is a key line.
// - Every other line is a key: its name is the text before the first '=', without white space
//   at its end; its value is the text after that '=', without white space at its start. A line
//   without '=' is a key without a value, which answers the empty text.
// - No line is a comment: ";x=1" is the key ";x" with the value "1", and "#" is not special.
// - Lines before the first section header belong to a section with the empty name.
// - The section and key asked for are trimmed of white space; names compare without regard to
//   ASCII letter case (other bytes must be equal).
// - Only the first section of a name is read: a later section of the same name (in any case)
//   is never seen. Within it, the first key of a name answers, even when it has no value.
// - A name or value ends at its first NUL byte.
// - A value of at least two bytes that starts and ends with the same quote (' or ") is handed
//   back without that pair; nothing else is unescaped. The Win32 reader's cut is kept: when the
//   buffer's capacity equals the value's length without its opening quote, the value's last
//   byte goes too ("abcdef" in quotes comes back from a 7-byte buffer as "abcde").
// - A file that starts with a UTF-8 or UTF-16 byte-order mark is read as Unicode and answers
//   in Windows-1252 (util/unicode_text.h). Other files are read byte for byte, as the ANSI
//   code page on Windows.
#ifndef ZUATTACH_PLATFORM_PROFILE_READER_H
#define ZUATTACH_PLATFORM_PROFILE_READER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zuattach::platform {

// The value of `key` in `section` of the file whose bytes are `file`, by the rules above, as it
// stands in the file (surrounding quotes kept); empty when the section or the key is missing.
std::string FindProfileValue(std::string_view file, std::string_view section, std::string_view key);

// Copies a value found by FindProfileValue into `buffer` as the Win32 reader hands it back:
// quotes removed as above, at most capacity - 1 bytes, then a NUL. Returns the number of bytes
// before the NUL. `capacity` is at least 1.
std::size_t CopyProfileValue(std::string_view value, char* buffer, std::size_t capacity);

// A settings file read once, for many lookups: every section and key by the rules above, so
// that Find answers as FindProfileValue does on the same bytes.
class ProfileIndex {
  public:
    // Replaces what the index held by the sections and keys of the file whose bytes are `file`.
    void Read(std::string_view file);
    // The value of `key` in `section`, as FindProfileValue gives it; valid until the next Read.
    std::string_view Find(std::string_view section, std::string_view key) const;

  private:
    // Names in lower case. Only the first section of a name and the first key of a name in it
    // are kept, since only they are ever read.
    using Keys = std::unordered_map<std::string, std::string>;
    std::unordered_map<std::string, Keys> m_sections;
};

}  // namespace zuattach::platform

#endif  // ZUATTACH_PLATFORM_PROFILE_READER_H
