// Parameters of a structured field, read leniently and strictly. Every span lies in the
// unfolded text in order, every value found is valid UTF-8 where the RFC 2231 form gives it,
// and a text that strict reading takes is read the same way leniently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mime/field_parameters.h"
#include "util/utf8_text.h"

namespace {

using zuattach::mime::FieldFault;
using zuattach::mime::FieldParameters;
using zuattach::mime::ParameterMode;
using zuattach::mime::ParameterSpan;

void CheckSpans(const FieldParameters& field) {
    std::size_t previous = field.ValueEnd();
    if (field.ValueBegin() > field.ValueEnd() || field.ValueEnd() > field.Text().size()) {
        std::abort();
    }
    for (const ParameterSpan& span : field.Spans()) {
        if (span.begin < previous || span.begin >= span.nameEnd || span.nameEnd > span.valueBegin ||
            span.valueBegin > span.end || span.end > field.Text().size()) {
            std::abort();
        }
        previous = span.end;
        const auto found = field.Find(field.NameOf(span));
        if (!zuattach::util::IsValidUtf8(found.extended) ||
            (found.hasValue && found.valueCount == 0)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    FieldParameters lenient;
    if (lenient.Read(body, ParameterMode::kLenient) != FieldFault::kNone) {
        std::abort();
    }
    CheckSpans(lenient);
    FieldParameters strict;
    const FieldFault fault = strict.Read(body, ParameterMode::kStrict);
    CheckSpans(strict);
    if (fault != FieldFault::kNone && strict.FaultOffset() > strict.Text().size()) {
        std::abort();
    }
    if (fault == FieldFault::kNone) {
        if (strict.Value() != lenient.Value() || strict.Spans().size() != lenient.Spans().size()) {
            std::abort();
        }
        for (std::size_t i = 0; i < strict.Spans().size(); ++i) {
            const ParameterSpan& a = strict.Spans()[i];
            const ParameterSpan& b = lenient.Spans()[i];
            if (a.begin != b.begin || a.nameEnd != b.nameEnd || a.valueBegin != b.valueBegin ||
                a.end != b.end) {
                std::abort();
            }
        }
    }
    return 0;
}
