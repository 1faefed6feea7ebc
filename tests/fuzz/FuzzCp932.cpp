// SPDX-License-Identifier: MIT
// Code page 932 bytes of any content: the cut never splits a double-byte
// character and never grows, and a text converted to Qt and back reads the
// same again (not byte for byte: some characters have two codes).
#include "Cp932.h"
#include "FixedText.h"
#include "LauncherData.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// True when `length` bytes from the start of `text` end on a character boundary.
bool EndsOnBoundary(const char* text, std::size_t textLength, std::size_t length)
{
    std::size_t at = 0;
    while (at < length)
        at += IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < textLength ? 2 : 1;
    return at == length;
}

void CheckCut(const char* text, std::size_t length, std::size_t maxBytes)
{
    const std::size_t cut = SafeCutLength(text, length, maxBytes);
    if (cut > maxBytes || cut > length || !EndsOnBoundary(text, length, cut))
        std::abort();
    // Only a double-byte character straddling the limit may be given up.
    if (cut + 2 <= maxBytes && cut < length)
        std::abort();

    std::vector<char> buffer(maxBytes + 1, '\x7F');
    CopyText(buffer.data(), buffer.size(), text, length);
    if (std::memcmp(buffer.data(), text, cut) != 0 || buffer[cut] != '\0')
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    for (std::size_t limit : {std::size_t{0}, std::size_t{1}, size / 2, size})
        CheckCut(text, size, limit);

    const QByteArray bytes(text, static_cast<int>(strnlen(text, size)));
    const QString converted = Cp932::ToQString(bytes);
    QByteArray back;
    if (Cp932::FromQString(converted, back) && Cp932::ToQString(back) != converted)
        std::abort();

    char field[kPageNameSize];
    std::memset(field, '\x7F', sizeof field);
    if (Cp932::CopyToBuffer(converted, field, sizeof field) && strnlen(field, sizeof field) == sizeof field)
        std::abort();
    Cp932::ToLocal(bytes.constData());
    return 0;
}
