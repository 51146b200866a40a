#pragma once
#include <string>

// An error as the app passes it to failure callbacks: for server failures the domain is the
// text to show and the code the server status; transport errors carry the platform's domain
// ("NSURLErrorDomain"), its code and its localized Chinese text.
struct Error {
    std::string domain;
    long code = 0;
    std::string localizedDescription;

    // The text a screen shows: the localized description when there is one, else the domain.
    const std::string& message() const { return localizedDescription.empty() ? domain : localizedDescription; }
};
