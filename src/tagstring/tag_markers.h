// The two markers that frame a tag block.
#ifndef ZUATTACH_TAGSTRING_TAG_MARKERS_H
#define ZUATTACH_TAGSTRING_TAG_MARKERS_H

#include <string_view>

namespace zuattach::detail {

// Inline variables: one address in the whole library, which GetBeginningMarker and
// GetEndingMarker hand out.
inline constexpr char kBeginMarker[] = "<<ZUBEGIN>>";
inline constexpr char kEndMarker[] = "<<ZUEND>>";

}  // namespace zuattach::detail

#endif  // ZUATTACH_TAGSTRING_TAG_MARKERS_H
