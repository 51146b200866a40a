/*
 * Tests the capture stack the QR scan screen uses. A Scanner wires a session, an input from the
 * default video device when one can be made, and a metadata output limited to QR codes, whose
 * delegate records each delivery. Frames come from the fixture's TestCamera through feed, or from
 * a FolderCameraBackend that reads picture files. Deliveries reach the delegate only once the run
 * loop is advanced with settle. The tests cover decoding from files, delivery order, stopping,
 * refused access, a cleared type list and a destroyed session.
 */
#include "DeviceTestSupport.h"

#include "platform/device/QRCodeDetector.h"


using namespace devtest;

namespace {

// Keeps each batch the output hands over as its own entry, so tests can count the calls and read
// each batch's strings in order.
class RecordingMetadataDelegate : public CaptureMetadataOutputObjectsDelegate {
public:
    void captureOutputDidOutputMetadataObjects(CaptureMetadataOutput&, const std::vector<MetadataObject>& objects) override
    {
        deliveries.push_back(objects);
    }
    std::vector<std::vector<MetadataObject>> deliveries;
};

struct Scanner {
    std::shared_ptr<CaptureSession> session = CaptureSession::create();
    std::shared_ptr<CaptureMetadataOutput> output = CaptureMetadataOutput::create();
    std::shared_ptr<RecordingMetadataDelegate> delegate = std::make_shared<RecordingMetadataDelegate>();

    // The scan screen's set-up: input when one can be made, the output restricted to QR codes.
    Scanner()
    {
        // With no device, or no input made from it, the session ends up with no inputs, and set-up
        // still finishes; the refused-camera cases below rely on this.
        if (auto device = CaptureDevice::defaultVideoDevice())
            if (auto input = CaptureDeviceInput::create(device))
                session->addInput(input);
        session->addOutput(output);
        output->setDelegate(delegate);
        // The QR type is set only when the output offers it; with no camera the list is empty and
        // setMetadataObjectTypes is never called.
        auto types = output->availableMetadataObjectTypes();
        if (std::find(types.begin(), types.end(), kMetadataObjectTypeQRCode) != types.end())
            output->setMetadataObjectTypes({ kMetadataObjectTypeQRCode });
    }
    // at() throws std::out_of_range for a delivery that never came, which is why callers assert
    // the count before reading.
    std::vector<std::string> texts(size_t delivery = 0) const
    {
        std::vector<std::string> out;
        for (const auto& o : delegate->deliveries.at(delivery))
            out.push_back(o.stringValue);
        return out;
    }
};

using CameraTest = StandInTest;

TEST_F(CameraTest, DecodesQRCodesFromPictureFilesInEveryFormat)
{
    struct Case {
        const char* name;
        std::vector<std::string> codes; // side by side in one picture
        const char* format;
    } cases[] = {
        { "one code, PNG", { "http://www.zentiq.cn/qr?cinemaId=1024" }, "PNG" },
        { "one code, JPEG", { "cinemaId=77" }, "JPG" },
        { "Chinese text", { "cinemaName=星光影城" }, "PNG" },
        { "two codes: the left one first", { "cinemaId=1", "cinemaId=2" }, "PNG" },
        { "no code", {}, "PNG" },
    };
    // For "no code" the frame is a plain 200×200 gray picture, so compose still gets a part and
    // the expected list is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QImage> parts;
        for (const auto& text : c.codes)
            parts.push_back(qrImage(text));
        if (parts.empty())
            parts.push_back(photo(200, 200, Qt::gray));
        const std::string file = path(std::string("code.") + c.format);
        // The quality of 95 matters only for the JPG case; compose places codes left to right,
        // which is why the two-code case expects the left one first.
        ASSERT_TRUE(compose(parts).save(QString::fromStdString(file), c.format, 95));

        std::vector<std::string> found;
        for (const auto& f : QRCodeDetector::featuresInFile(file))
            found.push_back(f.messageString);
        EXPECT_EQ(found, c.codes);
    }
    // A file that does not exist yields an empty list rather than an error.
    EXPECT_TRUE(QRCodeDetector::featuresInFile(path("missing.png")).empty());
}

