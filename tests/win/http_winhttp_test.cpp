// httpGet against the project's local feed servers (tests/feedserver/with_feed_server.py), run
// under Wine. The servers' addresses come from KALVORA_FEED_* variables; the slow cases
// (HttpGetLimit) run as CTest tests of their own, in parallel with the rest.

// winsock2.h must come before windows.h, and wincrypt.h after it.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <wincrypt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "win/http_winhttp.h"

namespace kalvora {
namespace {

std::string server(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) {
        ADD_FAILURE() << variable
                      << " is not set: run through tests/feedserver/with_feed_server.py";
        return "http://127.0.0.1:9";
    }
    return value;
}
std::string plain() {
    return server("KALVORA_FEED_HTTP");
}

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(KALVORA_FIXTURE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares bodies without printing kilobytes of feed when they differ.
::testing::AssertionResult sameBytes(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    return ::testing::AssertionFailure() << got.size() << " bytes instead of " << want.size()
                                         << ", first difference at byte " << i;
}

// Percent-encodes text for a query value (the feed server decodes it once).
std::string encoded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || (c != 0 && std::strchr("-._~:/", c))) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

nlohmann::json control(const std::string& base, const std::string& what) {
    HttpResult r = httpGet(base + "/_ctl/" + what);
    EXPECT_EQ(r.error, "") << what;
    return nlohmann::json::parse(r.body, nullptr, false);
}
int requestsFor(const std::string& base, const std::string& path) {
    return control(base, "count?path=" + path)["count"].get<int>();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A loopback port with nothing listening on it.
int closedPort() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 9;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof a;
    int port = 9;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    closesocket(s);
    WSACleanup();
    return port;
}

const char* const kFixtures[] = {"truncgil_v4_sample.json", "truncgil_v4_strings_dot.json",
                                 "truncgil_html_error.html", "tcmb_today_sample.xml"};

TEST(HttpGet, ServesEachFixtureByteExact) {
    for (const char* name : kFixtures) {
        HttpResult r = httpGet(plain() + "/" + name);
        EXPECT_EQ(r.error, "") << name;
        EXPECT_TRUE(sameBytes(r.body, fixture(name))) << name;
    }
}

TEST(HttpGet, CallsOnSeveralThreadsAreIndependent) {
    std::vector<HttpResult> results(std::size(kFixtures));
    std::vector<std::thread> threads;
    std::string base = plain();
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = httpGet(base + "/" + kFixtures[i]); });
    for (auto& t : threads)
        t.join();
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].error, "") << kFixtures[i];
        EXPECT_TRUE(sameBytes(results[i].body, fixture(kFixtures[i]))) << kFixtures[i];
    }
}

// The same two headers on every request, the first and each hop of a redirect chain; the
// chain's redirects set cookies, which must not come back.
TEST(HttpGet, SendsOneGetWithExactlyTheFeedHeaders) {
    struct Case {
        const char* query;
        int requests;
    };
    const Case cases[] = {{"", 1}, {"?mode=chain:2", 3}};
    std::string base = plain();
    for (const Case& c : cases) {
        control(base, "clear");
        HttpResult r = httpGet(base + "/truncgil_v4_sample.json" + c.query);
        ASSERT_EQ(r.error, "") << c.query;
        EXPECT_EQ(requestsFor(base, "/truncgil_v4_sample.json"), c.requests) << c.query;

        nlohmann::json last = control(base, "last?path=/truncgil_v4_sample.json");
        EXPECT_EQ(last["method"], "GET");
        std::multimap<std::string, std::string> headers;
        for (const auto& h : last["headers"]) {
            std::string name = h[0].get<std::string>();
            for (auto& ch : name)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            headers.emplace(name, h[1].get<std::string>());
        }
        ASSERT_EQ(headers.count("user-agent"), 1u) << c.query;
        EXPECT_EQ(headers.find("user-agent")->second, kHttpUserAgent);
        ASSERT_EQ(headers.count("cache-control"), 1u) << c.query;
        EXPECT_EQ(headers.find("cache-control")->second, "no-cache");
        // Besides the two, only what HTTP/1.1 itself needs.
        for (const auto& [name, value] : headers) {
            EXPECT_TRUE(name == "user-agent" || name == "cache-control" || name == "host" ||
                        name == "connection")
                << c.query << " " << name << ": " << value;
        }
    }
}

TEST(HttpGet, OtherStatusesAreErrorsWithoutABody) {
    std::string base = plain();
    for (int code : {503, 404, 500, 204}) {
        std::string path = "/status" + std::to_string(code);
        HttpResult r = httpGet(base + path + "?mode=status:" + std::to_string(code));
        EXPECT_EQ(r.error, "HTTP " + std::to_string(code));
        EXPECT_EQ(r.body, "") << code;
        EXPECT_EQ(requestsFor(base, path), 1) << "no retry after " << code;
    }
}

