/*
 * Turns the counts of a run into the summary line and into a progress line redrawn in place. Text
 * leaves through the writer handed to the constructor, and time comes from its clock. Updating,
 * printing and clearing share the drawn length, which tells how many characters must be blanked
 * before other text can take their place.
 */
#include "scan/scan_progress.h"

#include <cstdio>
#include <utility>

namespace zuattach::cli {
namespace {

using std::chrono::duration;
using std::chrono::steady_clock;

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawPeriod = std::chrono::milliseconds(100);

std::string Counted(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

double Seconds(steady_clock::duration time) {
    return duration<double>(time).count();
}

// `format` must take exactly one double; snprintf cuts the text after 63 characters.
std::string Decimal(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Millions of bytes, not units of 2^20: 2500000 gives "2.5".
std::string Megabytes(std::uint64_t bytes) {
    return Decimal(static_cast<double>(bytes) / 1e6, "%.1f");
}

}  // namespace

std::string FormatSummary(const ScanCounts& counts, steady_clock::duration time) {
    std::string text = "zuattach: " + Counted(counts.files, "file", "files");
    if (counts.skipped > 0) {
        text += " (" + std::to_string(counts.skipped) + " skipped)";
    }
    text += ", " + Counted(counts.messages, "message", "messages");
    if (counts.damaged > 0) {
        text += ", " + Counted(counts.damaged, "message damaged", "messages damaged");
    }
    text += ", " + Counted(counts.attachments, "attachment", "attachments") + ", " +
            Counted(counts.errors, "error", "errors") + ", " +
            Counted(counts.bytes, "byte", "bytes") + ", " + Decimal(Seconds(time), "%.2f s");
    return text;
}

// m_start calls m_clock, so the clock must stay declared before it in the class.
ProgressLine::ProgressLine(bool shown, std::uint64_t totalFiles, std::uint64_t totalBytes,
                           Write write, Clock clock)
    : m_shown(shown),
      m_totalFiles(totalFiles),
      m_totalBytes(totalBytes),
      m_write(std::move(write)),
      m_clock(std::move(clock)),
      m_start(m_clock()),
      m_drawn(m_start) {}

void ProgressLine::Update(const ScanCounts& done) {
    if (!m_shown) {
        return;
    }
    const steady_clock::time_point now = m_clock();
    // The first test also keeps `seconds` at one or more, so the rate below has a sound divisor.
    if (now - m_start < kQuietStart || now - m_drawn < kRedrawPeriod) {
        return;
    }
    const double seconds = Seconds(now - m_start);
    const double rate = static_cast<double>(done.bytes) / seconds;
    std::string line = std::to_string(done.files) + "/" + std::to_string(m_totalFiles) +
                       " files, " + Megabytes(done.bytes) + "/" + Megabytes(m_totalBytes) +
                       " MB, " + Decimal(rate / 1e6, "%.1f") + " MB/s";
    // A rate of 0 would give no finite time, and more bytes done than the total would wrap the
    // unsigned difference. With 30 of 90 MB done in 10 s, the rate is 3 MB/s and 20 s are left.
    if (rate > 0 && m_totalBytes >= done.bytes) {
        line += ", " + Decimal(static_cast<double>(m_totalBytes - done.bytes) / rate, "%.0f") +
                " s left";
    }
    // Blanks take away what a longer line left.
    const std::size_t length = line.size();
    if (length < m_drawnLength) {
        line.append(m_drawnLength - length, ' ');
    }
    m_write("\r" + line);
    // Kept without the blanks, as those cells are already empty at the next drawing.
    m_drawnLength = length;
    m_drawn = now;
}

void ProgressLine::Print(std::string_view line) {
    Clear();
    std::string text(line);
    text += '\n';
    m_write(text);
}

void ProgressLine::Clear() {
    if (m_drawnLength > 0) {
        m_write("\r" + std::string(m_drawnLength, ' ') + "\r");
        m_drawnLength = 0;
    }
}

}  // namespace zuattach::cli
