// The order of FormatForTIF, which both encoders share, against the exchange steps themselves.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "encoders/exchange_order.h"

namespace {

using zuattach::detail::DescriptionGreater;
using zuattach::detail::ExchangeOrder;

// The reference: the exchange steps as the contract gives them. For each position i from the
// first to the last, entry i is compared with each later entry j in turn and the two are
// exchanged when entry i's description is greater. Returns the original indices in their new
// order.
std::vector<std::size_t> ExchangeSortIndices(const std::vector<std::string_view>& texts) {
    std::vector<std::size_t> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            if (DescriptionGreater(texts[order[i]], texts[order[j]])) {
                std::swap(order[i], order[j]);
            }
        }
    }
    return order;
}

std::vector<std::size_t> FastOrder(const std::vector<std::string_view>& texts) {
    ExchangeOrder order;
    EXPECT_TRUE(order.Reserve(texts.size()));
    const std::size_t* sorted = order.Sort(texts.data(), texts.size());
    return std::vector<std::size_t>(sorted, sorted + texts.size());
}

// Descriptions with a hash each, sorted; the pairs in their new order.
std::vector<std::pair<std::string, std::string>> SortPaired(
    const std::vector<std::string>& descriptions, const std::vector<std::string>& hashes) {
    const std::vector<std::string_view> texts(descriptions.begin(), descriptions.end());
    std::vector<std::pair<std::string, std::string>> sorted;
    for (std::size_t i : FastOrder(texts)) {
        sorted.emplace_back(descriptions[i], hashes[i]);
    }
    return sorted;
}

TEST(ExchangeOrder, EqualDescriptionsFollowTheExchangeSteps) {
    // i = 0 exchanges b#1 with a; b#2 then stays before b#1, which a stable sort would not do.
    EXPECT_EQ(
        SortPaired({"b", "b", "a"}, {"1", "2", "3"}),
        (std::vector<std::pair<std::string, std::string>>{{"a", "3"}, {"b", "2"}, {"b", "1"}}));
    EXPECT_EQ(SortPaired({"c", "b", "b", "a"}, {"1", "2", "3", "4"}),
              (std::vector<std::pair<std::string, std::string>>{
                  {"a", "4"}, {"b", "3"}, {"b", "2"}, {"c", "1"}}));
}

TEST(ExchangeOrder, ComparesUnsignedBytesWithPrefixesFirst) {
    EXPECT_TRUE(DescriptionGreater("a", "B"));
    EXPECT_TRUE(DescriptionGreater("\x80", "z"));
    EXPECT_TRUE(DescriptionGreater("ab", "a"));
    EXPECT_FALSE(DescriptionGreater("a", "a"));
    EXPECT_FALSE(DescriptionGreater("", "a"));
    EXPECT_EQ(SortPaired({"\x80", "z", "ab", "B", "", "a"}, {"1", "2", "3", "4", "5", "6"}),
              (std::vector<std::pair<std::string, std::string>>{
                  {"", "5"}, {"B", "4"}, {"a", "6"}, {"ab", "3"}, {"z", "2"}, {"\x80", "1"}}));
}

TEST(ExchangeOrder, EmptyAndSingleRangesAreLeftAlone) {
    EXPECT_TRUE(SortPaired({}, {}).empty());
    EXPECT_EQ(SortPaired({"x"}, {"h"}),
              (std::vector<std::pair<std::string, std::string>>{{"x", "h"}}));
}

// Random lists over a few descriptions, so that most have runs of equal ones, in every size
// from empty to a few hundred: the exact permutation must be the exchange steps'.
TEST(ExchangeOrder, GivesTheExchangeStepsPermutationOnRandomLists) {
    const std::vector<std::string> alphabet = {"", "a", "B", "ab", "b", "\x80", "a\x80", "ba"};
    std::mt19937 random(20240105);
    for (int trial = 0; trial < 4000; ++trial) {
        const std::size_t count = random() % (trial < 3000 ? 24 : 300);
        const std::size_t kinds = 1 + random() % alphabet.size();
        std::vector<std::string_view> texts;
        for (std::size_t i = 0; i < count; ++i) {
            texts.push_back(alphabet[random() % kinds]);
        }
        SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(count) +
                     " entries of " + std::to_string(kinds) + " descriptions");
        EXPECT_EQ(FastOrder(texts), ExchangeSortIndices(texts));
    }
}

TEST(ExchangeOrder, LongRunsAmongSmallerEntries) {
    // Runs of thousands with smaller entries between their members: every member of the run
    // "m" is moved by the passes that place the "a"s.
    struct Case {
        const char* label;
        std::size_t count;
        std::size_t period;  // every period-th entry is "a", the others "m"
    };
    const Case cases[] = {{"alternating", 3000, 2}, {"sparse", 3000, 7}, {"all equal", 2000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string_view> texts;
        for (std::size_t i = 0; i < c.count; ++i) {
            texts.push_back(c.period != 0 && i % c.period == 0 ? "a" : "m");
        }
        EXPECT_EQ(FastOrder(texts), ExchangeSortIndices(texts));
    }
}

TEST(ExchangeOrder, SortsFewerEntriesThanReserved) {
    ExchangeOrder order;
    ASSERT_TRUE(order.Reserve(8));
    const std::vector<std::string_view> texts = {"b", "b", "a"};
    const std::size_t* sorted = order.Sort(texts.data(), texts.size());
    EXPECT_EQ(std::vector<std::size_t>(sorted, sorted + 3), (std::vector<std::size_t>{2, 1, 0}));
    // The storage serves again for another list.
    const std::vector<std::string_view> more = {"c", "a", "c", "b", "a"};
    sorted = order.Sort(more.data(), more.size());
    EXPECT_EQ(std::vector<std::size_t>(sorted, sorted + 5), ExchangeSortIndices(more));
}

}  // namespace
