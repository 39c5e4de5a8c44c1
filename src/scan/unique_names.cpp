#include "scan/unique_names.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "scan/local_name.h"
#include "util/ascii_case.h"

namespace zuattach::scan {
namespace {

std::string KeyOf(std::string_view name, NameComparison comparison) {
    return comparison == NameComparison::kIgnoreAsciiCase ? util::LowerAsciiCopy(name)
                                                          : std::string(name);
}

// The part of a numbered name before " (N)" and the part after it.
struct NameParts {
    std::string before;
    std::string_view after;
};

NameParts SplitForNumber(std::string_view name, std::size_t suffixBytes, std::size_t maxBytes) {
    const std::string_view extension = LastExtension(name);
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    if (maxBytes == std::string::npos) {
        return {std::string(stem), extension};
    }
    if (maxBytes > suffixBytes + extension.size()) {
        std::string before = CutName(stem, maxBytes - suffixBytes - extension.size());
        // A stem cut to nothing would make the suffix, or a dot, begin the name.
        if (!before.empty()) {
            return {std::move(before), extension};
        }
    }
    // No room before the extension: the suffix ends the name.
    return {CutName(name, maxBytes > suffixBytes ? maxBytes - suffixBytes : 0), {}};
}

std::string Suffix(std::uint64_t number) {
    return " (" + std::to_string(number) + ")";
}

}  // namespace

std::string NumberedName(std::string_view name, std::uint64_t number, std::size_t maxBytes) {
    const std::string suffix = Suffix(number);
    const NameParts parts = SplitForNumber(name, suffix.size(), maxBytes);
    std::string numbered = parts.before + suffix;
    numbered += parts.after;
    return numbered;
}

void MakeNamesUnique(std::vector<std::string>& names, NameComparison comparison,
                     std::size_t maxBytes) {
    // The names come from messages, so no hash table holds them (crafted names could flood
    // one): the names as given are sorted once, and only the few names given out go into an
    // ordered set.
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        keys.push_back(KeyOf(name, comparison));
    }
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // By key, and among equal keys in list order: the first of each key keeps its name.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
    });
    std::vector<bool> repeated(names.size(), false);
    std::vector<std::string_view> given;
    given.reserve(names.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && keys[order[k]] == keys[order[k - 1]]) {
            repeated[order[k]] = true;
        } else {
            given.push_back(keys[order[k]]);
        }
    }
    std::set<std::string> givenOut;
    const auto taken = [&](const std::string& key) {
        return std::binary_search(given.begin(), given.end(), std::string_view(key)) ||
               givenOut.count(key) != 0;
    };
    // For the part before and after " (N)", the lowest N not tried yet. Each N is tried once
    // per part, so all tries together are bounded by the names taken.
    std::map<std::string, std::uint64_t> nextNumber;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!repeated[i]) {
            continue;
        }
        std::string& name = names[i];
        std::uint64_t number = 2;
        for (;;) {
            const std::string suffix = Suffix(number);
            const NameParts parts = SplitForNumber(name, suffix.size(), maxBytes);
            // The length first, so that no two splits give one key.
            std::string partsKey = std::to_string(parts.before.size());
            partsKey += ':';
            partsKey += KeyOf(parts.before, comparison);
            partsKey += KeyOf(parts.after, comparison);
            std::uint64_t& next = nextNumber[partsKey];
            if (next > number) {
                number = next;
                continue;
            }
            next = number + 1;
            std::string candidate = parts.before + suffix;
            candidate += parts.after;
            std::string key = KeyOf(candidate, comparison);
            if (!taken(key)) {
                givenOut.insert(std::move(key));
                name = std::move(candidate);
                break;
            }
            ++number;
        }
    }
}

}  // namespace zuattach::scan
