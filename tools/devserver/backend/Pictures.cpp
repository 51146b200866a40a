// Generated pictures: posters, stills, avatars, seats and the rest, drawn with QPainter; one
// animated GIF written by hand, since Qt reads GIF but does not write it.
#include "Impl.h"
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace devserver {

// Returns the caller's colour if Qt can parse it. Otherwise it hashes the seed bytes (xor each
// byte, then multiply) and uses the hash only for hue, with fixed saturation and value, so the
// same seed always gives the same colour.
static QColor colorFor(const std::string& seed, const std::string& color)
{
    if (!color.empty()) {
        QColor c(QString::fromStdString(color));
        if (c.isValid())
            return c;
    }
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : seed)
        h = (h ^ ch) * 16777619u;
    return QColor::fromHsv(static_cast<int>(h % 360), 150, 170);
}

static bool canDrawText()
{
    // Labels are drawn only when the running application is a QGuiApplication, since text
    // rendering relies on GUI-level font support.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

static void drawSeat(QPainter& p, const std::string& name, int w, int h)
{
    QColor fill = Qt::transparent, stroke("#9a9a9a");
    if (name.find("sold") != std::string::npos)
        fill = QColor("#5a5d66"), stroke = QColor("#5a5d66");
    else if (name.find("select") != std::string::npos) {
        static const char* greens[] = { "#93d629", "#29b6d6", "#d6a329", "#d6299a" };
        // The name's last character picks the selected colour: digit 1 gives index 0 and digit 4
        // gives index 3. A non-digit makes atoi return 0, which is clamped to index 0.
        int n = std::max(0, std::atoi(name.c_str() + name.size() - 1) - 1) % 4;
        fill = QColor(name.rfind("love", 0) == 0 ? "#e0607e" : greens[n]);
        stroke = fill;
    } else if (name.rfind("love", 0) == 0)
        stroke = QColor("#e0607e");
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(stroke, 3));
    p.setBrush(fill);
    // Draws a rounded seat back inset 6 px, then a narrow base strip 8 px tall near the bottom
    // edge.
    p.drawRoundedRect(QRectF(6, 6, w - 12, h - 18), 8, 8);
    p.drawRoundedRect(QRectF(10, h - 16, w - 20, 8), 3, 3);
}

std::string makePng(const std::string& kind, const std::string& name, int width, int height, const std::string& label,
                    const std::string& color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        if (kind == "seat") {
            drawSeat(p, name, width, height);
        } else {
            // Kind and name together seed the colour, so a poster and a still with the same name
            // get different colours.
            QColor base = colorFor(kind + name, color);
            QLinearGradient g(0, 0, width, height);
            g.setColorAt(0, base.lighter(130));
            g.setColorAt(1, base.darker(160));
            p.fillRect(image.rect(), g);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 40));
            p.drawEllipse(QPointF(width * 0.75, height * 0.3), width * 0.35, width * 0.35);
            if (kind == "avatar" || kind == "head") {
                p.setBrush(QColor(255, 255, 255, 150));
                p.drawEllipse(QPointF(width / 2.0, height * 0.4), width * 0.18, width * 0.18);
                p.drawEllipse(QPointF(width / 2.0, height * 0.95), width * 0.35, height * 0.3);
            }
            if (canDrawText() && !label.empty() && kind != "avatar" && kind != "head") {
                QFont font("Noto Sans CJK SC");
                // The font size is a ninth of the shorter side, at least 12 px; a 388×544 poster
                // gets 43 px.
                font.setPixelSize(std::max(12, std::min(width, height) / 9));
                font.setBold(true);
                p.setFont(font);
                p.setPen(QColor(255, 255, 255, 230));
                // Text sits inside a margin of one twelfth on each side, word-wrapped and anchored
                // bottom-left.
                p.drawText(QRect(width / 12, height / 12, width - width / 6, height - height / 6),
                           Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, QString::fromStdString(label));
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // QBuffer writes straight into bytes, which is then copied into the returned std::string.
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// GIF with a 256-colour palette and LZW codes of 9 bits: a clear code every 254 pixels keeps the
// code table from growing, which is valid and simple (the pictures are small).
std::string makeGif(const std::string& name, int width, int height)
{
    std::string out = "GIF89a";
    // Writes v as two bytes, low byte first, which is the byte order GIF uses for its 16-bit
    // fields.
    auto u16 = [&](int v) { out += static_cast<char>(v & 0xff); out += static_cast<char>((v >> 8) & 0xff); };
    u16(width);
    u16(height);
    out += static_cast<char>(0xF7); // global palette of 256 entries
    out += '\0';
    out += '\0';
    QColor base = colorFor(name, "");
    for (int i = 0; i < 256; ++i) {
        // Palette index i walks the hue across the full circle and raises the value from 60 to
        // 250, so low pixel codes are dark and high ones bright.
        QColor c = QColor::fromHsv((base.hue() + i * 360 / 256) % 360, 160, 60 + i * 190 / 255);
        out += static_cast<char>(c.red());
        out += static_cast<char>(c.green());
        out += static_cast<char>(c.blue());
    }
    // Loop forever.
    out += "\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01";
    u16(0);
    out += '\0';
    const int frames = 4;
    for (int f = 0; f < frames; ++f) {
        out += "\x21\xF9\x04";
        out += '\0';
        u16(30); // 0.3 s a frame
        out += '\0';
        out += '\0';
        out += ',';
        u16(0);
        u16(0);
        u16(width);
        u16(height);
        out += '\0';
        out += static_cast<char>(8); // LZW minimum code size
        std::string data;
        std::uint32_t acc = 0;
        int bits = 0;
        // Packs each 9-bit code into acc from the lowest free bit and flushes whole bytes, the
        // least-significant-bit-first order GIF's LZW uses.
        auto emit = [&](int code) {
            acc |= static_cast<std::uint32_t>(code) << bits;
            bits += 9;
            while (bits >= 8) {
                data += static_cast<char>(acc & 0xff);
                acc >>= 8;
                bits -= 8;
            }
        };
        int run = 0;
        emit(256);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (run == 254) {
                    emit(256);
                    run = 0;
                }
                // Draws diagonal stripes 8 px wide; adding f*2 shifts them two stripes each frame,
                // so the four frames animate the pattern. Each stripe takes a 32-entry band of the
                // palette, and the row adds up to 31 within it.
                int stripe = ((x + y) / 8 + f * 2) % 8;
                emit((stripe * 32 + y * 31 / std::max(1, height - 1)) & 0xff);
                ++run;
            }
        emit(257);
        // Flushes the leftover partial byte after the end code.
        if (bits > 0)
            data += static_cast<char>(acc & 0xff);
        // Splits the code stream into sub-blocks of at most 255 bytes, each prefixed with its
        // length; the zero byte after the loop ends the frame's data.
        for (size_t i = 0; i < data.size(); i += 255) {
            size_t n = std::min<size_t>(255, data.size() - i);
            out += static_cast<char>(n);
            out += data.substr(i, n);
        }
        out += '\0';
    }
    out += ';';
    return out;
}

} // namespace devserver
