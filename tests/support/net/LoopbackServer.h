#pragma once
// A small HTTP server on a loopback address for tests of the real transport. Handlers run on
// the server's threads; a held reply waits until released (or the server stops), so a client's
// time-out and cancel can be tested without timing guesses.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zqtest {

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers; // lower-case names
        std::string body;
        struct Part {
            std::string name, fileName, contentType, content;
        };
        std::vector<Part> parts; // multipart form parts (by name, not in sent order)
    };
    struct Reply {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
        bool hold = false; // answer only after releaseHeld()
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackServer(std::string host = "127.0.0.23");
    ~LoopbackServer();

    void on(const std::string& path, Handler handler);
    std::string url(const std::string& path) const;
    int port() const;
    const std::string& host() const;
    std::vector<Request> requests() const;
    // Blocks until `count` requests have arrived (false after `seconds` without them).
    bool waitForRequests(std::size_t count, double seconds = 60) const;
    void releaseHeld();

    // A port on `host` where nothing listens.
    static int unusedPort(const std::string& host);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace zqtest
