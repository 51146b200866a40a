/*
 * Gives the photo pickers' tests a shared setup: SetUp resets the application and builds the dev
 * server's backend behind a FakeTransport. That transport is swapped into the shared HttpClient, a
 * photo library is rooted in the test's data folder, a TestCamera becomes the camera backend, and
 * a Host is shown in a window. Tests open a picker with openPublishing or openFeedback, then drive
 * it through check, open and settle, and read tip() and the Host's recorded results. TearDown
 * first advances the clock so tips and animations finish while the window still exists, then hides
 * it and puts back every global that SetUp replaced.
 */
#pragma once
// Shared by the photo pickers' tests: a photo library in the test's folder, a test camera, the
// dev server's backend behind the fake transport, the tip presenter, and a small host that
// presents a picker the way the composer and the feedback screen do and records what it hands
// back.
#include "../support/TestEnvironment.h"
#include "../support/ui/UiTest.h"

#include "ExView/HudOverlayView.h"
#include "backend/Backend.h"
#include "core/TipPresenter.h"
#include "fake/FakeServer.h"
#include "platform/device/Camera.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "publish/PhotoImagePickerController.h"
#include "publish/PkImagePickerController.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace pickertest {

// What a host received.
struct Result {
    // Only the publishing picker's callback fills stills and firslCheck; the feedback picker's
    // callback leaves both empty.
    std::vector<std::shared_ptr<PkAssets>> assets;
    std::vector<std::string> stills;
    bool isSource = true;
    std::string firslCheck;
};

// Implements both pickers' delegate protocols and appends one Result per finish, so a test checks
// results.size() to see whether a finish or a camera picture reached the host.
class Host : public ViewController, public PkImagePickerControllerDelegate, public PhotoImagePickerControllerDelegate {
public:
    void imagePickerControllerDidSelectAssets(PkImagePickerController&, const std::vector<std::shared_ptr<PkAssets>>& assets,
                                              const std::vector<std::string>& stills, bool isSource,
                                              const std::string& firslCheck) override
    {
        results.push_back({ assets, stills, isSource, firslCheck });
    }
    void imagePickerControllerDidCancel(PkImagePickerController&) override { ++cancels; }
    void imagePickerControllerDidSelectAssets(PhotoImagePickerController&, const std::vector<std::shared_ptr<PkAssets>>& assets,
                                              bool isSource) override
    {
        results.push_back({ assets, {}, isSource, {} });
    }
    void imagePickerControllerDidCancel(PhotoImagePickerController&) override { ++cancels; }

    std::vector<Result> results;
    int cancels = 0;
};

class PickerTest : public testing::Test {
protected:
    void SetUp() override
    {
        Application::shared().resetForTesting();
        ExViewKit::installTipPresenter();
        // The backend is attached to the transport before the transport goes into HttpClient, so
        // the first request a picker sends already has an answer.
        backend = devserver::makeTestBackend();
        transport = std::make_shared<FakeTransport>();
        devserver::attach(*transport, backend);
        // Kept so TearDown can hand the previous transport back to the shared client.
        previousTransport = HttpClient::shared().transport();
        HttpClient::shared().setTransport(transport);
        photos = zqtest::dataHome() + "/Photos";
        QDir().mkpath(QString::fromStdString(photos));
        AssetsLibrary::setRootForTesting(photos);
        // Clears any authorization status an earlier test forced, such as Denied.
        AssetsLibrary::setAuthorizationStatusForTesting(std::nullopt);
        camera = std::make_shared<TestCamera>();
        camera->photo = picture(QColor(200, 120, 40), 640, 480);
        Camera::setBackend(camera);
        Analytics::resetForTesting();
        host = std::make_shared<Host>();
        window = zqtest::showWindow(host);
    }
    void TearDown() override
    {
        // Five seconds let tip timers, browser transitions and animations run out before the
        // window is hidden.
        zqtest::advance(5); // tips, browsers and animations end
        if (window)
            window->setHidden(true);
        window = nullptr;
        Camera::setBackend(nullptr);
        AssetsLibrary::setRootForTesting(std::nullopt);
        AssetsLibrary::setAuthorizationStatusForTesting(std::nullopt);
        HttpClient::shared().setTransport(previousTransport);
        TipPresenter::install(nullptr);
        Application::shared().resetForTesting();
    }

