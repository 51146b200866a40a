// devserver: the backend over HTTP on <host>:10080 for the running app. Ticketing under "/api",
// content, pages and pictures at the root, and the dev calls under "/dev".
//
//   devserver [--host 127.0.0.1] [--data DIR] [--offer-version 3.3.0 [--forced]] [--quiet]
//
// It binds first, then prints one "listening" line, so that scripts can wait for it.
#include "backend/Backend.h"
#include <httplib.h>
#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

httplib::Server* g_server = nullptr;

void stopServer(int)
{
    if (g_server)
        g_server->stop();
}

void usage()
{
    std::fprintf(stderr,
                 "usage: devserver [--host HOST] [--data DIR] [--offer-version VERSION [--forced]] [--quiet]\n"
                 "  serves the ticketing endpoint under /api and the content endpoint at the root on HOST:10080\n");
}

devserver::Request toRequest(const httplib::Request& req)
{
    devserver::Request r;
    r.method = req.method;
    r.path = req.path;
    size_t q = req.target.find('?');
    if (q != std::string::npos)
        r.query = req.target.substr(q + 1);
    for (const auto& [name, value] : req.headers) {
        std::string lower = name;
        for (auto& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        r.headers[lower] = value;
    }
    if (req.is_multipart_form_data()) {
        r.multipart = true;
        for (const auto& [name, part] : req.files)
            r.parts.push_back({ part.name, part.filename, part.content_type, part.content });
    } else {
        r.body = req.body;
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    std::string host = "127.0.0.1";
    std::string offered;
    bool forced = false;
    bool quiet = false;
    devserver::Options options = devserver::optionsFromEnvironment();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--host") host = value();
        else if (a == "--data") options.dataDir = value();
        else if (a == "--offer-version") offered = value();
        else if (a == "--forced") forced = true;
        else if (a == "--quiet") quiet = true;
        else if (a == "--help" || a == "-h") { usage(); return 0; }
        else { usage(); return 2; }
    }

    // Pictures are drawn with text, which needs a GUI application; no window is ever shown.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    const int port = 10080;
    options.publicHost = host + ":" + std::to_string(port);
    options.traceRequests = !quiet; // SMS codes, payments and faults are still written
    devserver::Backend backend(options);
    if (!offered.empty())
        backend.setOfferedVersion(offered, forced);

    httplib::Server server;
    server.set_payload_max_length(16 * 1024 * 1024);
    auto handler = [&backend](const httplib::Request& req, httplib::Response& res) {
        devserver::Reply reply = backend.handle(toRequest(req));
        switch (reply.fault) {
        case devserver::Fault::Drop:
        case devserver::Fault::Timeout:
            // Keep the client waiting past its time-out; HTTP cannot drop a request silently.
            std::this_thread::sleep_for(std::chrono::seconds(70));
            res.status = 504;
            return;
        case devserver::Fault::Slow:
        case devserver::Fault::Lost:
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(reply.delay * 1000)));
            break;
        default:
            break;
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name, value);
        res.set_content(reply.body, reply.contentType);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);

    if (!server.bind_to_port(host, port)) {
        std::fprintf(stderr, "devserver: cannot bind %s:%d\n", host.c_str(), port);
        return 1;
    }
    g_server = &server;
    std::signal(SIGINT, stopServer);
    std::signal(SIGTERM, stopServer);
    std::printf("devserver listening on http://%s:%d\n", host.c_str(), port);
    std::fflush(stdout);
    bool ok = server.listen_after_bind();
    g_server = nullptr;
    return ok ? 0 : 1;
}
