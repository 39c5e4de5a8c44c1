// What `zuattach scan` tells on standard error: the progress line while it runs, and the
// summary at the end.
#ifndef ZUATTACH_TOOL_SCAN_PROGRESS_H
#define ZUATTACH_TOOL_SCAN_PROGRESS_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zuattach::cli {

struct ScanCounts {
    std::uint64_t files = 0;    // inputs done: read, skipped, or failed
    std::uint64_t skipped = 0;  // files below a folder that are not messages, and links
    std::uint64_t messages = 0;
    std::uint64_t attachments = 0;
    std::uint64_t errors = 0;   // messages and files that could not be read
    std::uint64_t bytes = 0;    // read from the inputs
    std::uint64_t damaged = 0;  // messages whose scan found defects
};

// "zuattach: 3 files (1 skipped), 5 messages, 7 attachments, 0 errors, 12345 bytes, 0.02 s";
// after the messages "2 messages damaged" when some are.
std::string FormatSummary(const ScanCounts& counts, std::chrono::steady_clock::duration time);

// The progress line: files and bytes done of the total, the rate and the time left, drawn on
// one line that each drawing overwrites ("\r"), at most 10 times a second and only once the
// run has lasted a second, and cleared at the end. Lines of their own (messages) clear it
// first; the next update draws it again.
class ProgressLine {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Write = std::function<void(std::string_view)>;

    // Draws nothing unless `shown`.
    ProgressLine(bool shown, std::uint64_t totalFiles, std::uint64_t totalBytes, Write write,
                 Clock clock = &std::chrono::steady_clock::now);

    void Update(const ScanCounts& done);
    // Writes `line` and a line feed on a line of its own.
    void Print(std::string_view line);
    // Takes the line away, if one is drawn.
    void Clear();

    std::chrono::steady_clock::duration Elapsed() const { return m_clock() - m_start; }

  private:
    bool m_shown;
    std::uint64_t m_totalFiles;
    std::uint64_t m_totalBytes;
    Write m_write;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_drawn;
    std::size_t m_drawnLength = 0;  // 0: nothing drawn
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SCAN_PROGRESS_H
