#include "encoders/first_repeat.h"

#include <algorithm>

namespace zuattach::detail {

std::size_t FirstRepeat(std::vector<util::IndexedText>& texts) {
    std::sort(texts.begin(), texts.end(), util::IndexedTextBefore);
    // In each run of equal texts, the second in index order is the first to repeat one.
    std::size_t first = kNoRepeat;
    for (std::size_t i = 1; i < texts.size(); ++i) {
        if (util::SameText(texts[i], texts[i - 1]) &&
            (i < 2 || !SameText(texts[i - 2], texts[i]))) {
            first = std::min(first, texts[i].index);
        }
    }
    return first;
}

}  // namespace zuattach::detail