    static QImage picture(const QColor& colour, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // A picture file in the library ("" for its loose pictures, else an album folder), taken
    // `minutesAgo` minutes ago. Returns its path.
    std::string addPhoto(const std::string& album, const std::string& name, int minutesAgo, QSize size = { 300, 200 })
    {
        QDir dir(QString::fromStdString(photos));
        if (!album.empty()) {
            dir.mkpath(QString::fromStdString(album));
            dir.cd(QString::fromStdString(album));
        }
        const QString path = dir.filePath(QString::fromStdString(name));
        picture(QColor::fromHsv((minutesAgo * 37) % 360, 160, 200), size.width(), size.height()).save(path);
        QFile file(path);
        // Qt's setFileTime only works on an open file, so the file is reopened after saving.
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
        return path.toStdString();
    }
    static std::string assetURLOf(const std::string& path)
    {
        // Compares canonical paths, so the same file given in another form still matches. Returns
        // an empty string when no asset in any group has that file.
        for (const auto& group : AssetsLibrary::groups(AssetsGroupAll))
            for (const auto& asset : group->assets())
                if (QFileInfo(QString::fromStdString(asset->filePath())).canonicalFilePath()
                    == QFileInfo(QString::fromStdString(path)).canonicalFilePath())
                    return asset->url();
        return {};
    }

    // Presents a picker as its host does, inside a navigation controller of its own.
    std::shared_ptr<PkImagePickerController> openPublishing(unsigned long existing, const std::string& movieId = "1")
    {
        auto picker = PkImagePickerController::create();
        picker->setDelegate(std::static_pointer_cast<PkImagePickerControllerDelegate>(host));
        picker->setShowsCancelButton(true);
        picker->setAllowsMultipleSelection(true);
        picker->setMinimumNumberOfSelection(1);
        picker->setMaximumNumberOfSelection(6);
        // The pictures the host already has count toward the maximum of 6.
        picker->setSelectedImageCount(existing);
        picker->set_movieId(movieId);
        present(picker);
        return picker;
    }
    std::shared_ptr<PhotoImagePickerController> openFeedback(unsigned long existing)
    {
        auto picker = PhotoImagePickerController::create();
        picker->setDelegate(std::static_pointer_cast<PhotoImagePickerControllerDelegate>(host));
        picker->setShowsCancelButton(true);
        picker->setAllowsMultipleSelection(true);
        picker->setMinimumNumberOfSelection(1);
        picker->setMaximumNumberOfSelection(4);
        picker->setSelectedImageCount(existing);
        present(picker);
        return picker;
    }
    void present(const std::shared_ptr<ViewController>& picker)
    {
        // Each picker gets a fresh navigation controller, and settle lets the animated
        // presentation finish before the test taps anything.
        host->presentViewController(NavigationController::create(picker), true);
        settle();
    }
    // Answers, animations and image loads that are due.
    static void settle(double seconds = 1)
    {
        // Pending work runs first, then the clock moves, then layout, so frames and cells reflect
        // what the advance triggered.
        zqtest::runUntilIdle();
        zqtest::advance(seconds);
        zqtest::layout();
    }

    static std::shared_ptr<AlbumViewCell> cell(PkAssetsGridController& picker, long item)
    {
        // Layout first, so the cell for the item exists at its current place in the grid.
        zqtest::layout();
        return std::dynamic_pointer_cast<AlbumViewCell>(picker.collectionView()->cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
    }
    // Taps the item's check box.
    static void check(PkAssetsGridController& picker, long item)
    {
        auto c = cell(picker, item);
        ASSERT_TRUE(c) << "no cell for item " << item;
        ASSERT_TRUE(zqtest::tap(c->checkButton())) << "check box of item " << item << " not tappable";
        // Runs only the work that is due, without moving the clock, so a refusal's tip is still
        // showing when the test reads it.
        zqtest::runUntilIdle();
    }
    // Taps the item outside its check box (the browser opens on it, or the camera starts).
    static void open(PkAssetsGridController& picker, long item)
    {
        auto c = cell(picker, item);
        ASSERT_TRUE(c) << "no cell for item " << item;
        const Rect f = c->convertRectTo(c->bounds(), nullptr);
        // The tap lands 15 points in from the cell's top-left corner, in window coordinates.
        zqtest::tap(Point(f.x() + 15, f.y() + 15));
        settle(0.5);
    }
    // The camera the picker shows (over its navigation controller), or none.
    static std::shared_ptr<ImagePickerController> shownCamera(PkAssetsGridController& picker)
    {
        auto nav = picker.navigationController();
        // Null when there is no navigation controller or nothing is presented over it.
        return std::dynamic_pointer_cast<ImagePickerController>(nav ? nav->presentedViewController() : nullptr);
    }
    // The text of the tip shown now ("" when none).
    std::string tip() const
    {
        // Reads the first Label inside the key window's HUD box. A missing or hidden box reads as
        // no tip.
        auto key = Application::shared().keyWindow();
        auto box = key ? key->viewWithTag(HudOverlayView::kBoxTag) : nullptr;
        if (!box || box->isHidden())
            return {};
        for (const auto& s : box->subviews())
            if (auto l = std::dynamic_pointer_cast<Label>(s))
                return l->text();
        return {};
    }
    // Lets the current tip go away.
    static void clearTip() { zqtest::advance(2.6); }

    std::shared_ptr<devserver::Backend> backend;
    std::shared_ptr<FakeTransport> transport;
    // Restored in TearDown.
    std::shared_ptr<HttpTransport> previousTransport;
    std::shared_ptr<TestCamera> camera;
    std::shared_ptr<Host> host;
    std::shared_ptr<Window> window;
    // The library's root folder; addPhoto puts album folders under it.
    std::string photos;
};

} // namespace pickertest
