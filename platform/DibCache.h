#pragma once

#include <QImage>

class DibImage;

// The held .bmp bytes of `image` decoded by Qt's BMP reader at the retained
// surface's format, once per loaded file; the image keeps the decoded picture
// and lets its bytes go. A null image when there is nothing to draw or Qt
// cannot decode it.
const QImage& DecodedDib(const DibImage& image);
