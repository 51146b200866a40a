// Whole-process start: from spawning `zentiq` to its first rendered frame of the home screen
// with the film carousel drawn, against the dev server on a loopback address. The app runs
// under the driver: it waits until the carousel's "购票" button is seen (the cinema and its
// films have arrived and the page is built), renders one frame into a file and exits at the
// end of its input, so each run's time is process start, launch, the two loads, one frame and
// exit (an upper bound of the time to that frame; the wait checks every 50 ms). Baseline in the
// same run: the same binary refusing a bad argument, which is process start and exit alone.
// Target: median under 300 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

QString buildDir()
{
    // bench/bench_app_start sits next to src/ and tools/ in the build tree.
    return QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).dir().absolutePath() + "/..";
}

QString host() { return QString("127.0.0.%1").arg(2 + (getpid() + 97) % 250); }

QProcessEnvironment appEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENTIQ_HOME", home);
    env.insert("ZENTIQ_TICKET_HOST", host());
    env.insert("ZENTIQ_CONTENT_HOST", host());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Runs the app once; with `script`, those driver commands go to its input, which then ends.
double runOnce(const QStringList& args, const QString& home, int expectedCode, const QByteArray& script = {})
{
    QProcess app;
    app.setProcessEnvironment(appEnvironment(home));
    if (script.isEmpty())
        app.setStandardOutputFile(QProcess::nullDevice());
    app.setStandardErrorFile(QProcess::nullDevice());
    auto start = std::chrono::steady_clock::now();
    app.start(buildDir() + "/src/zentiq", args);
    if (!script.isEmpty()) {
        app.write(script);
        app.closeWriteChannel();
    }
    if (!app.waitForFinished(30000) || app.exitCode() != expectedCode)
        return -1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Every command answered "ok": the carousel was there and the frame was written.
    if (!script.isEmpty() && app.readAllStandardOutput().count("\"ok\":true") != script.count('\n'))
        return -1;
    return seconds;
}

void BM_StartToFirstHomeFrame(benchmark::State& state)
{
    QTemporaryDir home;
    // A seeded cinema, as a returning user has; no intro comes over the home.
    QFile settings(home.filePath("settings.json"));
    settings.open(QIODevice::WriteOnly);
    settings.write(R"({"userCinema": "101", "userCinemaName": "星光影城（东直门店）"})");
    settings.close();
    const QByteArray script = QByteArray(R"({"waitFor": "购票  ", "timeout": 10})") + "\n" +
                              QByteArray(R"({"screenshot": ")") + home.filePath("home.png").toUtf8() + "\"}\n";
    double baseline = 0, app = 0;
    for (auto _ : state) {
        double b = runOnce({ "--size", "1x1" }, home.path(), 2);
        double a = runOnce({ "--drive" }, home.path(), 0, script);
        if (a < 0 || b < 0) {
            state.SkipWithError("the app did not run as expected");
            return;
        }
        baseline += b;
        app += a;
        state.SetIterationTime(a);
    }
    if (baseline > 0) {
        state.counters["baseline_ms"] = 1000 * baseline / state.iterations();
        state.counters["x_baseline"] = app / baseline;
    }
    state.counters["target_ms"] = 300;
}

BENCHMARK(BM_StartToFirstHomeFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(buildDir() + "/tools/devserver/devserver", { "--host", host(), "--quiet" });
    QByteArray said;
    while (!said.contains("listening") && server.waitForReadyRead(10000))
        said += server.readAll();
    if (!said.contains("listening")) {
        std::fprintf(stderr, "bench_app_start: the dev server did not start: %s\n", said.constData());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
