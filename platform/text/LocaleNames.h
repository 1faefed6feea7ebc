// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The names under which a value translated for `locale`
// (lang_COUNTRY.ENCODING@MODIFIER, any part but lang may be missing) may be
// stored, the most specific first: ja_JP.UTF-8@m, ja_JP@m, ja.UTF-8@m, ja@m,
// ja_JP.UTF-8, ja_JP, ja.UTF-8, ja.
std::vector<std::string> LocaleVariants(const std::string& locale);

// The user's languages for messages, as the desktops take them: the list in
// LANGUAGE, else the first of LC_ALL, LC_MESSAGES and LANG that is set; each
// with its variants, then "C".
std::vector<std::string> UserLanguages();
