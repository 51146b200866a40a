/*
 * Parses the host's command-line options and runs the whole process. start sets the Qt platform,
 * builds the Qt application, applies the screen size, opens the desktop window when windowed and
 * calls the app's launch. It then hands control to a body that returns the exit code. run makes
 * the process headless only when a screenshot path is given: the body then schedules one
 * screenshot after the delay and quits the loop with the result, and otherwise it just runs the
 * loop until something quits it.
 */
#include "Host.h"
#include "HostWindow.h"

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <cstring>
#include <memory>

std::optional<HostOptions> Host::parseArguments(int argc, char** argv, std::string* error)
{
    HostOptions o;
    auto fail = [&](const std::string& why) -> std::optional<HostOptions> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Unknown arguments are skipped without error so the app can read its own; value() takes the
    // next argument and advances i past it, so a flag's value is never read again as a flag.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--screenshot") {
            auto v = value();
            if (!v || v->empty())
                return fail("--screenshot needs a file");
            o.screenshotPath = *v;
        } else if (a == "--after") {
            auto v = value();
            bool ok = false;
            // A missing value leaves ok false, so it fails the same way as text that is not a
            // number.
            double s = v ? QString::fromStdString(*v).toDouble(&ok) : 0;
            if (!ok || s < 0)
                return fail("--after needs a number of seconds");
            o.after = s;
        } else if (a == "--size") {
            auto v = value();
            QStringList parts = v ? QString::fromStdString(*v).split('x') : QStringList();
            bool okW = false, okH = false;
            double w = parts.size() == 2 ? parts[0].toDouble(&okW) : 0;
            double h = parts.size() == 2 ? parts[1].toDouble(&okH) : 0;
            // Both parts must parse, with a width of 100–2000 and a height of 100–3000 points:
            // "320x568" splits into 320 and 568 and passes, while "320" alone gives one part and
            // fails.
            if (!okW || !okH || w < 100 || h < 100 || w > 2000 || h > 3000)
                return fail("--size needs WIDTHxHEIGHT in points, such as 320x568");
            o.size = Size{w, h};
        }
    }
    return o;
}

bool Host::writeScreenshot(const std::string& path)
{
    const QImage& img = Compositor::shared().render();
    return img.save(QString::fromStdString(path), "PNG");
}

int Host::start(int argc, char** argv, const HostOptions& options, bool windowed,
                const std::function<void()>& launch, const std::function<int()>& body)
{
    // An explicit QT_QPA_PLATFORM is kept; otherwise headless runs use the offscreen platform,
    // which needs no display. This has to be set before the QGuiApplication below is built.
    if (!windowed && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    RunLoop::useQtDriver();
    if (options.size)
        Device::current().setScreenSize(options.size->width, options.size->height);

    std::unique_ptr<HostWindow> window;
    if (windowed) {
        // The desktop opens web pages in the system browser.
        Application::shared().setWebOpener([](const std::string& url) {
            return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
        });
        window = std::make_unique<HostWindow>();
        window->show();
    }
    if (launch)
        launch();
    int code = body();
    // The window goes before the worker is stopped and before qapp leaves scope at the return.
    window.reset();
    // Nothing may still run on the worker once the application object has gone.
    RunLoop::main().stopBackground();
    return code;
}

int Host::run(int argc, char** argv, const std::function<void()>& launch)
{
    std::string error;
    auto options = parseArguments(argc, argv, &error);
    if (!options) {
        Log::line("zentiq: " + error);
        return 2;
    }
    // Only a screenshot path makes the run headless; --size or --after alone still opens the
    // window.
    bool headless = options->screenshotPath.has_value();
    return start(argc, argv, *options, !headless, launch, [&] {
        int code = 0;
        if (headless) {
            std::string path = *options->screenshotPath;
            // code lives in the body's frame, which stays alive while exec() below runs the loop
            // that calls this.
            RunLoop::main().after(options->after, [path, &code] {
                if (!Host::writeScreenshot(path)) {
                    Log::line("zentiq: cannot write " + path);
                    code = 1;
                }
                RunLoop::main().quit(code);
            });
        }
        int rc = RunLoop::main().exec();
        // A failed screenshot's 1 wins over the loop's own result; otherwise the loop's exit
        // status is returned.
        return code ? code : rc;
    });
}
