// The scan screen: a QR code from the camera stand-in or from a library photo ends it.
#include "KitTest.h"

#include "ExView/CodeScanViewController.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"

#include <QDir>
#include <QPainter>

using namespace kittest;
using namespace zqtest;

namespace {

// Each test gets a TestCamera it can feed images to, a navigation stack rooted at home with the
// bar hidden, and a delegate that records results and which screen was on top when it was told.
class Scan : public testing::Test {
protected:
    void SetUp() override
    {
        camera = std::make_shared<TestCamera>();
        Camera::setBackend(camera);
        home = ViewController::create();
        nav = NavigationController::create(home);
        nav->setNavigationBarHidden(true); // as the screens that open the scanner keep it
        window = showWindow(nav);
        delegate = std::make_shared<CodeScanDelegate>();
        delegate->readerDidScanResult = [this](CodeScanViewController&, const std::string& text) {
            results.push_back(text);
            // Taken when the delegate is told, so the test can check that the pop had already
            // begun.
            topWhenTold = nav->topViewController();
        };
        delegate->readerDidCancel = [this](CodeScanViewController&) { results.push_back("(cancel)"); };
    }
    void TearDown() override
    {
        // Clears the backend and advances 3 s so that no animation or timer carries into the next
        // test.
        Camera::setBackend(nullptr);
        advance(3);
    }
    // Pushes with animation and waits 0.4 s for the push to finish before returning the scanner.
    std::shared_ptr<CodeScanViewController> open()
    {
        auto scanner = CodeScanViewController::create();
        scanner->setDelegate(delegate);
        nav->pushViewController(scanner, true);
        advance(0.4);
        return scanner;
    }
    // Puts the two images on white with 20 of margin and a 20 gap; width is a + b + 60 and height
    // is the taller image plus 40, so one frame holds two codes.
    static QImage sideBySide(const QImage& a, const QImage& b)
    {
        QImage out(a.width() + b.width() + 60, std::max(a.height(), b.height()) + 40, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        p.drawImage(20, 20, a);
        p.drawImage(a.width() + 40, 20, b);
        return out;
    }
    std::shared_ptr<TestCamera> camera;
    std::shared_ptr<ViewController> home;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<Window> window;
    std::shared_ptr<CodeScanDelegate> delegate;
    std::vector<std::string> results;
    std::shared_ptr<ViewController> topWhenTold;
};

} // namespace

TEST_F(Scan, TheFirstCameraCodeEndsTheScreen)
{
    auto scanner = open();
    EXPECT_TRUE(camera->isRunning());
    EXPECT_TRUE(scanner->isScanning());
    EXPECT_TRUE(scanner->beepPlayer()) << "loaded";

    // Both codes arrive in one frame; the left one, 1001, is the one expected.
    camera->feed(sideBySide(qrImage("zentiq://cinema?cinemaId=1001"), qrImage("zentiq://cinema?cinemaId=2002")));
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(results, std::vector<std::string>{"zentiq://cinema?cinemaId=1001"}) << "only the first code";
    EXPECT_EQ(topWhenTold, home) << "told after the pop has started";
    EXPECT_FALSE(camera->isRunning());
    EXPECT_FALSE(scanner->isScanning());
    // No beep: playing it needs a completion block, and this test never sets one.
    EXPECT_EQ(scanner->beepPlayer()->playCount(), 0) << "silent without a completion block";

    // A frame that arrives after the stop is ignored.
    camera->feed(qrImage("zentiq://cinema?cinemaId=3003"));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(results.size(), 1u) << "stopped after the first code";
    advance(0.4);
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(Scan, ALibraryPhotoIsReadLikeTheCamera)
{
    // The picker reads photos from an "Album" folder under the assets root; the folder is
    // recreated for each case, so it shows a single photo.
    QDir rootDir(QString::fromStdString(AssetsLibrary::rootPath()));
    rootDir.mkpath("Album");

    struct Case {
        const char* name;
        QImage photo;
        std::vector<std::string> results;
    } cases[] = {
        {"a photo without a code", QImage(200, 200, QImage::Format_RGB32), {}},
        {"a photo with a code", qrImage("zentiq://cinema?cinemaName=星光影城", 300), {"zentiq://cinema?cinemaName=星光影城"}},
    };
    // The first case is filled grey so that its photo holds no code.
    cases[0].photo.fill(Qt::gray);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        QDir(rootDir.filePath("Album")).removeRecursively();
        rootDir.mkpath("Album");
        ASSERT_TRUE(c.photo.save(rootDir.filePath("Album/photo.png")));
        auto scanner = open();
        ASSERT_TRUE(tapText("照片识别二维码"));
        advance(0.4);
        auto picker = std::dynamic_pointer_cast<ImagePickerController>(nav->presentedViewController());
        ASSERT_TRUE(picker);
        // The picker opens in edit mode, so picking an asset must be followed by usePhoto.
        EXPECT_TRUE(picker->allowsEditing());
        EXPECT_FALSE(scanner->isScanning()) << "the picker covers the screen";
        ASSERT_FALSE(picker->shownAssets().empty());
        picker->pickAsset(picker->shownAssets().front());
        ASSERT_TRUE(picker->isEditing());
        picker->usePhoto();
        advance(1);
        EXPECT_EQ(results, c.results);
        EXPECT_FALSE(nav->presentedViewController());
        // A photo without a code leaves the scanner open and scanning again; it is popped here so
        // that the next case opens a fresh scanner.
        if (c.results.empty()) {
            EXPECT_EQ(nav->topViewController(), scanner) << "stays open";
            EXPECT_TRUE(scanner->isScanning()) << "scanning again";
            nav->popViewController(false);
        } else {
            EXPECT_EQ(nav->topViewController(), home);
        }
        advance(0.5);
    }
}

TEST_F(Scan, BackCancelAndADelegateThatDoesNotAnswer)
{
    auto scanner = open();
    // Back pops the scanner and stops the camera without sending readerDidCancel.
    ASSERT_TRUE(tap(scanner->backButton()));
    advance(0.4);
    EXPECT_TRUE(results.empty()) << "no cancel message on the way back";
    EXPECT_FALSE(camera->isRunning());
    EXPECT_EQ(nav->topViewController(), home);

    // Cancel (not reachable by a control) tells the delegate and does not pop.
    auto second = open();
    std::vector<std::string> completions;
    // On cancel the completion block gets nullopt, which is recorded as "(nil)".
    second->setCompletionWithBlock([&](const std::optional<std::string>& text) { completions.push_back(text.value_or("(nil)")); });
    second->cancelAction();
    EXPECT_EQ(results, std::vector<std::string>{"(cancel)"});
    EXPECT_EQ(completions, std::vector<std::string>{"(nil)"});
    EXPECT_EQ(nav->topViewController(), second);
    nav->popViewController(false);
    advance(0.4);

    // With a completion block a hit beeps; without a result handler the screen stays.
    delegate->readerDidScanResult = nullptr;
    results.clear();
    auto third = open();
    third->setCompletionWithBlock([&](const std::optional<std::string>& text) { completions.push_back(text.value_or("(nil)")); });
    camera->feed(qrImage("hello"));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(completions.back(), "hello");
    EXPECT_EQ(third->beepPlayer()->playCount(), 1);
    EXPECT_EQ(nav->topViewController(), third);
    EXPECT_FALSE(third->isScanning());
}

TEST_F(Scan, ScanSquareAndMarks)
{
    auto scanner = open();
    layout();
    // S = 375 − 100 = 275 at x = 50; with H − 40 = 627, B = (627 − 275) / 2 − 627 / 6 = 176 −
    // 104.5 = 71.5, so the square's top is B + 78⅓ ≈ 149.83.
    const double W = 375, H = 667, S = W - 100;
    const double B = (H - 40 - S) / 2 - (H - 40) / 6;
    const Rect square = scanner->cameraView()->innerViewRect();
    EXPECT_NEAR(square.x(), 50, 1e-9);
    EXPECT_NEAR(square.width(), S, 1e-9);
    EXPECT_NEAR(square.y(), B + 78 + 1.0 / 3, 1e-9) << "the corner marks sit on its corners";
    // The line restarts at the top of the square every 2 s (the timer started as the screen
    // appeared, 0.4 s ago) and slides to its bottom.
    advance(1.601);
    // At 0.4 + 1.601 ≈ 2.0 s the line has just restarted, so its presentation frame is back at the
    // square's top, while its model top already holds the end, 6 above the bottom.
    EXPECT_NEAR(scanner->imgLine()->presentationFrame().y(), square.y(), 1.0);
    EXPECT_NEAR(scanner->imgLine()->top(), square.maxY() - 6, 1e-9);
    EXPECT_TRUE(findText("将二维码放入框内，即可自动扫描"));
    EXPECT_TRUE(findText("二维码"));
}
