// Finds QR codes in a picture with ZXing and returns each code's decoded text with its pixel
// bounding box. featuresInImage turns the picture into 8-bit grayscale, decodes every QR code and
// sorts the results into reading order. featuresInFile reads a file with its orientation tag
// applied and hands the picture to featuresInImage.
#define ZX_USE_UTF8 1
#include "QRCodeDetector.h"

#include <ZXing/ReadBarcode.h>
#include <QImageReader>
#include <algorithm>

std::vector<QRCodeFeature> QRCodeDetector::featuresInImage(const QImage& source)
{
    std::vector<QRCodeFeature> features;
    if (source.isNull())
        return features;
    // ZXing reads this buffer in place, so gray stays alive through ReadBarcodes, and bytesPerLine
    // passes Qt's padded row stride.
    const QImage gray = source.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                          static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    for (const auto& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const auto& p = result.position();
        // The four corners can form a rotated quadrilateral, and their extremes give the upright
        // rectangle that encloses it.
        int minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, p[i].x); maxX = std::max(maxX, p[i].x);
            minY = std::min(minY, p[i].y); maxY = std::max(maxY, p[i].y);
        }
        features.push_back({ result.text(), QRectF(minX, minY, maxX - minX, maxY - minY) });
    }
    // Codes whose tops differ by more than half the taller one's height are ordered by top, and
    // the rest count as one row and go by left. For example, tops 10 and 30 with heights 100 and
    // 80 differ by 20, which is under 50, so left decides.
    std::stable_sort(features.begin(), features.end(), [](const QRCodeFeature& a, const QRCodeFeature& b) {
        if (std::abs(a.bounds.top() - b.bounds.top()) > std::max(a.bounds.height(), b.bounds.height()) / 2)
            return a.bounds.top() < b.bounds.top();
        return a.bounds.left() < b.bounds.left();
    });
    return features;
}

std::vector<QRCodeFeature> QRCodeDetector::featuresInFile(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    // A file that cannot be read gives a null image, which featuresInImage turns into an empty
    // list.
    reader.setAutoTransform(true);
    return featuresInImage(reader.read());
}
