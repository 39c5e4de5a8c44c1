// The key=value lines of each section of a settings file as the generator writes them (no
// comments, one key a line), for tests that go through every entry of the shipped Mimes.ini.
#ifndef ZU_TESTS_SUPPORT_INI_SECTIONS_H
#define ZU_TESTS_SUPPORT_INI_SECTIONS_H

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zuattach::test {

using IniSections = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

inline IniSections ReadIniSections(const std::string& path) {
    IniSections sections;
    std::ifstream in(path);
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            section = line.substr(1, line.find(']') - 1);
        } else if (line.find('=') != std::string::npos && !section.empty()) {
            const std::size_t equals = line.find('=');
            sections[section].emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return sections;
}

}  // namespace zuattach::test

#endif  // ZU_TESTS_SUPPORT_INI_SECTIONS_H
