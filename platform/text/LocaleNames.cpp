// SPDX-License-Identifier: MIT
#include "LocaleNames.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
constexpr const char kLanguageListVariable[] = "LANGUAGE";
constexpr const char kPlainLocale[] = "C";

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The part of `locale` that starts with `mark` and runs to the next of `ends`.
std::string Part(const std::string& locale, char mark, const char* ends)
{
    const std::size_t start = locale.find(mark);
    if (start == std::string::npos)
        return {};
    const std::size_t end = locale.find_first_of(ends, start + 1);
    return locale.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> Split(const std::string& list, char separator)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(separator, start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

}  // namespace

std::vector<std::string> LocaleVariants(const std::string& locale)
{
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    const std::string territory = Part(locale, '_', ".@");
    const std::string codeset = Part(locale, '.', "@");
    const std::string modifier = Part(locale, '@', "");
    std::vector<std::string> variants;
    for (const std::string& withModifier : {modifier, std::string()}) {
        for (const std::string& withTerritory : {territory, std::string()}) {
            for (const std::string& withCodeset : {codeset, std::string()}) {
                const std::string variant = language + withTerritory + withCodeset + withModifier;
                if (std::find(variants.begin(), variants.end(), variant) == variants.end())
                    variants.push_back(variant);
            }
        }
    }
    return variants;
}

std::vector<std::string> UserLanguages()
{
    std::string chosen = Variable(kLanguageListVariable);
    for (const char* variable : kLocaleVariables) {
        if (!chosen.empty())
            break;
        chosen = Variable(variable);
    }
    std::vector<std::string> languages;
    for (const std::string& locale : Split(chosen, ':'))
        for (std::string& variant : LocaleVariants(locale))
            languages.push_back(std::move(variant));
    languages.push_back(kPlainLocale);
    return languages;
}
