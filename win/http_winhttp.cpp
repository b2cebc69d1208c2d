#include "http_winhttp.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "url.h"

namespace kalvora {
namespace {

// Every handle is closed when its scope ends, on every path; a handle declared later (the
// request) closes before an earlier one (the session).
struct CloseInternet {
    void operator()(HINTERNET h) const { WinHttpCloseHandle(h); }
};
using Handle = std::unique_ptr<void, CloseInternet>;

// The 12-second limit covers the whole exchange. WinHTTP only knows per-phase time-outs, so each
// phase is given what remains, and the body loop checks the deadline between reads.
class Budget {
  public:
    Budget() : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(kHttpLimitMs)) {}
    // Milliseconds left, or 0 once the limit has passed (WinHTTP reads 0 as "no time-out", so a
    // caller must never pass it on).
    int remainingMs() const {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        end_ - std::chrono::steady_clock::now())
                        .count();
        return left > 0 ? static_cast<int>(left) : 0;
    }

  private:
    std::chrono::steady_clock::time_point end_;
};

const char* const kTimedOut = "timed out: the 12-second limit for the exchange has passed";

const char* describe(DWORD code) {
    switch (code) {
        case ERROR_WINHTTP_TIMEOUT:
        case WSAETIMEDOUT:  // what Wine reports for a time-out
            return "timed out";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "host name not found";
        case ERROR_WINHTTP_CANNOT_CONNECT:
        case WSAECONNREFUSED:
            return "could not connect to the server";
        case ERROR_WINHTTP_CONNECTION_ERROR:
        case WSAECONNRESET:  // Wine's code for a reset
        case WSAECONNABORTED:
            return "the connection was reset or closed by the server";
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
            return "invalid response from the server";
        case ERROR_WINHTTP_REDIRECT_FAILED:
            return "redirect refused";
        case ERROR_WINHTTP_INVALID_URL:
        case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
            return "invalid address";
        case ERROR_WINHTTP_SECURE_FAILURE:        // Windows
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:  // Wine
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
        case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
        case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
        case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
            return "the server's certificate was not accepted or the secure channel failed";
        case ERROR_WINHTTP_AUTODETECTION_FAILED:
        case ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT:
        case ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT:
        case ERROR_WINHTTP_SECURE_FAILURE_PROXY:
            return "the proxy could not be used";
        default:
            return "transport failure";
    }
}

std::string transportError(DWORD code) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (WinHTTP error %lu)", describe(code),
                  static_cast<unsigned long>(code));
    return text;
}

// The last error of a failed call, reported as a time-out when the budget ran out meanwhile
// (WinHTTP's own code for that differs between Windows and Wine).
std::string failure(const Budget& budget) {
    DWORD code = GetLastError();
    if (budget.remainingMs() == 0)
        return std::string(kTimedOut) + " (WinHTTP error " + std::to_string(code) + ")";
    return transportError(code);
}

std::optional<std::wstring> wide(const std::string& text) {
    if (text.empty() || text.size() > 65536 || text.find('\0') != std::string::npos)
        return std::nullopt;
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        &out[0], n);
    return out;
}

// An address that passes the fetch rule (readHttpAddress), in the form WinHTTP takes.
struct Address {
    std::string text;  // the whole address: what a relative Location is read against
    bool secure = false;
    bool loopback = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;  // path and query
};

std::optional<Address> fetchable(const std::string& text) {
    if (text.size() > 65536) return std::nullopt;
    std::optional<HttpAddress> read = readHttpAddress(text);
    if (!read) return std::nullopt;
    std::optional<std::wstring> host = wide(read->host);
    std::optional<std::wstring> path = wide(read->target);
    if (!host || !path) return std::nullopt;
    return Address{text, read->secure, read->loopback, *host, read->port, *path};
}

struct IeProxyConfig {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG cfg{};
    ~IeProxyConfig() {
        if (cfg.lpszAutoConfigUrl) GlobalFree(cfg.lpszAutoConfigUrl);
        if (cfg.lpszProxy) GlobalFree(cfg.lpszProxy);
        if (cfg.lpszProxyBypass) GlobalFree(cfg.lpszProxyBypass);
    }
};

