#pragma once
// QR-code detection in a still picture (a library photo or a camera frame), on ZXing.
#include "platform/ui/Image.h"
#include <QImage>
#include <QRectF>
#include <string>
#include <vector>

struct QRCodeFeature {
    std::string messageString;  // the decoded text (UTF-8)
    QRectF bounds;              // where the code lies in the picture, in pixels
};

class QRCodeDetector {
public:
    // Every QR code found, in the detector's order (top to bottom, then left to right).
    static std::vector<QRCodeFeature> featuresInImage(const QImage& image);
    // A picture as the app holds it (a picked photo), read upright.
    static std::vector<QRCodeFeature> featuresInImage(const Image& image) { return featuresInImage(image.uprightImage()); }
    // Every QR code in an image file (JPEG, PNG, ...); empty when the file cannot be read.
    static std::vector<QRCodeFeature> featuresInFile(const std::string& path);
};
