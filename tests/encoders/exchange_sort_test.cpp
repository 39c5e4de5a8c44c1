// The exchange sort of FormatForTIF, which both encoders share.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "encoders/exchange_sort.h"

namespace {

using zuattach::detail::DescriptionGreater;
using zuattach::detail::ExchangeSort;

// Sorts descriptions with a hash in a parallel array, as the MIME FormatForTIF does.
std::vector<std::pair<std::string, std::string>> SortPaired(std::vector<std::string> descriptions,
                                                            std::vector<std::string> hashes) {
    ExchangeSort(
        descriptions.size(),
        [&](std::size_t i, std::size_t j) {
            return DescriptionGreater(descriptions[i], descriptions[j]);
        },
        [&](std::size_t i, std::size_t j) {
            std::swap(descriptions[i], descriptions[j]);
            std::swap(hashes[i], hashes[j]);
        });
    std::vector<std::pair<std::string, std::string>> sorted;
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        sorted.emplace_back(descriptions[i], hashes[i]);
    }
    return sorted;
}

TEST(ExchangeSort, EqualDescriptionsFollowTheExchangeSteps) {
    // i = 0 exchanges b#1 with a; b#2 then stays before b#1, which a stable sort would not do.
    EXPECT_EQ(
        SortPaired({"b", "b", "a"}, {"1", "2", "3"}),
        (std::vector<std::pair<std::string, std::string>>{{"a", "3"}, {"b", "2"}, {"b", "1"}}));
    EXPECT_EQ(SortPaired({"c", "b", "b", "a"}, {"1", "2", "3", "4"}),
              (std::vector<std::pair<std::string, std::string>>{
                  {"a", "4"}, {"b", "3"}, {"b", "2"}, {"c", "1"}}));
}

TEST(ExchangeSort, ComparesUnsignedBytesWithPrefixesFirst) {
    EXPECT_TRUE(DescriptionGreater("a", "B"));
    EXPECT_TRUE(DescriptionGreater("\x80", "z"));
    EXPECT_TRUE(DescriptionGreater("ab", "a"));
    EXPECT_FALSE(DescriptionGreater("a", "a"));
    EXPECT_FALSE(DescriptionGreater("", "a"));
}

TEST(ExchangeSort, EmptyAndSingleRangesAreLeftAlone) {
    EXPECT_TRUE(SortPaired({}, {}).empty());
    EXPECT_EQ(SortPaired({"x"}, {"h"}),
              (std::vector<std::pair<std::string, std::string>>{{"x", "h"}}));
}

}  // namespace