// The proxy as Windows users expect it: the system's automatic choice (Windows 8.1 and later,
// Wine 8) covers detection, scripts and the per-user settings; older systems get the proxy named
// in the user's Internet settings, else the machine's WinHTTP setting. This machine itself is
// always reached directly.
Handle openSession(const std::wstring& agent, bool loopback) {
    if (loopback) {
        return Handle(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    }
    if (HINTERNET h = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0))
        return Handle(h);
    IeProxyConfig ie;
    if (WinHttpGetIEProxyConfigForCurrentUser(&ie.cfg) && ie.cfg.lpszProxy) {
        if (HINTERNET h = WinHttpOpen(
                agent.c_str(), WINHTTP_ACCESS_TYPE_NAMED_PROXY, ie.cfg.lpszProxy,
                ie.cfg.lpszProxyBypass ? ie.cfg.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS, 0))
            return Handle(h);
    }
    return Handle(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                              WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
}

bool setDword(HINTERNET h, DWORD option, DWORD value) {
    return WinHttpSetOption(h, option, &value, sizeof value) != FALSE;
}

// Gives the next phase what remains of the budget: name resolution, connecting, sending, each
// read, and the wait for the headers, which Wine leaves unbounded unless it is set explicitly.
bool limitPhase(HINTERNET request, int ms) {
    return WinHttpSetTimeouts(request, ms, ms, ms, ms) &&
           setDword(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, static_cast<DWORD>(ms));
}

// The length the server announced, when it announced one.
std::optional<unsigned long long> announcedLength(HINTERNET request) {
    wchar_t text[32];
    DWORD size = sizeof text;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                             text, &size, WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    unsigned long long n = 0;
    std::size_t digits = 0;
    for (const wchar_t* p = text; *p; ++p, ++digits) {
        if (*p < L'0' || *p > L'9' || digits >= 19) return std::nullopt;
        n = n * 10 + static_cast<unsigned>(*p - L'0');
    }
    if (digits == 0) return std::nullopt;
    return n;
}

// Redirects are followed by httpGet itself, hop by hop, so that each hop gets only what remains
// of the budget and passes the same address rules as the first request. WinHTTP's own following
// happens inside one WinHttpReceiveResponse and gives every hop the whole time-outs set before
// the first, so a loop of late redirects held a fetch for half a minute. For a GET, 301, 302,
// 303, 307 and 308 all mean "fetch that address instead"; 300, 304, 305 and 306 are answers of
// their own ("HTTP %d").
bool isRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The Location header of the answer, when it has a non-empty one.
std::optional<std::wstring> location(HINTERNET request) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                        WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size < sizeof(wchar_t)) return std::nullopt;
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                             &text[0], &size, WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    text.resize(size / sizeof(wchar_t));
    if (text.empty()) return std::nullopt;
    return text;
}

std::string narrow(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                        nullptr);
    return out;
}

// The sessions of one fetch: one for this machine (never through a proxy) and one for the rest,
// each opened when a hop first needs it, since a redirect may lead from one to the other. Neither
// follows redirects by itself.
class Sessions {
  public:
    HINTERNET forHost(bool loopback) {
        Handle& session = loopback ? direct_ : proxied_;
        if (!session) {
            session = openSession(*wide(kHttpUserAgent), loopback);
            if (session && !setDword(session.get(), WINHTTP_OPTION_REDIRECT_POLICY,
                                     WINHTTP_OPTION_REDIRECT_POLICY_NEVER)) {
                DWORD code = GetLastError();
                session.reset();
                SetLastError(code);
            }
        }
        return session.get();
    }

  private:
    Handle direct_;
    Handle proxied_;
};

// One hop's connection and request; the request is closed first.
struct Hop {
    Handle connection;
    Handle request;
    void close() {
        request.reset();
        connection.reset();
    }
};

