#include "win/http_winhttp.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "core/url.h"

namespace kalvora {
namespace {

// Every handle is closed when its scope ends, on every path; a handle declared later (the
// request) closes before an earlier one (the session).
struct CloseInternet {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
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

// Longer addresses and Locations are not handed to WinHTTP.
constexpr std::size_t kMaxAddressLength = 65536;

// At most this much of the body is asked for in one read.
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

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
    if (text.empty() || text.size() > kMaxAddressLength || text.find('\0') != std::string::npos)
        return std::nullopt;
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                     static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        &out[0], length);
    return out;
}

std::string narrow(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], length,
                        nullptr, nullptr);
    return out;
}

// An address that passes the fetch rule (readHttpAddress), in the form WinHTTP takes.
struct Address {
    std::string text;  // the whole address: what a relative Location is read against
    bool secure = false;
    bool loopback = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring target;  // path and query
};

std::optional<Address> fetchable(const std::string& text) {
    if (text.size() > kMaxAddressLength) return std::nullopt;
    std::optional<HttpAddress> read = readHttpAddress(text);
    if (!read) return std::nullopt;
    std::optional<std::wstring> host = wide(read->host);
    std::optional<std::wstring> target = wide(read->target);
    if (!host || !target) return std::nullopt;
    return Address{text, read->secure, read->loopback, *host, read->port, *target};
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
    if (HINTERNET session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                        WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0))
        return Handle(session);
    IeProxyConfig ie;
    if (WinHttpGetIEProxyConfigForCurrentUser(&ie.cfg) && ie.cfg.lpszProxy) {
        if (HINTERNET session = WinHttpOpen(
                agent.c_str(), WINHTTP_ACCESS_TYPE_NAMED_PROXY, ie.cfg.lpszProxy,
                ie.cfg.lpszProxyBypass ? ie.cfg.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS, 0))
            return Handle(session);
    }
    return Handle(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                              WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
}

bool setDword(HINTERNET handle, DWORD option, DWORD value) {
    return WinHttpSetOption(handle, option, &value, sizeof value) != FALSE;
}

// Gives the next phase what remains of the budget: name resolution, connecting, sending, each
// read, and the wait for the headers, which Wine leaves unbounded unless it is set explicitly.
bool limitPhase(HINTERNET request, int milliseconds) {
    return WinHttpSetTimeouts(request, milliseconds, milliseconds, milliseconds, milliseconds) &&
           setDword(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT,
                    static_cast<DWORD>(milliseconds));
}

