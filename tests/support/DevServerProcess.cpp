/*
 * Runs the dev server as a child process on a loopback address found free by a trial bind.
 * freeLoopbackHost walks the 127.101.x.y block from a random start, probes each address with
 * canBind and formats the first one that binds with dotted. start passes that address as --host,
 * then reads stdout until the server's listening line. If the server exits saying it cannot bind,
 * start picks another address, up to 20 times; stop terminates the child and kills it if it
 * lingers.
 */
#include "DevServerProcess.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace zqtest {

namespace {

// 127.101.0.1 - 127.101.255.254: outside the 127.0.x.y addresses people and scripts pick by hand.
constexpr uint32_t kBlock = (127u << 24) | (101u << 16);

bool canBind(uint32_t address, int port)
{
    // The probe socket is closed before returning, so a true result holds nothing open; it only
    // says a bind worked just now.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // The server sets SO_REUSEADDR, so an address whose old connections linger is still usable.
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(address);
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

std::string dotted(uint32_t address)
{
    // For example, kBlock | 0x0102 gives 127.101.1.2.
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "."
         + std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

} // namespace

std::string freeLoopbackHost(int port)
{
    // Seeded once per process with the process id mixed in, so two runs started together tend to
    // begin their walk at different places.
    static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    const uint32_t start = random() % 0x10000;
    for (uint32_t i = 0; i < 0x10000; ++i) {
        // The walk wraps around all 65536 low halves, so each one is tried once. Low bytes 0 and
        // 255 are skipped, so from a start of 65535 the first address probed is 127.101.0.1.
        const uint32_t low = (start + i) % 0x10000;
        if ((low & 255) == 0 || (low & 255) == 255)
            continue;
        if (canBind(kBlock | low, port))
            return dotted(kBlock | low);
    }
    return {};
}

bool DevServerProcess::start(const QString& program, const QStringList& options, std::string* why)
{
    std::string said;
    // Another process may take the address between the probe and the server's bind: the server
    // then says it cannot bind, and we try the next free one.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // `why` must not be null, since every failure path writes it. Each attempt first stops the
        // previous child, and one deadline covers both the start and the listening line.
        stop();
        _host = freeLoopbackHost(kPort);
        if (_host.empty()) {
            *why = "no free loopback address for port " + std::to_string(kPort);
            return false;
        }
        process.setProgram(program);
        process.setArguments(QStringList{"--host", QString::fromStdString(_host)} + options);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
        QDeadlineTimer deadline(kStartSeconds * 1000);
        if (!process.waitForStarted(static_cast<int>(deadline.remainingTime()))) {
            *why = program.toStdString() + " did not start: " + process.errorString().toStdString();
            return false;
        }
        // It binds before it prints its one "listening" line.
        std::string line;
        // Waits of at most 1 s let the loop notice an exit or the deadline between reads.
        while (line.find('\n') == std::string::npos && !deadline.hasExpired()
               && process.state() == QProcess::Running)
            if (process.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000))))
                line += process.readAllStandardOutput().toStdString();
        if (line.find("listening on " + base()) != std::string::npos)
            return true;
        if (process.state() == QProcess::Running) {
            *why = "the dev server did not say it listens within " + std::to_string(kStartSeconds) + " s: " + line
                 + process.readAllStandardError().toStdString();
            return false;
        }
        process.waitForFinished(1000);
        said = line + process.readAllStandardError().toStdString();
        if (said.find("cannot bind") == std::string::npos)
            break;
    }
    *why = "the dev server stopped: " + said;
    return false;
}

void DevServerProcess::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(30000);
    }
}

} // namespace zqtest
