// Addresses: splitting, dot segments, reading a reference against its base (RFC 3986's own
// examples among the cases), and the rule for what the rate fetch may ask.
#include "core/url.h"

#include <gtest/gtest.h>

#include <string>

namespace kalvora {
namespace {

TEST(SplitUri, CutsAtTheDelimitersAndJoinsBackToTheSameText) {
    struct Case {
        const char* text;
        const char *scheme, *authority, *path, *query, *fragment;  // nullptr: the part is missing
    };
    const Case cases[] = {
        {"foo://example.com:8042/over/there?name=ferret#nose", "foo", "example.com:8042",
         "/over/there", "name=ferret", "nose"},
        {"urn:example:animal:ferret:nose", "urn", nullptr, "example:animal:ferret:nose", nullptr,
         nullptr},
        {"http://a", "http", "a", "", nullptr, nullptr},
        {"http://a?#", "http", "a", "", "", ""},
        {"http://a#x?y", "http", "a", "", nullptr, "x?y"},
        {"//g/h", nullptr, "g", "/h", nullptr, nullptr},
        {"?a?b#c#d", nullptr, nullptr, "", "a?b", "c#d"},
        {"1a:b", nullptr, nullptr, "1a:b", nullptr, nullptr},  // not written as a scheme
        {"a/b:c", nullptr, nullptr, "a/b:c", nullptr, nullptr},
        {"a+b.c-d:e", "a+b.c-d", nullptr, "e", nullptr, nullptr},
        {":x", nullptr, nullptr, ":x", nullptr, nullptr},
        {"", nullptr, nullptr, "", nullptr, nullptr},
    };
    auto expectPart = [](bool has, const std::string& got, const char* want, const char* text,
                         const char* name) {
        EXPECT_EQ(has, want != nullptr) << text << " " << name;
        if (want) {
            EXPECT_EQ(got, want) << text << " " << name;
        }
    };
    for (const Case& c : cases) {
        UriParts parts = splitUri(c.text);
        expectPart(parts.hasScheme, parts.scheme, c.scheme, c.text, "scheme");
        expectPart(parts.hasAuthority, parts.authority, c.authority, c.text, "authority");
        EXPECT_EQ(parts.path, c.path) << c.text;
        expectPart(parts.hasQuery, parts.query, c.query, c.text, "query");
        expectPart(parts.hasFragment, parts.fragment, c.fragment, c.text, "fragment");
        EXPECT_EQ(joinUri(parts), c.text);
    }
}

TEST(RemoveDotSegments, TakesOutDotsAndNeverClimbsAboveTheRoot) {
    struct Case {
        const char *path, *result;
    };
    const Case cases[] = {
        // The two worked examples of RFC 3986, section 5.2.4.
        {"/a/b/c/./../../g", "/a/g"},
        {"mid/content=5/../6", "mid/6"},
        {"/a/b/.", "/a/b/"},
        {"/a/b/..", "/a/"},
        {"/..", "/"},
        {"/../../a", "/a"},
        {"../a", "a"},
        {".", ""},
        {"..", ""},
        {"/a/.b/..c/...", "/a/.b/..c/..."},
        {"//a/../b", "//b"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(removeDotSegments(c.path), c.result) << c.path;
}

struct Resolution {
    const char *reference, *result;
};

// RFC 3986, section 5.4: every example is read against this base.
constexpr const char* kRfcBase = "http://a/b/c/d;p?q";

TEST(ResolveReference, NormalExamplesOfRfc3986) {
    const Resolution cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
    };
    for (const Resolution& c : cases)
        EXPECT_EQ(resolveReference(kRfcBase, c.reference), c.result) << c.reference;
}

TEST(ResolveReference, AbnormalExamplesOfRfc3986) {
    const Resolution cases[] = {
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g#s/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"http:g", "http:g"},  // the strict reading
    };
    for (const Resolution& c : cases)
        EXPECT_EQ(resolveReference(kRfcBase, c.reference), c.result) << c.reference;
}

// Locations as the feed servers' redirects send them, and the corners of the merge.
TEST(ResolveReference, RedirectLocations) {
    struct Case {
        const char *base, *reference, *result;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/moved", "t.xml", "http://127.0.0.1:8080/t.xml"},
        {"http://127.0.0.1:8080/a/b/moved", "../../t.xml", "http://127.0.0.1:8080/t.xml"},
        {"http://127.0.0.1:8080/a/b/moved", "./../c/./d/..", "http://127.0.0.1:8080/a/c/"},
        {"http://127.0.0.1:8080/a/moved", "../../../t.xml", "http://127.0.0.1:8080/t.xml"},
        {"http://127.0.0.1:8080/a/moved", "/b/../t.xml", "http://127.0.0.1:8080/t.xml"},
        {"http://127.0.0.1:8080/a/moved?mode=x", "c?x=1#part",
         "http://127.0.0.1:8080/a/c?x=1#part"},
        {"http://127.0.0.1:8080/t.xml?mode=x", "?mode=file",
         "http://127.0.0.1:8080/t.xml?mode=file"},
        {"http://127.0.0.1:8080/a?q#f", "", "http://127.0.0.1:8080/a?q"},  // the base's fragment
        {"https://a:1/x/y", "//b:2/../z", "https://b:2/z"},
        {"https://a/x", "HTTPS://B/./y", "HTTPS://B/y"},
        {"http://a", "g", "http://a/g"},  // an empty base path merges as "/"
        {"x:a/b", "c", "x:a/c"},
        {"x:a", "c", "x:c"},
        // A path that comes to begin with "//" stays a path, never a new host.
        {"http://a/b", "http:/..//evil.example/x", "http:/.//evil.example/x"},
        {"http:/b", "..//c", "http:/.//c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveReference(c.base, c.reference), c.result)
            << c.base << " + " << c.reference;
}

TEST(IsAddressText, PrintableAsciiWithoutSpaces) {
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"https://a/b?c=%20#d", true},
        {"/x~!$&'()*+,;=:@[]", true},
        {"", true},
        {"/x y", false},
        {"/x\x01", false},
        {"/x\x7f", false},
        {"/\xc3\xb6", false},
        {std::string("/x\0y", 4), false},
        {"/x\ty", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAddressText(c.text), c.accepted) << c.text;
}

TEST(ReadHttpAddress, HttpsAnywherePlainHttpOnlyToThisMachine) {
    struct Case {
        const char* address;
        bool secure, loopback;
        const char* host;
        int port;
        const char* target;
    };
    const Case cases[] = {
        {"https://finans.truncgil.com/v4/today.json", true, false, "finans.truncgil.com", 443,
         "/v4/today.json"},
        {"HTTPS://Example.COM:8443", true, false, "Example.COM", 8443, "/"},
        {"https://[2001:db8::1]/x", true, false, "[2001:db8::1]", 443, "/x"},
        {"https://127.0.0.1:65535/x", true, true, "127.0.0.1", 65535, "/x"},
        {"http://127.0.0.1:8080/a?b=1#frag", false, true, "127.0.0.1", 8080, "/a?b=1"},
        {"Http://LocalHost/x", false, true, "LocalHost", 80, "/x"},
        {"http://[::1]:9000/feeds/", false, true, "[::1]", 9000, "/feeds/"},
        {"http://[::1]", false, true, "[::1]", 80, "/"},
        {"http://127.0.0.1?q", false, true, "127.0.0.1", 80, "/?q"},
        {"http://localhost:1/a/../b//c", false, true, "localhost", 1, "/a/../b//c"},
    };
    for (const Case& c : cases) {
        std::optional<HttpAddress> read = readHttpAddress(c.address);
        ASSERT_TRUE(read) << c.address;
        EXPECT_EQ(read->secure, c.secure) << c.address;
        EXPECT_EQ(read->loopback, c.loopback) << c.address;
        EXPECT_EQ(read->host, c.host) << c.address;
        EXPECT_EQ(read->port, c.port) << c.address;
        EXPECT_EQ(read->target, c.target) << c.address;
    }
}

TEST(ReadHttpAddress, RefusesEverythingElse) {
    const std::string refused[] = {
        // This machine by another spelling, or another machine, over plain http.
        "http://::1/x",
        "http://::1:8080/x",
        "http://[0:0:0:0:0:0:0:1]/x",
        "http://127.1:8080/x",
        "http://0x7f000001/x",
        "http://2130706433/x",
        "http://127.0.0.1.example.com/x",
        "http://localhost.:8080/x",
        "http://example.com/v4/today.json",
        // Other schemes, or no scheme or host.
        "ftp://127.0.0.1/x",
        "file:///etc/passwd",
        "127.0.0.1:8080/x",
        "//example.com/x",
        "https:example.com",
        "https:/.//example.com/x",
        "https://",
        "https:///x",
        "",
        // Hosts and ports not written as they should be.
        "https://user@example.com/",
        "http://127.0.0.1@example.com/",
        "https://exa_mple.com/",
        "https://[::1/",
        "https://[::1]x/",
        "https://[]/",
        "https://[g::1]/",
        "https://example.com:",
        "https://example.com:0",
        "https://example.com:65536",
        "https://example.com:008080",
        "https://example.com:8a",
        "https://example.com:1:2",
        // Bytes no address may hold.
        "https://exa mple.com/",
        "https://example.com/a\\b",
        "https://\xc3\xb6rnek.com/",
        "https://example.com/\x7f",
        std::string("http://127.0.0.1/x\0y", 20),
    };
    for (const std::string& address : refused)
        EXPECT_FALSE(readHttpAddress(address)) << address;
}

TEST(IsFeedBase, AnAddressWithoutQueryOrFragment) {
    struct Case {
        const char* base;
        bool accepted;
    };
    const Case cases[] = {
        {"https://finans.truncgil.com", true},
        {"HTTPS://www.tcmb.gov.tr/", true},
        {"https://example.com:8443/mirror/", true},
        {"https://[2001:db8::1]:443", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost", true},
        {"http://[::1]:9000/x", true},
        {"http://::1:9000/x", false},
        {"http://example.com", false},
        {"http://127.0.0.1.example.com", false},
        {"http://127.0.0.1@example.com", false},
        {"https://user:secret@example.com", false},
        {"https://example.com/?q=1", false},
        {"https://example.com?", false},
        {"https://example.com/#x", false},
        {"https://example.com#", false},
        {"https://exa mple.com", false},
        {"https://", false},
        {"https://example.com:0", false},
        {"https://example.com:65536", false},
        {"https://example.com:", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"finans.truncgil.com", false},
        {"", false},
        {"https://örnek.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isFeedBase(c.base), c.accepted) << c.base;
}

}  // namespace
}  // namespace kalvora
