#include "core/rates.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/format.h"
#include "core/text.h"

namespace kalvora {

namespace {

// Strips every quote at either end, paired or not, so a number wrapped in several layers of quotes
// still comes out bare.
std::string_view trimQuotes(std::string_view s) {
    while (!s.empty() && s.front() == '"')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == '"')
        s.remove_suffix(1);
    return s;
}

// A JSON string literal of `text`; bytes that are not UTF-8 become U+FFFD rather than an error.
std::string jsonQuoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string joinAddress(std::string_view base, std::string_view path) {
    // Trailing slashes go, and none is added: the path has to bring its own leading slash.
    while (!base.empty() && base.back() == '/')
        base.remove_suffix(1);
    return std::string(base) + std::string(path);
}

// ---- Truncgil Finans: JSON read through nlohmann's SAX interface, so that a number reaches
// parseNumber as the text the feed wrote, never through a double.

enum class Kind { Object, Array, String, Number, Literal };

// One value as the feed wrote it: the decoded text of a string, the raw text of a number or
// literal, and the compact text of an object or array.
struct JsonValue {
    Kind kind = Kind::Literal;
    std::string text;
};

// A top-level member that is read, with its "Selling" when its value is an object.
struct JsonMember {
    JsonValue value;
    std::optional<JsonValue> selling;
};

// Receives parser events in document order and keeps a few top-level members. depth tells where an
// event belongs: 1 is inside the root, 2 inside a member. key() arms current or inSelling, and the
// next value at that depth consumes it. For {"USD":{"Selling":"43,25"}} the key USD sets current,
// the brace raises depth to 2, Selling sets inSelling, and scalar stores the text 43,25. One
// reader serves one parse, since nothing resets it.
class TruncgilReader {
  public:
    using json = nlohmann::json;

    // current and capture point into this map. That works because std::map does not move its
    // elements when others are inserted.
    std::map<std::string, JsonMember, std::less<>> members;  // only the members that are read
    bool rootIsObject = false;
    std::string error;

    bool null() { return scalar(Kind::Literal, "null"); }
    bool boolean(bool v) { return scalar(Kind::Literal, v ? "true" : "false"); }
    bool number_integer(json::number_integer_t v) {
        return scalar(Kind::Number, std::to_string(v));
    }
    bool number_unsigned(json::number_unsigned_t v) {
        return scalar(Kind::Number, std::to_string(v));
    }
    // The lexer's own text of the number: exact, whatever its double would have been.
    bool number_float(json::number_float_t, const std::string& text) {
        // Integers too large for 64 bits arrive here as well, so their digits also survive
        // unchanged.
        return scalar(Kind::Number, text);
    }
    bool string(std::string& v) { return scalar(Kind::String, v); }
    // JSON text never produces this event; the SAX interface requires the method all the same.
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return open(Kind::Object); }
    bool start_array(std::size_t) { return open(Kind::Array); }
    bool end_object() { return close('}'); }
    bool end_array() { return close(']'); }

