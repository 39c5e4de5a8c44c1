// The version, the names and sentences of the result codes, and the release of handed-out text.
#include <cstdlib>
#include <cstring>

#include "capi/handles.h"

namespace zuattach::capi {
namespace {

struct ResultText {
    zu_result code;
    const char* name;
    const char* message;
};

// Find takes the first row with a matching code, so a second row for the same code would never be
// seen.
constexpr ResultText kResults[] = {
    {ZU_S_OK, "S_OK", "Success."},
    {ZU_INPLACE_S_TRUNCATED, "INPLACE_S_TRUNCATED", "Success; the text was cut to fit."},
    {ZU_E_NOTIMPL, "E_NOTIMPL", "The operation is not implemented."},
    {ZU_E_POINTER, "E_POINTER", "A pointer argument is null."},
    {ZU_E_FAIL, "E_FAIL",
     "The operation failed: a walk is past its end, the MIME steps failed, or Mimes.ini or a "
     "key in it is missing."},
    {ZU_E_UNEXPECTED, "E_UNEXPECTED", "A tag id has no bound name, or a lookup kind is unknown."},
    {ZU_E_OUTOFMEMORY, "E_OUTOFMEMORY", "Memory ran out."},
    {ZU_E_INVALIDARG, "E_INVALIDARG",
     "An argument is invalid: a null pointer, an index not below the count, or a size out of "
     "range."},
    {ZU_TYPE_E_BUFFERTOOSMALL, "TYPE_E_BUFFERTOOSMALL", "A buffer is too small for the text."},
    {ZU_TYPE_E_UNSUPFORMAT, "TYPE_E_UNSUPFORMAT",
     "The text or record is not in the form the operation reads or writes."},
    {ZU_TYPE_E_ELEMENTNOTFOUND, "TYPE_E_ELEMENTNOTFOUND",
     "A tag or part the operation needs is absent."},
    {ZU_TYPE_E_NAMECONFLICT, "TYPE_E_NAMECONFLICT",
     "Two records of the list share a display name."},
    {ZU_TYPE_E_DUPLICATEID, "TYPE_E_DUPLICATEID",
     "Two records of the list share an attachment id."},
    {ZU_NTE_BAD_VER, "NTE_BAD_VER", "A length-prefixed block has a version other than 1."},
    {ZU_E_TAGBLOCKLINEBREAK, "ZU_E_TAGBLOCKLINEBREAK", "A tag block holds a line break."},
    {ZU_E_MIMEINFOTOOSMALL, "ZU_E_MIMEINFOTOOSMALL", "A looked-up value does not fit the buffer."},
    {ZU_E_INVALIDDATA, "ZU_E_INVALIDDATA",
     "A tag name or value cannot be written as a MIME header field."},
};

const ResultText* Find(zu_result code) {
    for (const ResultText& result : kResults) {
        if (result.code == code) {
            return &result;
        }
    }
    // Null tells the callers that the code is not in the table; they pass it on instead of a
    // made-up text.
    return nullptr;
}

}  // namespace

bool ClearTextOut(char** text, std::size_t* length) {
    if (text != nullptr) {
        *text = nullptr;
    }
    // The length is cleared even when `text` is null and the answer is false.
    if (length != nullptr) {
        *length = 0;
    }
    return text != nullptr;
}

zu_result HandOut(zu_result result, const std::string& source, char** text, std::size_t* length) {
    // A failure writes nothing, so callers run ClearTextOut first; that also makes sure `text` is
    // not null, which is not checked here.
    if (ZU_FAILED(result)) {
        return result;
    }
    // malloc matches the std::free in zu_free. The extra byte holds the NUL: "abc" takes 4 bytes
    // and gives a length of 3.
    auto* copy = static_cast<char*>(std::malloc(source.size() + 1));
    if (copy == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Copying by size and not up to the first NUL keeps any NUL inside the text; only `*length`
    // then tells the full extent.
    std::memcpy(copy, source.c_str(), source.size() + 1);
    *text = copy;
    if (length != nullptr) {
        *length = source.size();
    }
    return result;
}

}  // namespace zuattach::capi

using zuattach::capi::Find;

// The build names the version (CMake's project version), so that a header left behind shows.
const char* ZU_CALL zu_version(void) {
    return ZU_LIBRARY_VERSION;
}

// The name is a string constant of the table: it stays valid for the whole run and must not go to
// zu_free. An unknown code gives null, so check before printing.
const char* ZU_CALL zu_result_name(zu_result result) {
    const auto* found = Find(result);
    return found != nullptr ? found->name : nullptr;
}

// The same rules hold as for the name: a constant text, or null for an unknown code.
const char* ZU_CALL zu_result_message(zu_result result) {
    const auto* found = Find(result);
    return found != nullptr ? found->message : nullptr;
}

// This is for text that came from HandOut. Tag values, names and messages are not allocated for
// the caller and must not be passed in; null is fine, as std::free ignores it.
void ZU_CALL zu_free(void* text) {
    std::free(text);
}