// Sends one hop's GET and waits for the answer's headers, each phase with what remains of the
// budget. Returns the error, or an empty text once the headers are in.
std::string sendAndReceive(HINTERNET request, const Budget& budget) {
    int ms = budget.remainingMs();
    if (ms == 0) return kTimedOut;
    if (!limitPhase(request, ms)) return failure(budget);
    if (!WinHttpSendRequest(request, L"Cache-Control: no-cache", static_cast<DWORD>(-1),
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        return failure(budget);
    ms = budget.remainingMs();
    if (ms == 0) return kTimedOut;
    if (!limitPhase(request, ms)) return failure(budget);
    if (!WinHttpReceiveResponse(request, nullptr)) return failure(budget);
    return {};
}

}  // namespace

HttpResult httpGet(const std::string& url) {
    Budget budget;
    std::optional<Address> address = fetchable(url);
    if (!address) return {"", "invalid address (only https, or http to this machine): " + url};

    Sessions sessions;
    Hop hop;
    DWORD status = 0;
    for (int redirects = 0;; ++redirects) {
        HINTERNET session = sessions.forHost(address->loopback);
        if (!session) return {"", failure(budget)};
        hop.close();  // the previous hop's answer is left unread
        hop.connection.reset(WinHttpConnect(session, address->host.c_str(), address->port, 0));
        if (!hop.connection) return {"", failure(budget)};
        hop.request.reset(WinHttpOpenRequest(
            hop.connection.get(), L"GET", address->path.c_str(), nullptr, WINHTTP_NO_REFERER,
            WINHTTP_DEFAULT_ACCEPT_TYPES, address->secure ? WINHTTP_FLAG_SECURE : 0));
        if (!hop.request) return {"", failure(budget)};
        // A cookie set by a redirecting server would add a third header to the next request.
        setDword(hop.request.get(), WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES);

        std::string error = sendAndReceive(hop.request.get(), budget);
        if (!error.empty()) return {"", error};
        DWORD size = sizeof status;
        if (!WinHttpQueryHeaders(
                hop.request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
            return {"", failure(budget)};
        if (!isRedirect(status)) break;
        auto target = location(hop.request.get());
        if (!target) break;  // nowhere to go: the status is the answer
        if (redirects == kHttpRedirectLimit)
            return {"",
                    "too many redirects (more than " + std::to_string(kHttpRedirectLimit) + ")"};
        // A Location is followed only when it is written as an address should be: printable
        // ASCII without spaces, of a sane length.
        std::string reference = target->size() <= 65536 ? narrow(*target) : "";
        if (reference.empty() || !isAddressText(reference))
            return {"", "redirect refused (not a valid address)"};
        std::string next = resolveReference(address->text, reference);
        auto nextAddress = fetchable(next);
        if (!nextAddress)
            return {"", "redirect refused (only https, or http to this machine): " + next};
        if (address->secure && !nextAddress->secure)
            return {"", "redirect refused (from https to plain http): " + next};
        address = nextAddress;
    }
    if (status != 200) return {"", "HTTP " + std::to_string(status)};

    HttpResult result;
    while (result.body.size() < kHttpBodyLimit) {
        int ms = budget.remainingMs();
        if (ms == 0) {
            result.error = kTimedOut;
            return result;
        }
        DWORD available = 0;
        if (!limitPhase(hop.request.get(), ms) ||
            !WinHttpQueryDataAvailable(hop.request.get(), &available)) {
            result.error = failure(budget);
            return result;
        }
        if (available == 0) break;  // the end of the body
        std::size_t old = result.body.size();
        std::size_t want =
            std::min<std::size_t>({available, std::size_t{1} << 16, kHttpBodyLimit - old});
        result.body.resize(old + want);
        DWORD got = 0;
        if (!WinHttpReadData(hop.request.get(), &result.body[old], static_cast<DWORD>(want),
                             &got)) {
            result.body.resize(old);
            result.error = failure(budget);
            return result;
        }
        result.body.resize(old + got);
        if (got == 0) break;
    }
    // Wine ends the body quietly when the server resets the connection part-way; a short body
    // must not pass for the whole one.
    auto announced = announcedLength(hop.request.get());
    if (announced && result.body.size() < kHttpBodyLimit && result.body.size() < *announced)
        result.error = "the connection ended after " + std::to_string(result.body.size()) + " of " +
                       std::to_string(*announced) + " bytes of the body";
    return result;
}

}  // namespace kalvora