TEST(HttpGet, BodyIsCutAtTheLimitWithoutError) {
    struct Case {
        std::size_t served, kept;
    };
    const Case cases[] = {
        {kHttpBodyLimit - 1, kHttpBodyLimit - 1},
        {kHttpBodyLimit, kHttpBodyLimit},
        {kHttpBodyLimit + 1, kHttpBodyLimit},
        {kHttpBodyLimit + 3000000, kHttpBodyLimit},
    };
    for (const Case& c : cases) {
        HttpResult r = httpGet(plain() + "/big?mode=big:" + std::to_string(c.served));
        EXPECT_EQ(r.error, "") << c.served;
        ASSERT_EQ(r.body.size(), c.kept) << c.served;
        // The server's filler: byte i is i % 251, so a lost or repeated chunk shows.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < r.body.size(); ++i)
            wrong += static_cast<unsigned char>(r.body[i]) != i % 251;
        EXPECT_EQ(wrong, 0u) << c.served;
    }
}

TEST(HttpGet, ResetConnectionIsAnError) {
    HttpResult before = httpGet(plain() + "/truncgil_v4_sample.json?mode=reset");
    EXPECT_NE(before.error, "");
    EXPECT_EQ(before.body, "");

    // Reset half-way through the body: an error, and only bytes that really arrived.
    HttpResult during = httpGet(plain() + "/truncgil_v4_sample.json?mode=reset-body");
    EXPECT_NE(during.error, "");
    std::string whole = fixture("truncgil_v4_sample.json");
    EXPECT_LT(during.body.size(), whole.size());
    EXPECT_TRUE(sameBytes(during.body, whole.substr(0, during.body.size())));
}

TEST(HttpGet, NothingListeningIsAnError) {
    HttpResult r = httpGet("http://127.0.0.1:" + std::to_string(closedPort()) + "/v4/today.json");
    EXPECT_NE(r.error, "");
    EXPECT_EQ(r.body, "");
}

TEST(HttpGet, FetchesOnlyHttpsOrPlainHttpToThisMachine) {
    std::string base = plain();
    std::string port = base.substr(base.rfind(':') + 1);
    control(base, "clear");
    // Each of these would reach the local server if the client tried it; the rule itself
    // (readHttpAddress) has its table in the native tests.
    const std::string refused[] = {
        "http://127.1:" + port + "/x",
        "ftp://127.0.0.1:" + port + "/x",
        "",
        "http://127.0.0.1:" + port + std::string("/x\0y", 4),
        "http://127.0.0.1:" + port + "/\xff",
    };
    for (const auto& url : refused) {
        HttpResult r = httpGet(url);
        EXPECT_NE(r.error, "") << url;
        EXPECT_EQ(r.body, "") << url;
    }
    EXPECT_EQ(control(base, "count")["count"], 0);

    HttpResult local = httpGet("http://localhost:" + port + "/truncgil_v4_strings_dot.json");
    EXPECT_EQ(local.error, "");
    EXPECT_TRUE(sameBytes(local.body, fixture("truncgil_v4_strings_dot.json")));
}

// This machine by its IPv6 address, written "[::1]" as an address must: reached directly, with
// the brackets in the Host header and without the fragment. The server is a one-answer listener
// of the test's own, as the feed servers listen on 127.0.0.1 only.
TEST(HttpGet, ReachesThisMachineByItsIpv6Address) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    SOCKET listener = socket(AF_INET6, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    int length = sizeof address;
    if (listener == INVALID_SOCKET ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener != INVALID_SOCKET) closesocket(listener);
        WSACleanup();
        GTEST_SKIP() << "this machine has no IPv6 loopback";
    }
    std::string port = std::to_string(ntohs(address.sin6_port));

    // Every wait of the server is bounded by more than the client's whole budget.
    std::string request;
    std::thread server([&] {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener, &ready);
        timeval wait{kHttpLimitMs / 1000 + 3, 0};
        if (select(0, &ready, nullptr, nullptr, &wait) != 1) return;
        SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) return;
        DWORD receiveMs = kHttpLimitMs + 3000;
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&receiveMs),
                   sizeof receiveMs);
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            int received = recv(client, buffer, sizeof buffer, 0);
            if (received <= 0) break;
            request.append(buffer, static_cast<std::size_t>(received));
        }
        const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        send(client, answer, sizeof answer - 1, 0);
        shutdown(client, SD_SEND);
        closesocket(client);
    });
    HttpResult r = httpGet("http://[::1]:" + port + "/x?y=1#part");
    server.join();
    closesocket(listener);
    WSACleanup();

    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, "ok");
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET /x?y=1 HTTP/1.1");
    EXPECT_NE(request.find("\r\nHost: [::1]:" + port + "\r\n"), std::string::npos) << request;
}

