/*
 * Cuts an address into its parts and joins them again, resolves a reference against a base, and
 * decides which addresses may be fetched. resolveReference splits both texts, picks each part from
 * one or the other, cleans the path of dot segments where the reference supplies one, and joins
 * the result. readHttpAddress starts from the same split but adds its own checks of scheme, host
 * and port, and isFeedBase narrows its answer further. The functions keep no state between calls.
 */
#include "core/url.h"

#include <algorithm>

namespace kalvora {
namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Folds only A to Z, independent of the locale; other bytes must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The path of a merge (a relative path read in the base's directory).
std::string mergePaths(const UriParts& base, std::string_view referencePath) {
    if (base.hasAuthority && base.path.empty()) return "/" + std::string(referencePath);
    std::size_t slash = base.path.rfind('/');
    // Keeps the base path up to and including its last slash: "/b/c" with "g" gives "/b/g".
    std::string directory = slash == std::string::npos ? "" : base.path.substr(0, slash + 1);
    return directory + std::string(referencePath);
}

// The port text of an authority: digits for 1 to 65535.
std::optional<std::uint16_t> readPort(std::string_view text) {
    // Five digits at most keep the sum below 100000, so it cannot overflow. Leading zeros count
    // too: "00080" is 80, but "000080" is refused.
    if (text.empty() || text.size() > 5) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// A host in brackets holds only what an IPv6 address is written with; WinHTTP judges the rest.
bool isBracketedHost(std::string_view host) {
    // The size test comes first because front() and back() need a non-empty text; three characters
    // leave at least one between the brackets.
    if (host.size() < 3 || host.front() != '[' || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2))
        if (!isHexDigit(c) && c != ':' && c != '.') return false;
    return true;
}

bool isHostName(std::string_view host) {
    if (host.empty()) return false;
    for (char c : host)
        if (!isAlpha(c) && !isDigit(c) && c != '.' && c != '-') return false;
    return true;
}

bool isLoopback(std::string_view host) {
    return host == "127.0.0.1" || equalsNoCase(host, "localhost") || host == "[::1]";
}

}  // namespace

UriParts splitUri(std::string_view text) {
    UriParts parts;
    std::size_t at = 0;
    std::size_t colon = text.find(':');
    if (colon != std::string_view::npos && colon > 0 && isAlpha(text[0])) {
        std::string_view name = text.substr(0, colon);
        bool written = std::all_of(name.begin(), name.end(), [](char c) {
            return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
        });
        // A "/", "?" or "#" before the colon fails the test above, so "a/b:c" stays a path.
        if (written) {
            parts.hasScheme = true;
            parts.scheme = name;
            at = colon + 1;
        }
    }
    if (text.substr(at, 2) == "//") {
        std::size_t end = std::min(text.find_first_of("/?#", at + 2), text.size());
        parts.hasAuthority = true;
        parts.authority = text.substr(at + 2, end - at - 2);
        at = end;
    }
    std::size_t hash = std::min(text.find('#', at), text.size());
    // Capped at the "#", so a question mark after it belongs to the fragment: "a#b?c" has no
    // query.
    std::size_t question = std::min(text.find('?', at), hash);
    parts.path = text.substr(at, question - at);
    if (question < hash) {
        parts.hasQuery = true;
        parts.query = text.substr(question + 1, hash - question - 1);
    }
    if (hash < text.size()) {
        parts.hasFragment = true;
        parts.fragment = text.substr(hash + 1);
    }
    return parts;
}

std::string joinUri(const UriParts& parts) {
    std::string out;
    if (parts.hasScheme) out += parts.scheme + ":";
    if (parts.hasAuthority)
        out += "//" + parts.authority;
    else if (startsWith(parts.path, "//"))
        out += "/.";
    out += parts.path;
    if (parts.hasQuery) out += "?" + parts.query;
    if (parts.hasFragment) out += "#" + parts.fragment;
    return out;
}

// Moves one segment at a time from in to out, so that ".." can take back the last one moved. For
// "/a/b/../c", out grows to "/a/b", falls back to "/a" and ends as "/a/c".
std::string removeDotSegments(std::string_view path) {
    auto dropLastSegment = [](std::string& out) {
        std::size_t slash = out.rfind('/');
        out.erase(slash == std::string::npos ? 0 : slash);
    };
    std::string in(path);
    std::string out;
    // The input is consumed from the front; `in` is only ever shortened or given a new "/".
    while (!in.empty()) {
        std::string_view rest = in;
        if (startsWith(rest, "../")) {
            in.erase(0, 3);
        } else if (startsWith(rest, "./") || startsWith(rest, "/./")) {
            // Two characters go in both cases: "./g" becomes "g", and "/./g" becomes "/g", keeping
            // the slash that starts the next segment.
            in.erase(0, 2);
        } else if (rest == "/.") {
            in = "/";
        } else if (startsWith(rest, "/../")) {
            in.erase(0, 3);
            dropLastSegment(out);
        } else if (rest == "/..") {
            in = "/";
            dropLastSegment(out);
        } else if (rest == "." || rest == "..") {
            in.clear();
        } else {
            // Searching from 1 skips the segment's own leading slash, so each pass through here
            // moves at least one character and the loop ends.
            std::size_t end = std::min(in.find('/', 1), in.size());
            out.append(in, 0, end);
            in.erase(0, end);
        }
    }
    return out;
}

std::string resolveReference(std::string_view base, std::string_view reference) {
    UriParts from = splitUri(base);
    UriParts ref = splitUri(reference);
    UriParts target;
    if (ref.hasScheme) {
        target = ref;
        target.path = removeDotSegments(ref.path);
    } else {
        if (ref.hasAuthority) {
            target = ref;
            target.path = removeDotSegments(ref.path);
        } else if (ref.path.empty()) {
            // An empty path, as in "?x" or "#f", takes the base's path unchanged, and its query
            // unless the reference brings one, even an empty one.
            target.path = from.path;
            target.hasQuery = ref.hasQuery || from.hasQuery;
            target.query = ref.hasQuery ? ref.query : from.query;
        } else {
            target.path =
                removeDotSegments(ref.path.front() == '/' ? ref.path : mergePaths(from, ref.path));
            target.hasQuery = ref.hasQuery;
            target.query = ref.query;
        }
        if (!ref.hasAuthority) {
            target.hasAuthority = from.hasAuthority;
            target.authority = from.authority;
        }
        target.hasScheme = from.hasScheme;
        target.scheme = from.scheme;
    }
    target.hasFragment = ref.hasFragment;
    target.fragment = ref.fragment;
    return joinUri(target);
}

// An empty text passes. Bytes above 0x7E fail whether char is signed or not, since a negative
// value is below 0x21.
bool isAddressText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x21 && c <= 0x7E; });
}

