/*
 * Turns the defects of a scan into one tag value of bounded length. Entries are built and measured
 * first, then joined whole when they fit; otherwise the list is cut between entries and ends in a
 * count of the rest.
 */
#include "scan/scan_defects.h"

namespace zuattach::scan {

const char* DefectName(Defect defect) {
    switch (defect) {
        case Defect::kTruncated:
            return "truncated";
        case Defect::kMissingCloseDelimiter:
            return "missing-close-delimiter";
        case Defect::kNoParts:
            return "no-parts";
        case Defect::kBoundaryReused:
            return "boundary-reused";
        case Defect::kMissingBlankLine:
            return "missing-blank-line";
        case Defect::kHeaderContinuationFirst:
            return "header-continuation-first";
        case Defect::kContentTypeRepaired:
            return "content-type-repaired";
        case Defect::kInvalidUtf8Header:
            return "invalid-utf8-header";
        case Defect::kNulByte:
            return "nul-byte";
        case Defect::kBase64Junk:
            return "base64-junk";
        case Defect::kDataAfterPad:
            return "data-after-pad";
        case Defect::kDepthLimit:
            return "depth-limit";
        case Defect::kNotWalked:
            return "not-walked";
    }
    // Reached only by a value outside the enumerators; a new one without a case above would show
    // as "?" in the tag.
    return "?";
}

std::string DefectsTagValue(const std::vector<FoundDefect>& defects) {
    std::vector<std::string> entries;
    entries.reserve(defects.size());
    std::size_t total = 0;
    for (const FoundDefect& found : defects) {
        std::string entry = DefectName(found.defect);
        if (!found.part.empty()) {
            entry += '@';
            entry += found.part;
        }
        // Counts the comma before all but the first entry, and must precede the move, which gives
        // up the entry's text.
        total += entry.size() + (entries.empty() ? 0 : 1);
        entries.push_back(std::move(entry));
    }
    std::string value;
    if (total <= kMaxDefectsTagBytes) {
        for (const std::string& entry : entries) {
            value += value.empty() ? "" : ",";
            value += entry;
        }
        return value;
    }
    // As many as fit before the count of the rest, which never needs more than ",+N more".
    std::size_t kept = 0;
    for (; kept < entries.size(); ++kept) {
        // The count as it would read once this entry is in. With 100 entries of 12 bytes, 76 take
        // 987 bytes and ",+24 more" makes 996; a 77th would pass 999.
        const std::string rest = "+" + std::to_string(entries.size() - kept - 1) + " more";
        const std::size_t withNext = value.size() + (kept > 0 ? 1 : 0) + entries[kept].size();
        if (withNext + 1 + rest.size() > kMaxDefectsTagBytes) {
            break;
        }
        value += kept > 0 ? "," : "";
        value += entries[kept];
    }
    // At least one entry is left here: taking the last would need the whole list to fit.
    value += kept > 0 ? ",+" : "+";
    value += std::to_string(entries.size() - kept) + " more";
    return value;
}

}  // namespace zuattach::scan
