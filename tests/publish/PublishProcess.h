#pragma once
// Shared by the publishing process tests: the built app against the dev server, the server's log
// as it grows (it writes faults and publishes even when quiet) and the articles it holds.
#include "../cinema/AppProcess.h"

#include <QDeadlineTimer>

namespace publishtest {

class PublishProcess : public apptest::AppProcess {
protected:
    // The server's log lines so far.
    const std::string& serverLog()
    {
        server.waitForReadyRead(100);
        log += server.readAllStandardError().toStdString();
        return log;
    }
    bool waitForLog(const std::string& line)
    {
        for (QDeadlineTimer deadline(kScreenMs); serverLog().find(line) == std::string::npos;)
            if (deadline.hasExpired())
                return false;
        return true;
    }

    // The articles of film 1 the server holds under the title.
    int articlesTitled(const std::string& title)
    {
        Json reply = postContent("/content/by_movie", { { "movie_id", "1" } });
        int n = 0;
        for (const auto& item : reply["b"].value("content_list", Json::array()))
            n += item["article"].value("title", "") == title;
        return n;
    }

    std::string log;
};

} // namespace publishtest
