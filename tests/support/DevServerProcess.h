#pragma once
// The dev server as a child process of a test, on a loopback address no other process holds:
// any two tests, of one run or of two runs in different build trees, can start one at once.
// The port is always 10080, so tests are kept apart by address.
#include <QProcess>
#include <QStringList>
#include <string>

namespace zqtest {

class DevServerProcess {
public:
    DevServerProcess() = default;
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;
    ~DevServerProcess() { stop(); }

    // Starts `program` with `options` on a free address and waits (generously: the machine may be
    // busy) until it says it listens. On failure returns false with what it said in `why`.
    bool start(const QString& program, const QStringList& options, std::string* why);
    // SIGTERM to the server we started (and only to it), then SIGKILL if it does not go.
    void stop();

    const std::string& host() const { return _host; }
    // "http://<host>:10080"
    std::string base() const { return "http://" + _host + ":" + std::to_string(kPort); }

    static constexpr int kPort = 10080;
    // Seconds a start may take on a busy machine.
    static constexpr int kStartSeconds = 90;

    QProcess process;

private:
    std::string _host;
};

// A loopback address on which nothing is bound to `port` now, picked from a wide block from a
// place of this process's own, so that concurrent runs seldom even try the same one.
std::string freeLoopbackHost(int port);

} // namespace zqtest
