// SPDX-License-Identifier: MIT
#include "Cp932.h"

#include "FixedText.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

constexpr char kCp932[] = "CP932";
constexpr char kUtf8[] = "UTF-8";
// A single CP932 byte may become three UTF-8 bytes; the other way never grows.
constexpr int kGrowth = 4;

enum class BadInput { Fail, Replace };

// Converts `input` with iconv. Bytes that cannot be converted either fail
// the whole conversion or are skipped with U+FFFD put in their place
// (only when converting into UTF-8).
bool Convert(const char* to, const char* from, const QByteArray& input, QByteArray& output, BadInput bad)
{
    output.clear();
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;

    QByteArray buffer(input.size() * kGrowth + kGrowth, '\0');
    char* in = const_cast<char*>(input.constData());
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    char* out = buffer.data();
    std::size_t outLeft = static_cast<std::size_t>(buffer.size());
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if ((errno == EILSEQ || errno == EINVAL) && bad == BadInput::Replace && outLeft >= 3) {
            static const char kReplacement[] = "\xEF\xBF\xBD";
            std::memcpy(out, kReplacement, 3);
            out += 3;
            outLeft -= 3;
            ++in;
            --inLeft;
            continue;
        }
        ok = false;
        break;
    }
    iconv_close(converter);
    if (!ok)
        return false;
    buffer.truncate(static_cast<int>(out - buffer.data()));
    output = buffer;
    return true;
}

}  // namespace

namespace Cp932 {

QString ToQString(const char* text)
{
    return text ? ToQString(QByteArray(text)) : QString();
}

QString ToQString(const QByteArray& text)
{
    QByteArray utf8;
    Convert(kUtf8, kCp932, text, utf8, BadInput::Replace);
    return QString::fromUtf8(utf8);
}

bool FromQString(const QString& text, QByteArray& bytes)
{
    if (Convert(kCp932, kUtf8, text.toUtf8(), bytes, BadInput::Fail))
        return true;
    bytes.clear();
    return false;
}

bool CanHold(const QString& text)
{
    QByteArray bytes;
    return FromQString(text, bytes);
}

bool CopyToBuffer(const QString& text, char* buffer, std::size_t size)
{
    QByteArray bytes;
    if (size == 0 || !FromQString(text, bytes))
        return false;
    CopyText(buffer, size, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

QByteArray ToLocal(const char* text)
{
    QByteArray utf8;
    if (text)
        Convert(kUtf8, kCp932, QByteArray(text), utf8, BadInput::Replace);
    return utf8;
}

}  // namespace Cp932
