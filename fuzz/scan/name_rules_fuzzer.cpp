// The name rules on any names: the input is a list of display names, one per line. Every local
// name keeps every rule, is its own local name and keeps them numbered too, also through the
// library's MakeLocalName, whose numbered names hold their number; after the list is made
// unique, the display names differ as bytes, the local names without regard to ASCII case, and
// each local name still keeps every rule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <zuattach/text.h>

#include "scan/local_name.h"
#include "scan/scanned_value_rules.h"
#include "scan/unique_names.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zuattach::scan::MakeNamesUnique;
    using zuattach::scan::NameComparison;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> display;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        display.emplace_back(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    std::vector<std::string> local;
    for (const std::string& name : display) {
        local.push_back(zuattach::scan::MakeLocalName(name));
        if (!zuattach::test::BrokenLocalNameRule(local.back()).empty() ||
            zuattach::scan::MakeLocalName(local.back()) != local.back()) {
            std::abort();
        }
        // The library's function reads up to a NUL, as a C caller's name ends.
        const std::string upToNul = name.substr(0, name.find('\0'));
        const zuattach::TextResult plain = zuattach::MakeLocalName(upToNul);
        // A numbered name holds its number; it may equal the plain one when that already ends
        // in the same number where the name is cut.
        const std::size_t number = local.size() + 1;
        const zuattach::TextResult numbered = zuattach::MakeLocalName(upToNul, number);
        if (plain.result != S_OK || plain.text != zuattach::scan::MakeLocalName(upToNul) ||
            numbered.result != S_OK ||
            numbered.text.find(" (" + std::to_string(number) + ")") == std::string::npos ||
            !zuattach::test::BrokenLocalNameRule(numbered.text).empty()) {
            std::abort();
        }
    }
    MakeNamesUnique(display, NameComparison::kBytes);
    MakeNamesUnique(local, NameComparison::kIgnoreAsciiCase, zuattach::scan::kMaxLocalNameBytes);
    std::set<std::string> displaySeen;
    std::set<std::string> localSeen;
    for (std::size_t i = 0; i < local.size(); ++i) {
        if (!displaySeen.insert(display[i]).second || !localSeen.insert(Lower(local[i])).second ||
            !zuattach::test::BrokenLocalNameRule(local[i]).empty()) {
            std::abort();
        }
    }
    return 0;
}