std::optional<HttpAddress> readHttpAddress(std::string_view address) {
    if (!isAddressText(address) || address.find('\\') != std::string_view::npos)
        return std::nullopt;
    UriParts parts = splitUri(address);
    if (!parts.hasAuthority) return std::nullopt;
    HttpAddress out;
    if (equalsNoCase(parts.scheme, "https")) {
        out.secure = true;
    } else if (!equalsNoCase(parts.scheme, "http")) {
        return std::nullopt;  // another scheme, or none
    }

    // host [":" port]; a bracketed host may hold colons of its own.
    std::string_view authority = parts.authority;
    std::size_t hostEnd = authority.find(':');
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // Replaces the first colon found, which may lie inside the brackets. In "[::1]:80" the
        // host ends at 5, where the port's colon stands; npos means no port.
        hostEnd = close + 1;
        if (hostEnd < authority.size() && authority[hostEnd] != ':') return std::nullopt;
        if (hostEnd == authority.size()) hostEnd = std::string_view::npos;
    }
    std::string_view host = authority.substr(0, hostEnd);
    // An "@" fits neither form, so "u@h" stops here, while "u:p@h" passes as host "u" and fails as
    // a port.
    if (!isHostName(host) && !isBracketedHost(host)) return std::nullopt;
    out.port = out.secure ? 443 : 80;
    if (hostEnd != std::string_view::npos) {
        std::optional<std::uint16_t> port = readPort(authority.substr(hostEnd + 1));
        if (!port) return std::nullopt;
        out.port = *port;
    }
    out.host = host;
    out.loopback = isLoopback(host);
    if (!out.secure && !out.loopback) return std::nullopt;

    out.target = parts.path.empty() ? "/" : parts.path;
    if (parts.hasQuery) out.target += "?" + parts.query;
    return out;
}

bool isFeedBase(std::string_view base) {
    if (!readHttpAddress(base)) return false;
    UriParts parts = splitUri(base);
    return !parts.hasQuery && !parts.hasFragment;
}

}  // namespace kalvora
