#pragma once
// The profile screens over the launched app with the demo user signed in: a photo library in
// the test's folder, a test camera, and the order of the requests a save or a send makes.
#include "AccountTestSupport.h"
#include "../support/TestEnvironment.h"
#include "ExView/HudOverlayView.h"
#include "platform/device/Camera.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/ui/Keyboard.h"

#include <QDir>
#include <QImage>

namespace profiletest {

class ProfileTest : public accounttest::AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        credential = app.signInDemoUser();
        photos = zqtest::dataHome() + "/Photos";
        QDir().mkpath(QString::fromStdString(photos));
        AssetsLibrary::setRootForTesting(photos);
        camera = std::make_shared<TestCamera>();
        QImage shot(640, 480, QImage::Format_RGB32);
        shot.fill(QColor(200, 120, 40));
        camera->photo = shot;
        Camera::setBackend(camera);
        app.transport->clearRequests();
    }
    void TearDown() override
    {
        app.advance(5);
        Keyboard::shared().setPrimaryLanguage("zh-Hans");
        Camera::setBackend(nullptr);
        AssetsLibrary::setRootForTesting(std::nullopt);
    }

    // A picture in the library's loose pictures; returns its asset URL.
    std::string addPhoto(const std::string& name, const QColor& colour)
    {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(colour);
        image.save(QString::fromStdString(photos + "/" + name));
        for (const auto& group : AssetsLibrary::groups(AssetsGroupAll))
            for (const auto& asset : group->assets())
                if (asset->filePath().ends_with(name))
                    return asset->url();
        return {};
    }

    // The paths among `wanted` in the order they were requested.
    std::vector<std::string> order(const std::vector<std::string>& wanted) const
    {
        std::vector<std::string> out;
        for (const auto& r : app.transport->requests())
            if (std::find(wanted.begin(), wanted.end(), r.path()) != wanted.end())
                out.push_back(r.path());
        return out;
    }

    // Lets tips and delayed moves run out.
    void settle(double seconds = 1)
    {
        app.runUntilIdle();
        app.advance(seconds);
        zqtest::layout();
    }

    std::string credential;
    std::string photos;
    std::shared_ptr<TestCamera> camera;
};

} // namespace profiletest
