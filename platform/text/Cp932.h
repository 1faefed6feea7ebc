// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// Code page 932 text to and from Qt strings (glibc iconv, "CP932").
namespace Cp932 {

QString ToQString(const char* text);
QString ToQString(const QByteArray& text);

// The CP932 bytes of `text`. Returns false (and leaves `bytes` empty) when
// some character cannot be held in code page 932.
bool FromQString(const QString& text, QByteArray& bytes);

// Whether every character of `text` can be held in code page 932.
bool CanHold(const QString& text);

// Converts and copies into a buffer of `size` bytes (terminator included),
// cut never inside a double-byte character. Characters that cannot be held
// make the copy fail: the buffer is left unchanged and false returned.
bool CopyToBuffer(const QString& text, char* buffer, std::size_t size);

// Paths and command lines for the operating system: CP932 bytes to the
// locale's encoding (UTF-8) and back.
QByteArray ToLocal(const char* text);

}  // namespace Cp932