// The length the server announced, when it announced one.
std::optional<unsigned long long> announcedLength(HINTERNET request) {
    wchar_t text[32];
    DWORD size = sizeof text;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                             text, &size, WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    unsigned long long length = 0;
    std::size_t digits = 0;
    for (const wchar_t* digit = text; *digit; ++digit, ++digits) {
        if (*digit < L'0' || *digit > L'9' || digits >= 19) return std::nullopt;
        length = length * 10 + static_cast<unsigned>(*digit - L'0');
    }
    if (digits == 0) return std::nullopt;
    return length;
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

// Where a redirect leads: the next address, or the error that refuses it. A Location is followed
// only when it is written as an address should be (printable ASCII without spaces, of a sane
// length); the address it names must pass the same rule as the first request and never leads
// from https down to plain http.
struct Redirect {
    std::optional<Address> next;
    std::string error;
};

Redirect redirectTo(const Address& current, const std::wstring& location) {
    std::string reference = location.size() <= kMaxAddressLength ? narrow(location) : "";
    if (reference.empty() || !isAddressText(reference))
        return {std::nullopt, "redirect refused (not a valid address)"};
    std::string nextText = resolveReference(current.text, reference);
    std::optional<Address> next = fetchable(nextText);
    if (!next)
        return {std::nullopt,
                "redirect refused (only https, or http to this machine): " + nextText};
    if (current.secure && !next->secure)
        return {std::nullopt, "redirect refused (from https to plain http): " + nextText};
    return {next, {}};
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

// Opens one hop's connection and GET request to address, in place of the previous hop's (whose
// answer is left unread). Returns the error, or an empty text.
std::string openHop(Sessions& sessions, const Address& address, const Budget& budget, Hop& hop) {
    HINTERNET session = sessions.forHost(address.loopback);
    if (!session) return failure(budget);
    hop.close();
    hop.connection.reset(WinHttpConnect(session, address.host.c_str(), address.port, 0));
    if (!hop.connection) return failure(budget);
    hop.request.reset(WinHttpOpenRequest(hop.connection.get(), L"GET", address.target.c_str(),
                                         nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                         address.secure ? WINHTTP_FLAG_SECURE : 0));
    if (!hop.request) return failure(budget);
    // A cookie set by a redirecting server would add a third header to the next request.
    setDword(hop.request.get(), WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES);
    return {};
}

// Sends one hop's GET and waits for the answer's headers, each phase with what remains of the
// budget. Returns the error, or an empty text once the headers are in.
std::string sendAndReceive(HINTERNET request, const Budget& budget) {
    int remainingMs = budget.remainingMs();
    if (remainingMs == 0) return kTimedOut;
    if (!limitPhase(request, remainingMs)) return failure(budget);
    if (!WinHttpSendRequest(request, L"Cache-Control: no-cache", static_cast<DWORD>(-1),
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        return failure(budget);
    remainingMs = budget.remainingMs();
    if (remainingMs == 0) return kTimedOut;
    if (!limitPhase(request, remainingMs)) return failure(budget);
    if (!WinHttpReceiveResponse(request, nullptr)) return failure(budget);
    return {};
}

// The status code of the answer whose headers are in, or none (the last error says why).
std::optional<DWORD> statusCode(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    return status;
}

// The answer a chain of hops ends with: its status, or the error that ended the chain.
struct Answer {
    DWORD status = 0;
    std::string error;
};

// Asks address and follows its redirects, at most kHttpRedirectLimit of them; hop then holds the
// request of the answer. A redirect without a Location has nowhere to lead: its status is the
// answer.
Answer requestFollowingRedirects(Address address, Sessions& sessions, const Budget& budget,
                                 Hop& hop) {
    for (int redirects = 0;; ++redirects) {
        std::string error = openHop(sessions, address, budget, hop);
        if (error.empty()) error = sendAndReceive(hop.request.get(), budget);
        if (!error.empty()) return {0, error};
        std::optional<DWORD> status = statusCode(hop.request.get());
        if (!status) return {0, failure(budget)};
        if (!isRedirect(*status)) return {*status, {}};
        std::optional<std::wstring> target = location(hop.request.get());
        if (!target) return {*status, {}};
        if (redirects == kHttpRedirectLimit)
            return {0, "too many redirects (more than " + std::to_string(kHttpRedirectLimit) + ")"};
        Redirect redirect = redirectTo(address, *target);
        if (!redirect.next) return {0, redirect.error};
        address = std::move(*redirect.next);
    }
}

// Wine ends the body quietly when the server resets the connection part-way; a short body must
// not pass for the whole one. Returns that error, or an empty text.
std::string shortBodyError(HINTERNET request, std::size_t received) {
    std::optional<unsigned long long> announced = announcedLength(request);
    if (announced && received < kHttpBodyLimit && received < *announced)
        return "the connection ended after " + std::to_string(received) + " of " +
               std::to_string(*announced) + " bytes of the body";
    return {};
}

// Reads the body of a 200 answer, at most kHttpBodyLimit bytes, each read with what remains of
// the budget. On a failure the bytes that had arrived are kept, with the error.
HttpResult readBody(HINTERNET request, const Budget& budget) {
    HttpResult result;
    while (result.body.size() < kHttpBodyLimit) {
        int remainingMs = budget.remainingMs();
        if (remainingMs == 0) {
            result.error = kTimedOut;
            return result;
        }
        DWORD available = 0;
        if (!limitPhase(request, remainingMs) || !WinHttpQueryDataAvailable(request, &available)) {
            result.error = failure(budget);
            return result;
        }
        if (available == 0) break;  // the end of the body
        std::size_t kept = result.body.size();
        std::size_t wanted = std::min<std::size_t>({available, kReadChunk, kHttpBodyLimit - kept});
        result.body.resize(kept + wanted);
        DWORD received = 0;
        if (!WinHttpReadData(request, &result.body[kept], static_cast<DWORD>(wanted), &received)) {
            result.body.resize(kept);
            result.error = failure(budget);
            return result;
        }
        result.body.resize(kept + received);
        if (received == 0) break;
    }
    result.error = shortBodyError(request, result.body.size());
    return result;
}

}  // namespace

HttpResult httpGet(const std::string& url) {
    Budget budget;
    std::optional<Address> address = fetchable(url);
    if (!address) return {"", "invalid address (only https, or http to this machine): " + url};
    Sessions sessions;
    Hop hop;  // declared after the sessions, so that it is closed before them
    Answer answer = requestFollowingRedirects(std::move(*address), sessions, budget, hop);
    if (!answer.error.empty()) return {"", answer.error};
    if (answer.status != 200) return {"", "HTTP " + std::to_string(answer.status)};
    return readBody(hop.request.get(), budget);
}

}  // namespace kalvora
