/*
 * Turns a numeric result code into message text by searching a fixed table for its name and
 * formatting its value in hex. A code absent from the table still yields a usable text, because
 * the value stands alone when the name comes back empty.
 */
#include "base/result_text.h"

#include <cstdio>

namespace zuattach::cli {

std::string ResultName(ZuLong code) {
    struct Named {
        ZuLong code;
        const char* name;
    };
    static const Named kNames[] = {
        {S_OK, "S_OK"},
        {INPLACE_S_TRUNCATED, "INPLACE_S_TRUNCATED"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_POINTER, "E_POINTER"},
        {E_FAIL, "E_FAIL"},
        {E_UNEXPECTED, "E_UNEXPECTED"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {TYPE_E_BUFFERTOOSMALL, "TYPE_E_BUFFERTOOSMALL"},
        {TYPE_E_UNSUPFORMAT, "TYPE_E_UNSUPFORMAT"},
        {TYPE_E_ELEMENTNOTFOUND, "TYPE_E_ELEMENTNOTFOUND"},
        {TYPE_E_NAMECONFLICT, "TYPE_E_NAMECONFLICT"},
        {TYPE_E_DUPLICATEID, "TYPE_E_DUPLICATEID"},
        {NTE_BAD_VER, "NTE_BAD_VER"},
        {ZU_E_TAGBLOCKLINEBREAK, "ZU_E_TAGBLOCKLINEBREAK"},
        {ZU_E_MIMEINFOTOOSMALL, "ZU_E_MIMEINFOTOOSMALL"},
        {ZU_E_INVALIDDATA, "ZU_E_INVALIDDATA"},
    };
    for (const Named& named : kNames) {
        if (named.code == code) {
            return named.name;
        }
    }
    // The empty string is the sign for an unknown code that ResultText tests for.
    return std::string();
}

std::string ResultText(ZuLong code) {
    // Holds "0x", eight digits and the final NUL, 11 characters in all. The casts below give %X
    // the unsigned argument it requires.
    char value[16];
    std::snprintf(value, sizeof value, "0x%08X", static_cast<unsigned>(static_cast<ZuULong>(code)));
    const std::string name = ResultName(code);
    return name.empty() ? std::string(value) : name + " (" + value + ")";
}

}  // namespace zuattach::cli