    bool key(std::string& k) {
        if (capture) {
            separate();
            *capture += jsonQuoted(k) + ":";
            afterKey = true;
        } else if (depth == 1) {
            // Cleared for every top-level key, so the value of a member that is not kept finds no
            // target.
            current = nullptr;
            if (k == "USD" || k == "EUR" || k == "GRA" || k == "Update_Date") {
                current = &members[k];
                *current = JsonMember{};  // a repeated member: the last one wins
            }
        } else if (depth == 2) {
            inSelling = current && k == "Selling";
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        // Returning false ends the parse and makes sax_parse return false.
        return false;
    }

  private:
    int depth = 0;                   // containers open at this point
    JsonMember* current = nullptr;   // the top-level member being read, when it is kept
    bool inSelling = false;          // the next value at depth 2 is current's "Selling"
    std::string* capture = nullptr;  // where a container "Selling" is being written out
    int captureDepth = 0;            // depth at which that container opened
    // One flag per container open inside the capture, innermost last: whether it already holds an
    // item and so needs a comma before the next.
    std::vector<bool> captureHasItems;
    bool afterKey = false;

    // Writes the comma due before the next item. A value right after its key gets none, because
    // the key has already accounted for the pair. In {"a":[1,2]} the key a marks the object as
    // used, the array starts with a fresh false flag, 1 sets it, and 2 finds it set and is
    // preceded by the comma.
    void separate() {
        if (afterKey) {
            afterKey = false;
        } else if (!captureHasItems.empty()) {
            if (captureHasItems.back()) *capture += ',';
            captureHasItems.back() = true;
        }
    }

    bool scalar(Kind kind, const std::string& text) {
        if (capture) {
            separate();
            *capture += kind == Kind::String ? jsonQuoted(text) : text;
        } else if (depth == 1 && current) {
            current->value = {kind, text};
            current = nullptr;
        } else if (depth == 2 && inSelling) {
            current->selling = JsonValue{kind, text};
            inSelling = false;
        }
        return true;
    }

    bool open(Kind kind) {
        char bracket = kind == Kind::Object ? '{' : '[';
        if (capture) {
            separate();
            *capture += bracket;
            captureHasItems.push_back(false);
        } else if (depth == 0) {
            rootIsObject = kind == Kind::Object;
        } else if (depth == 1 && current) {
            current->value = {kind, {}};
            if (kind == Kind::Array) current = nullptr;  // nothing inside an array is read
        } else if (depth == 2 && inSelling) {
            // The opening bracket is written here because capture was not yet set when this event
            // came in. captureDepth is taken before depth is raised, so close sees the two equal
            // exactly when this container's own bracket arrives.
            current->selling = JsonValue{kind, std::string(1, bracket)};
            capture = &current->selling->text;
            captureDepth = depth;
            captureHasItems.assign(1, false);
            inSelling = false;
        }
        ++depth;
        return true;
    }

    bool close(char bracket) {
        --depth;
        if (capture) {
            *capture += bracket;
            // The bracket is appended before the test below, so the captured text includes its own
            // closing bracket.
            captureHasItems.pop_back();
            if (depth == captureDepth) capture = nullptr;
        } else if (depth == 1) {
            current = nullptr;
        }
        return true;
    }
};

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Object:
            return "object";
        case Kind::Array:
            return "array";
        case Kind::String:
            return "string";
        case Kind::Number:
            return "number";
        case Kind::Literal:
            return "literal";
    }
    return "value";
}

// The selling rate of one member, or the error that member gives.
NumberResult sellingRate(const TruncgilReader& reader, const std::string& name) {
    auto it = reader.members.find(name);
    if (it == reader.members.end()) return {std::nullopt, name + " bulunamadı"};
    const JsonMember& m = it->second;
    // A null member passes the type check and ends in the missing-price message below. The string
    // "null" does not count, because its kind is String.
    bool isNull = m.value.kind == Kind::Literal && m.value.text == "null";
    if (m.value.kind != Kind::Object && !isNull)
        return {std::nullopt,
                "JSON: " + name + " is a " + kindName(m.value.kind) + ", not an object"};
    if (!m.selling) return {std::nullopt, name + " satış fiyatı yok"};
    return parseNumber(m.selling->text);
}

// ---- TCMB: XML read with Boost.PropertyTree.

constexpr int kMaxXmlDepth = 64;

