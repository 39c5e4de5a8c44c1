#include "scan/unique_names.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "scan/local_name.h"

namespace zuattach::scan {
namespace {

std::string KeyOf(std::string_view name, NameComparison comparison) {
    std::string key(name);
    if (comparison == NameComparison::kIgnoreAsciiCase) {
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + 32);
            }
        }
    }
    return key;
}

// The part of a numbered name before " (N)" and the part after it.
struct NumberedName {
    std::string before;
    std::string_view after;
};

NumberedName SplitForNumber(std::string_view name, std::size_t suffixBytes, std::size_t maxBytes) {
    const std::string_view extension = LastExtension(name);
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    if (maxBytes == std::string::npos) {
        return {std::string(stem), extension};
    }
    if (maxBytes > suffixBytes + extension.size()) {
        return {CutName(stem, maxBytes - suffixBytes - extension.size()), extension};
    }
    // No room before the extension: the suffix ends the name.
    return {CutName(name, maxBytes > suffixBytes ? maxBytes - suffixBytes : 0), {}};
}

}  // namespace

void MakeNamesUnique(std::vector<std::string>& names, NameComparison comparison,
                     std::size_t maxBytes) {
    // Every name as given and every name given out, by key.
    std::unordered_set<std::string> taken;
    taken.reserve(names.size());
    for (const std::string& name : names) {
        taken.insert(KeyOf(name, comparison));
    }
    std::unordered_set<std::string> kept;
    // For the part before and after " (N)", the lowest N not tried yet. Each N is tried once
    // per part, so all tries together are bounded by the names taken.
    std::unordered_map<std::string, std::uint64_t> nextNumber;
    for (std::string& name : names) {
        if (kept.insert(KeyOf(name, comparison)).second) {
            continue;
        }
        std::uint64_t number = 2;
        for (;;) {
            const std::string suffix = " (" + std::to_string(number) + ")";
            const NumberedName parts = SplitForNumber(name, suffix.size(), maxBytes);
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
            if (taken.insert(KeyOf(candidate, comparison)).second) {
                name = std::move(candidate);
                break;
            }
            ++number;
        }
    }
}

}  // namespace zuattach::scan
