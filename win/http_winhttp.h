// The program's HTTPS client: one blocking GET on WinHTTP with the feeds' limits (12 seconds for
// the whole exchange, a body of at most 4194304 bytes). It knows nothing of the feeds' contents;
// parsing and the choice between the feeds belong to the core.
#pragma once

#include <string>

#include "core/http.h"

namespace kalvora {

// The whole exchange, from resolving the host to the last byte of the body.
constexpr unsigned kHttpLimitMs = 12000;
// A longer body is cut at this length without error.
constexpr std::size_t kHttpBodyLimit = 4194304;
// Redirects followed within one exchange; the next one is an error.
constexpr int kHttpRedirectLimit = 5;
// Sent as "User-Agent" with every request, together with "Cache-Control: no-cache".
constexpr const char* kHttpUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Kalvora/1.0";

// GETs url (UTF-8) with exactly the headers above and the system proxy. The body is returned for
// status 200 only; any other status gives the error "HTTP %d". Transport failures (no
// connection, time-out, a certificate that does not verify) give an English error text with the
// WinHTTP error code, together with whatever part of the body had arrived. Only an address that
// readHttpAddress (url.h) accepts is fetched: https, or plain http to a loopback host
// (127.0.0.1, localhost, [::1]), which never goes through a proxy; its fragment is not sent.
// Redirects (301, 302, 303, 307, 308) are followed, at most kHttpRedirectLimit of them, within
// the same 12 seconds, each to an address that passes the same rule and never from https down
// to http; a relative Location is read against the address that sent it (resolveReference). A
// redirect that is refused, or one too many, is an English error text. Blocking and thread-safe:
// each call has its own sessions.
HttpResult httpGet(const std::string& url);

}  // namespace kalvora
