// Finding the first text of a sequence that repeats an earlier one, as a walk in index order
// with a set of the texts seen would find it, in O(N log N) whatever the texts are.
#ifndef ZUATTACH_ENCODERS_FIRST_REPEAT_H
#define ZUATTACH_ENCODERS_FIRST_REPEAT_H

#include <cstddef>
#include <vector>

#include "util/indexed_text.h"

namespace zuattach::detail {

constexpr std::size_t kNoRepeat = static_cast<std::size_t>(-1);

// The smallest index among `texts` whose text equals that of a smaller index, or kNoRepeat.
// The indices need not be consecutive: a text the walk could not read is left out. `texts`
// is reordered.
std::size_t FirstRepeat(std::vector<util::IndexedText>& texts);

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_FIRST_REPEAT_H
