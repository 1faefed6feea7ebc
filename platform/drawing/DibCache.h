#pragma once

#include <QImage>

class DibImage;

// The held .bmp bytes of `image` decoded at the retained surface's format,
// once per loaded file; the image keeps the decoded picture and lets its
// bytes go. A null image when there is nothing to draw or the file cannot
// be decoded.
const QImage& DecodedDib(const DibImage& image);
