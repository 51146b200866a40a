#pragma once
// Shared by the UI kit's tests: a shown window with a plain screen, the tip presenter
// installed, and QR pictures made with ZXing's writer.
#define ZX_USE_UTF8 1
#include "../support/ui/UiTest.h"

#include "ExView/HudOverlayView.h"
#include "core/TipPresenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>

namespace kittest {

inline QImage qrImage(const std::string& text, int side = 240)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(4);
    writer.setEncoding(ZXing::CharacterSet::UTF8);
    const ZXing::BitMatrix matrix = writer.encode(QString::fromStdString(text).toStdWString(), side, side);
    QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

class KitTest : public testing::Test {
protected:
    void SetUp() override
    {
        ExViewKit::installTipPresenter();
        root = ViewController::create();
        window = zqtest::showWindow(root);
    }
    void TearDown() override
    {
        TipPresenter::install(nullptr);
        zqtest::advance(5); // let pending hides and fades finish
    }
    // The HUD overlays anywhere under `view`.
    static int overlaysUnder(const std::shared_ptr<View>& view)
    {
        int n = view->tag() == HudOverlayView::kOverlayTag ? 1 : 0;
        for (const auto& s : view->subviews())
            n += overlaysUnder(s);
        return n;
    }
    // The title label of the HUD under `view` (null when none).
    static std::shared_ptr<Label> hudTitle(const std::shared_ptr<View>& view)
    {
        auto box = view->viewWithTag(HudOverlayView::kBoxTag);
        if (!box)
            return nullptr;
        for (const auto& s : box->subviews())
            if (auto l = std::dynamic_pointer_cast<Label>(s))
                return l;
        return nullptr;
    }
    std::shared_ptr<ViewController> root;
    std::shared_ptr<Window> window;
};

} // namespace kittest
