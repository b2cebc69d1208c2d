// Any bytes as addresses: the text before the first line feed is a base, the rest a reference
// read against it (a redirect's Location); without a line feed the whole input is the reference,
// read against a fixed https base. Checks what the HTTP client and the feed settings rely on.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/url.h"
#include "fuzz/check.h"

namespace {

using namespace kalvora;

bool hasDotSegment(const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string_view segment(path.data() + start, end - start);
        if (segment == "." || segment == "..") return true;
        start = end + 1;
    }
    return false;
}

void checkSplit(std::string_view text) {
    UriParts parts = splitUri(text);
    FUZZ_CHECK(joinUri(parts) == text);
    FUZZ_CHECK(parts.authority.find_first_of("/?#") == std::string::npos);
    FUZZ_CHECK(parts.path.find_first_of("?#") == std::string::npos);
    FUZZ_CHECK(parts.query.find('#') == std::string::npos);
}

void checkDots(const std::string& path) {
    std::string clean = removeDotSegments(path);
    FUZZ_CHECK(clean.size() <= path.size());
    FUZZ_CHECK(!hasDotSegment(clean));
    FUZZ_CHECK(removeDotSegments(clean) == clean);
    if (!path.empty() && path.front() == '/') FUZZ_CHECK(!clean.empty() && clean.front() == '/');
}

// What the client takes from an accepted address holds together, and reads back the same.
void checkAddress(std::string_view text) {
    std::optional<HttpAddress> read = readHttpAddress(text);
    if (isFeedBase(text)) FUZZ_CHECK(read);
    if (!read) return;
    FUZZ_CHECK(isAddressText(text));
    FUZZ_CHECK(!read->host.empty() && read->port >= 1);
    FUZZ_CHECK(!read->target.empty() && read->target.front() == '/');
    FUZZ_CHECK(read->target.find('#') == std::string::npos);
    FUZZ_CHECK(read->secure || read->loopback);
    if (read->loopback) {
        std::string host = read->host;
        for (char& c : host)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        FUZZ_CHECK(host == "127.0.0.1" || host == "localhost" || host == "[::1]");
    }
    std::string again = std::string(read->secure ? "https://" : "http://") + read->host + ":" +
                        std::to_string(read->port) + read->target;
    std::optional<HttpAddress> reread = readHttpAddress(again);
    FUZZ_CHECK(reread);
    FUZZ_CHECK(reread->secure == read->secure && reread->loopback == read->loopback);
    FUZZ_CHECK(reread->host == read->host && reread->port == read->port);
    FUZZ_CHECK(reread->target == read->target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t newline = input.find('\n');
    std::string_view base = "https://a/b/c/d;p?q";
    std::string_view reference = input;
    if (newline != std::string_view::npos) {
        base = input.substr(0, newline);
        reference = input.substr(newline + 1);
    }
    checkSplit(base);
    checkSplit(reference);
    checkDots(splitUri(reference).path);
    checkAddress(base);
    checkAddress(reference);

    // A resolved address parses back into the parts it was made of: its host comes from the
    // reference or the base, never out of a path. Read again against itself it stays the same,
    // once the base's own dot segments are out.
    std::string resolved = resolveReference(base, reference);
    checkSplit(resolved);
    UriParts from = splitUri(base);
    if (from.hasScheme) {
        UriParts ref = splitUri(reference);
        UriParts got = splitUri(resolved);
        bool fromReference = ref.hasScheme || ref.hasAuthority;
        const UriParts& owner = fromReference ? ref : from;
        FUZZ_CHECK(got.hasScheme && got.scheme == (ref.hasScheme ? ref.scheme : from.scheme));
        FUZZ_CHECK(got.hasAuthority == owner.hasAuthority && got.authority == owner.authority);
        const UriParts& asker = fromReference || !ref.path.empty() || ref.hasQuery ? ref : from;
        FUZZ_CHECK(got.hasQuery == asker.hasQuery && got.query == asker.query);
        FUZZ_CHECK(got.hasFragment == ref.hasFragment && got.fragment == ref.fragment);

        std::string settled = resolveReference(resolveReference(base, base), reference);
        FUZZ_CHECK(resolveReference(settled, settled) == settled);
        FUZZ_CHECK(resolveReference(base, settled) == settled);
    }
    if (isAddressText(base) && isAddressText(reference)) FUZZ_CHECK(isAddressText(resolved));
    checkAddress(resolved);
    return 0;
}
