// A fast PNG encoder for pictures of a few flat colours, such as the
// strength charts of a Word record sheet: thousands of them at 300 dpi are
// written in one go, and a general encoder spends most of its time trying
// row filters that do nothing for flat colours.
#pragma once

#include <QByteArray>
#include <QImage>

namespace rebound::report {

// The image as PNG bytes: an 8-bit palette picture when it holds at most 256
// colours, 8-bit RGB otherwise; rows unfiltered, deflated at zlib's fastest
// setting; the resolution (pHYs) taken from the image's dots per metre.
// Alpha is dropped (the image is taken as opaque). An empty QByteArray for a
// null image.
QByteArray encode_png(const QImage& image);

}  // namespace rebound::report
