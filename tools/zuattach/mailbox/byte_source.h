// A stream of bytes read in pieces: a file or standard input.
#ifndef ZUATTACH_TOOL_BYTE_SOURCE_H
#define ZUATTACH_TOOL_BYTE_SOURCE_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace zuattach::cli {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Reads at most `capacity` bytes into `buffer` and sets `got`, which is 0 at the end.
    // False on a read error, with the system's text in `reason`.
    virtual bool Read(char* buffer, std::size_t capacity, std::size_t& got,
                      std::string& reason) = 0;
};

// A C stream: standard input, or a file the caller opened and closes.
class StreamSource : public ByteSource {
  public:
    explicit StreamSource(std::FILE* stream) : m_stream(stream) {}
    bool Read(char* buffer, std::size_t capacity, std::size_t& got, std::string& reason) override;

  private:
    std::FILE* m_stream;
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_BYTE_SOURCE_H
