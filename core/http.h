// The shape of one HTTP GET as the rate feeds see it: the getter is passed in, so the feeds run
// on WinHTTP in the program and on canned bodies in tests. It performs no request itself.
#pragma once

#include <functional>
#include <string>

namespace kalvora {

struct HttpResult {
    std::string body;   // the bytes received (status 200 only), at most 4194304
    std::string error;  // empty on success; else the transport's message or "HTTP %d"
};

// One GET of a full address ("https://host/path").
using HttpGet = std::function<HttpResult(const std::string& url)>;

}  // namespace kalvora