// The client follows redirects itself: the five redirect statuses lead on, the other 3xx answers
// are errors of their own, and WinHTTP follows nothing by itself.
TEST(HttpRedirect, FollowsTheFiveRedirectStatusesOnly) {
    std::string base = plain();
    for (int code : {301, 302, 303, 307, 308}) {
        HttpResult r = httpGet(base + "/moved?mode=redirect:" + std::to_string(code) +
                               ":/tcmb_today_sample.xml");
        EXPECT_EQ(r.error, "") << code;
        EXPECT_TRUE(sameBytes(r.body, fixture("tcmb_today_sample.xml"))) << code;
    }
    for (int code : {300, 304, 305, 306}) {
        control(base, "clear");
        HttpResult r = httpGet(base + "/moved?mode=redirect:" + std::to_string(code) +
                               ":/tcmb_today_sample.xml");
        EXPECT_EQ(r.error, "HTTP " + std::to_string(code));
        EXPECT_EQ(r.body, "") << code;
        EXPECT_EQ(requestsFor(base, "/tcmb_today_sample.xml"), 0) << code;
    }
}

TEST(HttpRedirect, ReadsARelativeLocationAgainstTheAddressThatSentIt) {
    struct Case {
        const char* from;      // the redirecting path (its query names the Location)
        const char* location;  // as the server sends it
        const char* landsOn;   // the path and query the next request asks for
    };
    // Resolution itself (resolveReference) has its table in the native tests; these show that
    // the Location is read against the hop that sent it and that no fragment is sent.
    const Case cases[] = {
        {"/a/b/moved", "../../tcmb_today_sample.xml", "/tcmb_today_sample.xml"},
        {"/a/moved", "c?x=1#part", "/a/c?x=1"},
        {"/tcmb_today_sample.xml", "?mode=file", "/tcmb_today_sample.xml?mode=file"},
    };
    std::string base = plain();
    for (const Case& c : cases) {
        control(base, "clear");
        httpGet(base + c.from + "?mode=redirect:" + encoded(c.location));
        EXPECT_EQ(control(base, "last").value("path", ""), c.landsOn)
            << c.from << " + " << c.location;
    }
    // A reference with its own host and port, and one with its own scheme too.
    std::string authority = base.substr(base.find("//"));
    for (const std::string& location : {authority + "/tcmb_today_sample.xml",
                                        "http:" + authority + "/x/../tcmb_today_sample.xml"}) {
        HttpResult r = httpGet(base + "/a/moved?mode=redirect:" + encoded(location));
        EXPECT_EQ(r.error, "") << location;
        EXPECT_TRUE(sameBytes(r.body, fixture("tcmb_today_sample.xml"))) << location;
    }
}

// Every hop passes the rules of the first request; a refused one is never asked for.
TEST(HttpRedirect, RefusesALocationThatTheFirstRequestCouldNotHave) {
    std::string base = plain();
    std::string port = base.substr(base.rfind(':') + 1);
    const std::string refused[] = {
        "http://127.1:" + port + "/x",
        "ftp://127.0.0.1:" + port + "/x",
        "/x y",
        "/x\x01",
    };
    for (const auto& location : refused) {
        control(base, "clear");
        HttpResult r = httpGet(base + "/moved?mode=redirect:" + encoded(location));
        EXPECT_EQ(r.error.rfind("redirect refused", 0), 0u) << location << ": " << r.error;
        EXPECT_EQ(r.body, "") << location;
        EXPECT_EQ(control(base, "count")["count"], 1) << location;
    }
}

// At most five redirects within one exchange: the sixth is an error, and not asked for.
TEST(HttpRedirect, FollowsAtMostFiveRedirects) {
    std::string base = plain();
    for (int hops : {3, 5, 6}) {
        control(base, "clear");
        HttpResult r = httpGet(base + "/tcmb_today_sample.xml?mode=chain:" + std::to_string(hops));
        if (hops <= kHttpRedirectLimit) {
            EXPECT_EQ(r.error, "") << hops;
            EXPECT_TRUE(sameBytes(r.body, fixture("tcmb_today_sample.xml"))) << hops;
        } else {
            EXPECT_EQ(r.error, "too many redirects (more than 5)");
            EXPECT_EQ(r.body, "");
        }
        EXPECT_EQ(requestsFor(base, "/tcmb_today_sample.xml"),
                  std::min(hops, kHttpRedirectLimit) + 1)
            << hops;
    }
}

