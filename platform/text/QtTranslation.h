// SPDX-License-Identifier: MIT
#pragma once

class QCoreApplication;

// Qt's own texts in Japanese (qtbase_ja, from the translations folder Qt
// reports), whatever the locale: the stock file, font and colour dialogs and
// the message boxes then read 開く, はい, いいえ, キャンセル like the rest of the
// interface. False when the translation is not installed.
bool InstallQtJapanese(QCoreApplication& application);
