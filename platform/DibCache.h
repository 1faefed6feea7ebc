#pragma once

#include <QImage>

class DibImage;

// The held .bmp bytes of `image` decoded by Qt's BMP reader, once per loaded
// file; a null image when there is nothing to draw or Qt cannot decode it.
const QImage& DecodedDib(const DibImage& image);
