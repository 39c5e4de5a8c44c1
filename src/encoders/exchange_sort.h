// The sort of FormatForTIF. Callers store these texts, so the order of equal descriptions must
// follow the exchange steps exactly; a library sort would order them differently.
#ifndef ZUATTACH_ENCODERS_EXCHANGE_SORT_H
#define ZUATTACH_ENCODERS_EXCHANGE_SORT_H

#include <cstddef>
#include <string_view>

namespace zuattach::detail {

// Descriptions compare byte by byte as unsigned values, a prefix first: the comparison of
// std::char_traits<char>, which compares as unsigned char.
inline bool DescriptionGreater(std::string_view left, std::string_view right) {
    return left.compare(right) > 0;
}

// For each position i from the first to the last, compares entry i with each later entry j in
// turn and exchanges the two when entry i is greater. `greater(i, j)` compares entries i and
// j; `exchange(i, j)` swaps them together with anything that travels with them (a hash kept
// in a parallel array, say).
template <typename Greater, typename Exchange>
void ExchangeSort(std::size_t count, Greater greater, Exchange exchange) {
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (greater(i, j)) {
                exchange(i, j);
            }
        }
    }
}

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_EXCHANGE_SORT_H