// Nesting depth of the elements of an XML text, counted without parsing it, so that a hostile
// body cannot drive the recursive reader into a stack overflow. Comments, CDATA, processing
// instructions, declarations and quoted attribute values are stepped over; the count stops as
// soon as it passes `limit`.
int xmlDepth(std::string_view s, int limit) {
    // In <a><b></b><c/></a>, a raises the depth to 1 and b to 2, the closing tag brings it back to
    // 1, and the self-closing c leaves it alone, so the result is 2.
    int depth = 0, deepest = 0;
    auto skipPast = [&](std::size_t from, std::string_view end) {
        std::size_t at = s.find(end, from);
        return at == std::string_view::npos ? s.size() : at + end.size();
    };
    std::size_t i = 0;
    while ((i = s.find('<', i)) != std::string_view::npos) {
        std::string_view rest = s.substr(i);
        // The longer prefixes must be tested first: a comment and a CDATA section also begin with
        // "<!", and skipping them to the first ">" could stop in the middle of their text.
        if (rest.substr(0, 4) == "<!--") {
            i = skipPast(i + 4, "-->");
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            i = skipPast(i + 9, "]]>");
        } else if (rest.substr(0, 2) == "<?") {
            i = skipPast(i + 2, "?>");
        } else if (rest.substr(0, 2) == "<!") {
            i = skipPast(i + 2, ">");
        } else if (rest.substr(0, 2) == "</") {
            // A stray closing tag must not push the count below zero, or later elements would be
            // counted too shallow.
            if (depth > 0) --depth;
            i = skipPast(i + 2, ">");
        } else {
            // An opening tag: find its end outside quoted attribute values.
            std::size_t j = i + 1;
            char quote = 0;
            for (; j < s.size(); ++j) {
                char c = s[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // j stands on the ">" or at the end of the text. A tag that never closes counts as an
            // opening one, and the next search then ends the loop.
            bool selfClosing = j < s.size() && s[j - 1] == '/';
            if (!selfClosing && ++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
            i = j;
        }
    }
    return deepest;
}

std::string attribute(const boost::property_tree::ptree& element, const std::string& name) {
    // Boost.PropertyTree stores attributes in a child node with this name. A missing node and a
    // missing attribute both give an empty string.
    auto attrs = element.find("<xmlattr>");
    if (attrs == element.not_found()) return {};
    auto a = attrs->second.find(name);
    return a == attrs->second.not_found() ? std::string() : a->second.data();
}

}  // namespace

std::string oneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass the test
        // below 0x20; as unsigned values they are left alone. Replacing instead of removing keeps
        // the length.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    return out;
}

// A comma decides how points are read. With one, the text is Turkish: "6.043,76" loses its point
// and becomes "6043.76". Without one, a point stays a decimal point, so "43.25" is passed on
// unchanged.
NumberResult parseNumber(std::string_view raw) {
    std::string text(trimSpace(trimQuotes(trimSpace(raw))));
    if (text.find(',') != std::string::npos) {
        std::string turkish;
        for (char c : text) {
            if (c == '.') continue;
            turkish += c == ',' ? '.' : c;
        }
        text = turkish;
    }
    std::optional<Rat> value = ParseRat(text);
    // Zero and negative rates are refused too. The message shows the text after the conversion
    // above, and the JSON quoting escapes control characters in it.
    if (!value || *value <= 0) return {std::nullopt, "geçersiz sayı: " + jsonQuoted(text)};
    return {std::move(value), {}};
}

RatesResult parseTruncgil(std::string_view body) {
    TruncgilReader reader;
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(body.begin(), body.end(), &reader);
    } catch (const nlohmann::json::exception& e) {
        reader.error = e.what();
    }
    // Tested before any member is read: a body cut off halfway may already have delivered USD and
    // EUR, and those are dropped.
    if (!parsed) return {nullptr, reader.error.empty() ? "JSON: unreadable body" : reader.error};
    if (!reader.rootIsObject) return {nullptr, "JSON: the body is not an object"};

    Rates r;
    r.Source = "Truncgil Finans";
    NumberResult usd = sellingRate(reader, "USD");
    if (!usd.value) return {nullptr, usd.error};
    NumberResult eur = sellingRate(reader, "EUR");
    if (!eur.value) return {nullptr, eur.error};
    r.USD = std::move(usd.value);
    r.EUR = std::move(eur.value);
    // Gold is optional. Its error is discarded, and an empty GOLD makes rateText leave that part
    // out.
    r.GOLD = sellingRate(reader, "GRA").value;
    auto date = reader.members.find("Update_Date");
    if (date != reader.members.end() && date->second.value.kind == Kind::String)
        r.Date = oneLine(date->second.value.text);
    return {std::make_shared<const Rates>(std::move(r)), {}};
}

std::optional<tcmbDoc> readTcmbDoc(std::string_view body, std::string& error) {
    namespace pt = boost::property_tree;
    if (xmlDepth(body, kMaxXmlDepth) > kMaxXmlDepth) {
        error = "XML: elements nested deeper than " + std::to_string(kMaxXmlDepth);
        return std::nullopt;
    }
    pt::ptree tree;
    try {
        std::istringstream in{std::string(body)};
        // Without no_comments, a comment ahead of the root element would become the first node of
        // the tree and be taken for the root below.
        pt::read_xml(in, tree, pt::xml_parser::no_comments);
    } catch (const pt::ptree_error& e) {
        error = e.what();
        return std::nullopt;
    }
    auto root = tree.begin();
    if (root == tree.end()) {
        error = "XML: no root element";
        return std::nullopt;
    }
    tcmbDoc doc;
    doc.Date = attribute(root->second, "Date");
    for (const auto& [name, child] : root->second) {
        // The root's attributes are a child node as well, so this test also steps over them.
        if (name != "Currency") continue;
        tcmbCurrency c;
        c.Code = attribute(child, "Kod");
        auto selling = child.find("ForexSelling");
        if (selling != child.not_found()) c.ForexSelling = selling->second.data();
        doc.Currencies.push_back(std::move(c));
    }
    return doc;
}