// Trusts the run's temporary certificate authority (KALVORA_TEST_CA_DER) in the current user's
// root store for the whole run, and removes it again at the end.
class TestCaEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        const char* text = std::getenv("KALVORA_TEST_CA_DER");
        if (!text) return;
        DWORD size = 0;
        if (!CryptStringToBinaryA(text, 0, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr))
            return;
        std::vector<BYTE> der(size);
        if (!CryptStringToBinaryA(text, 0, CRYPT_STRING_BASE64, der.data(), &size, nullptr,
                                  nullptr))
            return;
        store_ =
            CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
        // Committed at once: the chain engine reads the store afresh, not through this handle.
        if (store_ && CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING, der.data(), size,
                                                       CERT_STORE_ADD_REPLACE_EXISTING, &cert_))
            CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr);
    }
    void TearDown() override {
        if (cert_) CertDeleteCertificateFromStore(cert_);  // frees the context too
        cert_ = nullptr;
        if (store_) {
            CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr);
            CertCloseStore(store_, 0);
        }
        store_ = nullptr;
    }
    static bool trusted() { return instance_ && instance_->cert_; }
    static TestCaEnvironment* instance_;

  private:
    HCERTSTORE store_ = nullptr;
    PCCERT_CONTEXT cert_ = nullptr;
};
TestCaEnvironment* TestCaEnvironment::instance_ =
    static_cast<TestCaEnvironment*>(::testing::AddGlobalTestEnvironment(new TestCaEnvironment));

TEST(HttpsGet, AcceptsACertificateFromATrustedAuthority) {
    ASSERT_TRUE(TestCaEnvironment::trusted());
    HttpResult r = httpGet(server("KALVORA_FEED_HTTPS_TEST_CA") + "/truncgil_v4_sample.json");
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(sameBytes(r.body, fixture("truncgil_v4_sample.json")));
}

TEST(HttpsGet, RefusesASelfSignedCertificate) {
    std::string base = server("KALVORA_FEED_HTTPS_SELF_SIGNED");
    HttpResult r = httpGet(base + "/truncgil_v4_sample.json");
    EXPECT_NE(r.error, "");
    EXPECT_EQ(r.body, "");
}

TEST(HttpsGet, RefusesARedirectFromHttpsToHttp) {
    ASSERT_TRUE(TestCaEnvironment::trusted());
    std::string secure = server("KALVORA_FEED_HTTPS_TEST_CA");
    std::string base = plain();
    control(base, "clear");

    for (const std::string& from : {secure, base}) {
        HttpResult up = httpGet(from + "/up?mode=redirect:" + secure + "/tcmb_today_sample.xml");
        EXPECT_EQ(up.error, "") << from;
        EXPECT_TRUE(sameBytes(up.body, fixture("tcmb_today_sample.xml"))) << from;
    }

    HttpResult down = httpGet(secure + "/down?mode=redirect:" + base + "/tcmb_today_sample.xml");
    EXPECT_EQ(down.error.rfind("redirect refused (from https to plain http)", 0), 0u) << down.error;
    EXPECT_EQ(down.body, "");
    EXPECT_EQ(requestsFor(base, "/tcmb_today_sample.xml"), 0) << "the plain address was fetched";
}

// The 12-second limit holds for the whole exchange: a server that never answers, one that sends
// its body a byte every half second, one whose body comes fast but never ends (a byte every
// millisecond: no read ever waits long), and redirects that each come 3 s late (in a loop, or
// before a hop that never answers) are all given up by then, not earlier.
void expectEndsByTheLimit(const std::string& url) {
    auto start = std::chrono::steady_clock::now();
    HttpResult r = httpGet(url);
    double seconds = secondsSince(start);
    EXPECT_NE(r.error, "");
    EXPECT_GE(seconds, kHttpLimitMs / 1000.0 - 1.0);
    EXPECT_LE(seconds, kHttpLimitMs / 1000.0 + 0.5);
}

TEST(HttpGetLimit, StallBeforeTheHeaders) {
    expectEndsByTheLimit(plain() + "/stall?mode=stall");
}

TEST(HttpGetLimit, SlowBody) {
    expectEndsByTheLimit(plain() + "/tcmb_today_sample.xml?mode=drip:500");
}

TEST(HttpGetLimit, FastBodyThatNeverEnds) {
    expectEndsByTheLimit(plain() + "/endless?mode=drip:1");
}

TEST(HttpGetLimit, LateRedirectLoop) {
    expectEndsByTheLimit(plain() + "/loop?mode=delay:3000:loop");
}

TEST(HttpGetLimit, LateRedirectsThenAStall) {
    expectEndsByTheLimit(plain() + "/late?mode=delay:3000:chain:2:stall");
}

}  // namespace
}  // namespace kalvora
