// Built with cpp-httplib's own compile flags (they change its class layout), apart from the
// shared precompiled header.
#include "LoopbackServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zqtest {

// State shared by the listening threads and the test thread; lock guards handlers, requests and
// released, and changed is signalled both when a request is recorded and when held replies are
// released.
struct LoopbackServer::Impl {
    std::string host;
    int port = 0;
    httplib::Server server;
    std::thread thread;
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::map<std::string, Handler> handlers;
    std::vector<Request> requests;
    bool released = false;

    // Runs on a server thread for every method and path: copies the request with header names
    // lower-cased, records it and looks its handler up by exact path under the lock, then calls
    // the handler outside the lock so a slow handler never blocks on() or requests(). A path with
    // no handler gets a 404 HTML page.
    void serve(const httplib::Request& in, httplib::Response& out)
    {
        Request r;
        r.method = in.method;
        r.path = in.path;
        r.body = in.body;
        for (const auto& [k, v] : in.headers) {
            std::string key;
            for (char c : k)
                key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            r.headers[key] = v;
        }
        for (const auto& [name, f] : in.files)
            r.parts.push_back(Request::Part { f.name, f.filename, f.content_type, f.content });
        Handler handler;
        {
            std::lock_guard g(lock);
            requests.push_back(r);
            if (auto it = handlers.find(r.path); it != handlers.end())
                handler = it->second;
        }
        // Wakes waitForRequests callers; held replies wait on the same condition variable and
        // simply re-check released.
        changed.notify_all();
        Reply reply;
        if (handler)
            reply = handler(r);
        else
            reply = Reply { 404, "text/html", "<html>not found</html>", false };
        // Blocks this server thread until releaseHeld sets released; released is never reset, so
        // after one release every later held reply answers at once.
        if (reply.hold) {
            std::unique_lock g(lock);
            changed.wait(g, [this] { return released; });
        }
        out.status = reply.status;
        out.set_content(reply.body, reply.contentType.c_str());
    }
};

LoopbackServer::LoopbackServer(std::string host) : _impl(std::make_unique<Impl>())
{
    _impl->host = std::move(host);
    // Every method is routed to the same serve for any path; the choice of handler happens inside
    // serve.
    auto serve = [impl = _impl.get()](const httplib::Request& in, httplib::Response& out) { impl->serve(in, out); };
    _impl->server.Get(".*", serve);
    _impl->server.Post(".*", serve);
    _impl->server.Put(".*", serve);
    _impl->server.Delete(".*", serve);
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    _impl->server.set_keep_alive_max_count(1);
    // Picks a free port on host; a failure gives a non-positive value, and the wait loop below is
    // then skipped.
    _impl->port = _impl->server.bind_to_any_port(_impl->host);
    _impl->thread = std::thread([impl = _impl.get()] { impl->server.listen_after_bind(); });
    // stop() before the loop runs would be lost and the thread never end.
    while (_impl->port > 0 && !_impl->server.is_running())
        std::this_thread::yield();
}

LoopbackServer::~LoopbackServer()
{
    // Releases held replies first so server threads blocked in serve can return before stop and
    // join.
    releaseHeld();
    _impl->server.stop();
    if (_impl->thread.joinable())
        _impl->thread.join();
}

void LoopbackServer::on(const std::string& path, Handler handler)
{
    std::lock_guard g(_impl->lock);
    _impl->handlers[path] = std::move(handler);
}

std::string LoopbackServer::url(const std::string& path) const
{
    return "http://" + _impl->host + ":" + std::to_string(_impl->port) + path;
}

int LoopbackServer::port() const { return _impl->port; }

const std::string& LoopbackServer::host() const { return _impl->host; }

std::vector<LoopbackServer::Request> LoopbackServer::requests() const
{
    std::lock_guard g(_impl->lock);
    return _impl->requests;
}

// The predicate is checked before waiting, so it returns true at once when count requests are
// already recorded, e.g. count 2 with 2 recorded.
bool LoopbackServer::waitForRequests(std::size_t count, double seconds) const
{
    std::unique_lock g(_impl->lock);
    return _impl->changed.wait_for(g, std::chrono::duration<double>(seconds),
                                   [&] { return _impl->requests.size() >= count; });
}

void LoopbackServer::releaseHeld()
{
    {
        std::lock_guard g(_impl->lock);
        _impl->released = true;
    }
    _impl->changed.notify_all();
}

int LoopbackServer::unusedPort(const std::string& host)
{
    // Bind to a free port and close it again: nothing listens there afterwards.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    // Port 0 lets the kernel choose a free port; getsockname then reads the chosen one, converted
    // from network byte order.
    addr.sin_port = 0;
    ::inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

} // namespace zqtest
