#pragma once
// The dev server's backend behind the fake HTTP transport of tests: every path that has no
// scripted handler of its own (FakeTransport::on) is answered by the backend, on the run loop,
// like the real server would. Faults injected into the backend become the transport's faults:
// a 500, a dropped request, a time-out (-1001), a malformed body or a late answer.
#include "backend/Backend.h"
#include "platform/net/FakeTransport.h"
#include <memory>

namespace devserver {

// A backend for tests: the run loop's wall clock, quiet logging (lines go to `log` when given).
std::shared_ptr<Backend> makeTestBackend(std::function<void(const std::string&)> log = {});

// Makes the backend the transport's fallback.
void attach(FakeTransport& transport, std::shared_ptr<Backend> backend);

// The seat-map reply ("/showtime/OnlineSeatsByShowtimeId") of the first showtime on sale in a
// cinema's hall, asked of the backend directly, for tests and benchmarks that draw a real hall;
// null when the hall has none.
Json seatMapOfHall(Backend& backend, int cinemaId, const std::string& hallName);
// The same showtime with the showtime list reply holding it: {"list": the list reply,
// "showtime": its entry there, "seats": its seat map}; null when the hall has none on sale.
Json showtimeOfHall(Backend& backend, int cinemaId, const std::string& hallName);

// The conversions, for tests that call the backend directly.
Request toBackendRequest(const HttpRequest& request);
FakeReply toFakeReply(const Reply& reply, const HttpRequest& request);

} // namespace devserver