TEST_F(CameraTest, DesktopCameraReadsCodesFromTheCameraFolder)
{
    const QString folder = QString::fromStdString(path("camera"));
    QDir().mkpath(folder);
    ASSERT_TRUE(compose({ qrImage("cinemaId=5") }).save(folder + "/first.png"));
    auto desktop = std::make_shared<FolderCameraBackend>(folder.toStdString());
    Camera::setBackend(desktop);
    ASSERT_TRUE(desktop->hasCamera());

    Scanner scanner;
    scanner.session->startRunning();
    settle();
    // The first settle delivers the one picture already in the folder.
    ASSERT_EQ(scanner.delegate->deliveries.size(), 1u);
    EXPECT_EQ(scanner.texts(0), std::vector<std::string> { "cinemaId=5" });

    // An unchanged folder yields nothing new; a new picture is the next frame.
    settle(2);
    EXPECT_EQ(scanner.delegate->deliveries.size(), 1u);
    ASSERT_TRUE(compose({ qrImage("cinemaName=影城") }).save(folder + "/second.png"));
    settle(1);
    ASSERT_EQ(scanner.delegate->deliveries.size(), 2u);
    EXPECT_EQ(scanner.texts(1), std::vector<std::string> { "cinemaName=影城" });

    // A stopped session looks no more.
    scanner.session->stopRunning();
    ASSERT_TRUE(compose({ qrImage("cinemaId=9") }).save(folder + "/third.png"));
    // A running session would have picked up third.png in these three seconds, so the count
    // staying at 2 shows the stopped one did not look.
    settle(3);
    EXPECT_EQ(scanner.delegate->deliveries.size(), 2u);

    // A single picture file also serves as the camera, and as the photo the camera takes.
    auto single = std::make_shared<FolderCameraBackend>((folder + "/first.png").toStdString());
    Camera::setBackend(single);
    Scanner again;
    again.session->startRunning();
    settle();
    ASSERT_EQ(again.delegate->deliveries.size(), 1u);
    EXPECT_EQ(again.texts(0), std::vector<std::string> { "cinemaId=5" });
    auto shot = single->capturePhoto();
    ASSERT_TRUE(shot.has_value());
    EXPECT_FALSE(shot->isNull());

    // A folder that does not exist is no camera.
    EXPECT_FALSE(FolderCameraBackend(path("nowhere")).hasCamera());
}

TEST_F(CameraTest, SessionDeliversCodesOnlyWhileRunningWithACameraInput)
{
    Scanner scanner;
    scanner.session->startRunning();
    ASSERT_TRUE(camera->isRunning());

    // A frame without a code delivers nothing; one with codes delivers them in order, on
    // the run loop rather than inside the frame's delivery.
    camera->feed(photo(300, 300, Qt::white));
    camera->feed(compose({ qrImage("first"), qrImage("second") }, true));
    // Feeding does not call the delegate; the white frame adds no batch, so after settle there is
    // exactly one batch with both codes in top-to-bottom order (compose with vertical set to
    // true).
    EXPECT_TRUE(scanner.delegate->deliveries.empty());
    settle();
    ASSERT_EQ(scanner.delegate->deliveries.size(), 1u);
    EXPECT_EQ(scanner.texts(0), (std::vector<std::string> { "first", "second" }));
    EXPECT_FALSE(scanner.session->currentFrame().isNull());

    // A frame that arrives before a stop is not delivered after it.
    camera->feed(compose({ qrImage("late") }));
    // The "late" frame was fed while the session was running, but the stop comes before settle
    // runs the queued delivery, so the count stays at 1.
    scanner.session->stopRunning();
    settle();
    EXPECT_EQ(scanner.delegate->deliveries.size(), 1u);
    EXPECT_FALSE(camera->isRunning());

    struct Case {
        const char* name;
        bool available;
        CameraAuthorizationStatus status;
    } refused[] = {
        { "no camera", false, CameraAuthorizationStatus::Authorized },
        { "access denied", true, CameraAuthorizationStatus::Denied },
        { "access restricted", true, CameraAuthorizationStatus::Restricted },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // These are set before the Scanner is built, because its constructor is where the input
        // and the QR type are decided.
        camera->available = c.available;
        camera->status = c.status;
        // The screen's set-up still works: no input, no QR type, nothing recognised.
        Scanner blind;
        EXPECT_TRUE(blind.session->inputs().empty());
        EXPECT_TRUE(blind.output->availableMetadataObjectTypes().empty());
        blind.session->startRunning();
        // A session with no inputs still runs; it only never delivers.
        EXPECT_TRUE(blind.session->isRunning());
        camera->feed(compose({ qrImage("unseen") }));
        settle();
        EXPECT_TRUE(blind.delegate->deliveries.empty());
        blind.session->stopRunning();
    }
}

TEST_F(CameraTest, AnOutputWithoutTheQRTypeReportsNothing)
{
    Scanner scanner;
    // Clearing the types after set-up leaves a running output that reports nothing, even for a
    // frame that holds a code.
    scanner.output->setMetadataObjectTypes({});
    scanner.session->startRunning();
    camera->feed(compose({ qrImage("ignored") }));
    settle();
    EXPECT_TRUE(scanner.delegate->deliveries.empty());
}

TEST_F(CameraTest, ADestroyedSessionIsNeverCalledBack)
{
    auto scanner = std::make_unique<Scanner>();
    scanner->session->startRunning();
    camera->feed(compose({ qrImage("gone") }));
    auto delegate = scanner->delegate;
    // The Scanner is destroyed between the feed and settle, with a delivery still queued; the
    // delegate held here shows that no call came, and the camera stops along with the session.
    scanner.reset();
    settle();
    EXPECT_TRUE(delegate->deliveries.empty());
    EXPECT_FALSE(camera->isRunning());
}

} // namespace
