#include "encoders/first_repeat.h"

#include <algorithm>

namespace zuattach::detail {

std::size_t FirstRepeat(std::vector<IndexedText>& texts) {
    std::sort(texts.begin(), texts.end(), [](const IndexedText& a, const IndexedText& b) {
        return a.text < b.text || (a.text == b.text && a.index < b.index);
    });
    // In each run of equal texts, the second in index order is the first to repeat one.
    std::size_t first = kNoRepeat;
    for (std::size_t i = 1; i < texts.size(); ++i) {
        if (texts[i].text == texts[i - 1].text && (i < 2 || texts[i - 2].text != texts[i].text)) {
            first = std::min(first, texts[i].index);
        }
    }
    return first;
}

}  // namespace zuattach::detail
