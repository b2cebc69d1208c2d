#include "http_winhttp.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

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

bool isLoopback(std::wstring host) {
    for (auto& c : host) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return host == L"127.0.0.1" || host == L"localhost" || host == L"[::1]" || host == L"::1";
}

struct Address {
    bool secure = false;
    bool loopback = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;  // path and query
};

// Only https is fetched, and plain http to this machine (the tests' local servers).
std::optional<Address> crack(const std::wstring& url) {
    URL_COMPONENTS uc{};
    uc.dwStructSize = sizeof uc;
    uc.dwSchemeLength = static_cast<DWORD>(-1);
    uc.dwHostNameLength = static_cast<DWORD>(-1);
    uc.dwUrlPathLength = static_cast<DWORD>(-1);
    uc.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &uc)) return std::nullopt;
    if (!uc.lpszHostName || uc.dwHostNameLength == 0) return std::nullopt;
    Address a;
    a.secure = uc.nScheme == INTERNET_SCHEME_HTTPS;
    a.host.assign(uc.lpszHostName, uc.dwHostNameLength);
    a.loopback = isLoopback(a.host);
    if (!a.secure && !(uc.nScheme == INTERNET_SCHEME_HTTP && a.loopback)) return std::nullopt;
    a.port = uc.nPort;
    if (uc.lpszUrlPath) a.path.assign(uc.lpszUrlPath, uc.dwUrlPathLength);
    if (uc.lpszExtraInfo) a.path.append(uc.lpszExtraInfo, uc.dwExtraInfoLength);
    if (a.path.empty()) a.path = L"/";
    return a;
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

}  // namespace

HttpResult httpGet(const std::string& url) {
    Budget budget;
    auto wurl = wide(url);
    std::optional<Address> address;
    if (wurl) address = crack(*wurl);
    if (!address) return {"", "invalid address (only https, or http to this machine): " + url};

    Handle session = openSession(*wide(kHttpUserAgent), address->loopback);
    if (!session) return {"", failure(budget)};
    // Redirects are followed, but never from https down to http (WinHTTP's default; set here
    // so that no system's default can differ). Such a redirect fails with error 12156.
    if (!setDword(session.get(), WINHTTP_OPTION_REDIRECT_POLICY,
                  WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP))
        return {"", failure(budget)};

    Handle connection(WinHttpConnect(session.get(), address->host.c_str(), address->port, 0));
    if (!connection) return {"", failure(budget)};
    Handle request(WinHttpOpenRequest(connection.get(), L"GET", address->path.c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      address->secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request) return {"", failure(budget)};
    // A cookie set by a redirecting server would add a third header to the next request.
    setDword(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES);

    int ms = budget.remainingMs();
    if (ms == 0) return {"", kTimedOut};
    if (!limitPhase(request.get(), ms)) return {"", failure(budget)};
    if (!WinHttpSendRequest(request.get(), L"Cache-Control: no-cache", static_cast<DWORD>(-1),
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        return {"", failure(budget)};
    ms = budget.remainingMs();
    if (ms == 0) return {"", kTimedOut};
    if (!limitPhase(request.get(), ms)) return {"", failure(budget)};
    if (!WinHttpReceiveResponse(request.get(), nullptr)) return {"", failure(budget)};

    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return {"", failure(budget)};
    if (status != 200) return {"", "HTTP " + std::to_string(status)};

    HttpResult result;
    while (result.body.size() < kHttpBodyLimit) {
        ms = budget.remainingMs();
        if (ms == 0) {
            result.error = kTimedOut;
            return result;
        }
        DWORD available = 0;
        if (!limitPhase(request.get(), ms) ||
            !WinHttpQueryDataAvailable(request.get(), &available)) {
            result.error = failure(budget);
            return result;
        }
        if (available == 0) break;  // the end of the body
        std::size_t old = result.body.size();
        std::size_t want =
            std::min<std::size_t>({available, std::size_t{1} << 16, kHttpBodyLimit - old});
        result.body.resize(old + want);
        DWORD got = 0;
        if (!WinHttpReadData(request.get(), &result.body[old], static_cast<DWORD>(want), &got)) {
            result.body.resize(old);
            result.error = failure(budget);
            return result;
        }
        result.body.resize(old + got);
        if (got == 0) break;
    }
    // Wine ends the body quietly when the server resets the connection part-way; a short body
    // must not pass for the whole one.
    auto announced = announcedLength(request.get());
    if (announced && result.body.size() < kHttpBodyLimit && result.body.size() < *announced)
        result.error = "the connection ended after " + std::to_string(result.body.size()) + " of " +
                       std::to_string(*announced) + " bytes of the body";
    return result;
}

}  // namespace kalvora
