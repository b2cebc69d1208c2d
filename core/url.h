// Web addresses as the rate fetch sees them: an address or a reference split into its five parts,
// a reference read against the address it came from (a redirect's Location), and the one rule
// for what may be fetched at all: https to any host, plain http only to this machine. Both the
// feed settings and the HTTP client apply that rule. Pure text work: it resolves no host name
// and opens no connection, and it neither decodes nor adds percent escapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvora {

// An address or reference cut at its delimiters, "scheme:" "//authority" "path" "?query"
// "#fragment", each part without its delimiter. The has* flags tell an empty part from a missing
// one ("http://a/b?" has an empty query, "http://a/b" none).
struct UriParts {
    std::string scheme, authority, path, query, fragment;
    bool hasScheme = false, hasAuthority = false, hasQuery = false, hasFragment = false;
};

// Splits any text; it never fails. A scheme is recognised only when it is written as one (a
// letter, then letters, digits, "+", "-" or "."), so "1a:b" is a path. joinUri of the result
// gives the text back.
UriParts splitUri(std::string_view text);

// The parts written back as one text. A path that begins with "//" while there is no authority
// is written as "/.//…", so that it cannot be read back as an authority.
std::string joinUri(const UriParts& parts);

// The path with its "." and ".." segments taken out; ".." never climbs above the root
// ("/a/../../b" is "/b").
std::string removeDotSegments(std::string_view path);

// The address that reference names when it is found at base, which should have a scheme (as an
// address the program fetched always has). A reference with a scheme of its own stands for
// itself ("http:g" is "http:g"). The reference's fragment is kept; the base's never is.
std::string resolveReference(std::string_view base, std::string_view reference);

// True when text is written as an address or reference must be to be read at all: every byte
// printable ASCII other than the space.
bool isAddressText(std::string_view text);

// An address the program may fetch, in the pieces an HTTP request is made of.
struct HttpAddress {
    bool secure = false;     // https
    bool loopback = false;   // this machine: reached directly, never through a proxy
    std::string host;        // as written; an IPv6 host keeps its brackets ("[::1]")
    std::uint16_t port = 0;  // as written, else 443 for https and 80 for http
    std::string target;      // the path ("/" when empty) and "?query": the request line's target
};

// The address read under the rule, or none when it breaks it. The rule: isAddressText, and no
// backslash; the scheme "https" or "http" in any case, then "//"; no user name; the
// host a name of letters, digits, "." and "-", or an IPv6 address in brackets; a port, when
// given, from 1 to 65535; plain http only to a loopback host, which is written exactly
// "127.0.0.1", "localhost" (in any case) or "[::1]" (other spellings such as "127.1", or "::1"
// without its brackets, are not this machine). Path and query are taken as they are; the
// fragment is never sent.
std::optional<HttpAddress> readHttpAddress(std::string_view address);

// True for a base address of a feed (the settings "truncgil" and "tcmb"): an address that
// readHttpAddress accepts, without a query or a fragment.
bool isFeedBase(std::string_view base);

}  // namespace kalvora