RatesResult parseTCMB(std::string_view body) {
    std::string error;
    std::optional<tcmbDoc> doc = readTcmbDoc(body, error);
    if (!doc) return {nullptr, error.empty() ? "XML: unreadable body" : error};
    Rates r;
    r.Source = "TCMB";
    r.Date = oneLine(doc->Date);
    for (const tcmbCurrency& c : doc->Currencies) {
        NumberResult rate = parseNumber(c.ForexSelling);
        // An unusable price skips the entry without failing the feed, and an earlier good rate for
        // the same code stays. Among several good entries the last one wins.
        if (!rate.value) continue;
        if (c.Code == "USD") r.USD = std::move(rate.value);
        if (c.Code == "EUR") r.EUR = std::move(rate.value);
    }
    if (!r.Ready()) return {nullptr, "TCMB verisinde USD veya EUR yok"};
    return {std::make_shared<const Rates>(std::move(r)), {}};
}

// Makes at most two requests, the second only after the first feed failed. A refused base never
// reaches the getter; it becomes an ordinary error and so leads to the fallback like a failed
// transfer. A successful fallback drops the first feed's error.
RatesResult FetchRates(const HttpGet& get, std::string_view truncgilBase,
                       std::string_view tcmbBase) {
    auto fetch = [&](std::string_view base, std::string_view path) {
        if (!isFeedBase(base)) return HttpResult{{}, "feed address refused: " + std::string(base)};
        return get(joinAddress(base, path));
    };
    HttpResult first = fetch(truncgilBase, kTruncgilPath);
    std::string e1 = first.error;
    if (e1.empty()) {
        RatesResult r = parseTruncgil(first.body);
        if (r.rates) return r;
        e1 = r.error;
    }
    HttpResult second = fetch(tcmbBase, kTcmbPath);
    if (!second.error.empty()) return {nullptr, "Truncgil: " + e1 + "; TCMB: " + second.error};
    return parseTCMB(second.body);
}

bool sameRates(const RatesPtr& old, const RatesPtr& fresh) {
    // Cached rates never count as the same, even with equal numbers, because rateText marks them
    // as offline and the line has to change once fresh ones arrive.
    if (!old || !fresh || old->Cached) return false;
    if (old->Date != fresh->Date) return false;
    return old->USD == fresh->USD && old->EUR == fresh->EUR && old->GOLD == fresh->GOLD;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number of two digits at `at`, or -1 when either is not a digit.
int twoDigits(std::string_view s, std::size_t at) {
    if (!isDigit(s[at]) || !isDigit(s[at + 1])) return -1;
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// The date as the rate line shows it, in the order a Turkish reader expects; with its year when
// asked to.
std::string shownDate(const std::string& date, bool withYear) {
    if (date.size() >= 16 && date[4] == '-') {
        // "2026-12-18 16:05..." becomes "18.12 16:05", or "18.12.2026 16:05".
        std::string shown = date.substr(8, 2) + "." + date.substr(5, 2);
        if (withYear) shown += "." + date.substr(0, 4);
        return shown + " " + date.substr(11, 5);
    }
    // TCMB writes month first: "12/18/2026" becomes "18.12.2026". A first number above 12
    // cannot be a month, so "18/12/2026" is left as written rather than turned around.
    if (date.size() == 10 && date[2] == '/' && date[5] == '/') {
        int month = twoDigits(date, 0), day = twoDigits(date, 3);
        bool year = twoDigits(date, 6) >= 0 && twoDigits(date, 8) >= 0;
        if (year && month >= 1 && month <= 12 && day >= 1 && day <= 31)
            return date.substr(3, 2) + "." + date.substr(0, 2) + "." + date.substr(6, 4);
    }
    return date;
}

}  // namespace

std::string rateText(const RatesPtr& rates, std::string_view fetchError, std::string_view today) {
    if (!rates || !rates->Ready())
        return "Kurlar alınamadı. İnternet bağlantısını denetleyip F5'e basınız.";
    std::string line = "USD " + FormatRat(*rates->USD, 4) + "   EURO " + FormatRat(*rates->EUR, 4);
    if (rates->GOLD) line += "   GR ALTIN " + FormatRat(*rates->GOLD, 2);
    if (!fetchError.empty() || rates->Cached) {
        // Offline rates may be days old: a date that is not today's says which year it is of.
        const bool otherDay =
            today.size() == 10 && std::string_view(rates->Date).substr(0, 10) != today;
        line += "   (çevrimdışı, son: " + shownDate(rates->Date, otherDay) + ")";
    } else if (std::string date = shownDate(rates->Date, false); !date.empty()) {
        line += "   · " + date;
    }
    return line;
}

}  // namespace kalvora
