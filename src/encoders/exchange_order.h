// The order of FormatForTIF's descriptions. The contract's sort is an exchange sort: for each
// position i from the first to the last, entry i is compared with each later entry j in turn
// and the two are exchanged when entry i is greater. Callers store these texts, so entries
// with equal descriptions (which may carry different hashes) must end in exactly the order
// those steps leave them in. This gives that order in O(N log N); exchange_order.cpp says why
// it is the same.
#ifndef ZUATTACH_ENCODERS_EXCHANGE_ORDER_H
#define ZUATTACH_ENCODERS_EXCHANGE_ORDER_H

#include <cstddef>
#include <memory>
#include <string_view>

namespace zuattach::detail {

// Descriptions compare byte by byte as unsigned values, a prefix first: the comparison of
// std::char_traits<char>, which compares as unsigned char.
inline bool DescriptionGreater(std::string_view left, std::string_view right) {
    return left.compare(right) > 0;
}

class ExchangeOrder {
  public:
    // Takes the working storage for `count` entries; false when memory runs out. Nothing else
    // allocates, so a caller that reserves first cannot fail later.
    bool Reserve(std::size_t count) noexcept;

    // The exchange steps' result for `count` descriptions, at most as many as reserved for:
    // entry k of the array returned is the index of the description that ends at position k.
    // Valid until the next Reserve or Sort.
    const std::size_t* Sort(const std::string_view* descriptions, std::size_t count);

  private:
    void OrderRun(std::size_t begin, std::size_t end);

    std::size_t m_reserved = 0;
    std::size_t m_count = 0;
    std::unique_ptr<std::size_t[]> m_order;    // indices sorted by description, then index
    std::unique_ptr<std::size_t[]> m_placed;   // counts over indices: entries of smaller runs
    std::unique_ptr<std::size_t[]> m_slots;    // counts over the final slots of one run
    std::unique_ptr<std::size_t[]> m_rounds;   // per member of a run: rotations after it
    std::unique_ptr<std::size_t[]> m_members;  // a run's indices in their final order
};

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_EXCHANGE_ORDER_H
