/*
 * Turns preference entries into JSON text and back, tolerating damage on the way in. Reading feeds
 * the text through a streaming JSON parser whose callbacks track the nesting depth and the latest
 * keys; an entry's fields gather in `entry_` and go to the result when its object closes. Problems
 * in the text become lines in `damage` rather than exceptions. Writing builds one JSON document
 * and needs keys that are valid UTF-8, since the dump throws on others.
 */
#include "engine/storage/preference_file.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/storage/preferences.h"

namespace engine::storage {
namespace {

constexpr int kFormat = 1;

using nlohmann::json;

// Walks the parser's events and keeps each entry as soon as its object closes, so whatever
// comes after a break cannot take the entries before it down with it.
class EntryCollector : public nlohmann::json_sax<json> {
public:
    explicit EntryCollector(PreferenceFileContents& out) : out_(out) {}
    // Empty until a top-level scalar "format" is met; -1 when that scalar is not an integer that
    // fits.
    std::optional<int64_t> format;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t n) override { return Value(n); }
    bool number_unsigned(number_unsigned_t n) override {
        // A value above INT64_MAX would turn negative in the cast, so it counts as a scalar of no
        // usable kind.
        return n <= uint64_t(INT64_MAX) ? Value(int64_t(n)) : Value();
    }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t& s) override { return Value(std::nullopt, std::move(s)); }
    bool binary(binary_t&) override { return Value(); }

    bool start_object(std::size_t) override {
        // Depth counts the containers open, this one included: 1 is the root, 2 the "entries"
        // object, 3 a single entry.
        ++depth_;
        if (InEntry() && depth_ == 3) entry_ = Entry{};
        if (InEntry() && depth_ > 3) entry_.odd = true;
        if (depth_ == 2 && topKey_ != "entries") return true;
        if (depth_ == 2) inEntries_ = true;
        return true;
    }
    bool end_object() override {
        // Must run before the depth drops, while `entry_` and `entryKey_` still describe the
        // closing object.
        if (InEntry() && depth_ == 3) Commit();
        if (depth_ == 2) inEntries_ = false;
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        ++depth_;
        if (InEntry() && depth_ >= 3) entry_.odd = true;
        if (inEntries_ && depth_ == 3) Damage("\"" + entryKey_ + "\" is not an entry object");
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool key(string_t& k) override {
        if (depth_ == 1) topKey_ = k;
        if (inEntries_ && depth_ == 2) entryKey_ = k;
        if (InEntry() && depth_ == 3) fieldKey_ = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        Damage("the text breaks off or is malformed at byte " + std::to_string(position));
        // Returning false ends the parse; entries committed so far are already in `out_`.
        return false;
    }

private:
    struct Entry {
        std::optional<int64_t> number;
        std::optional<std::string> text;
        bool odd = false;  // a member of the wrong kind, or nested deeper than an entry
    };

    bool InEntry() const { return inEntries_ && depth_ >= 3; }

    // A scalar: a number, a text, or neither (any other kind).
    bool Value(std::optional<int64_t> number = {}, std::optional<std::string> text = {}) {
        if (depth_ == 1 && topKey_ == "format") format = number ? *number : -1;
        if (inEntries_ && depth_ == 2) Damage("\"" + entryKey_ + "\" is not an entry object");
        if (!InEntry() || depth_ != 3) {
            if (InEntry()) entry_.odd = true;
            return true;
        }
        if (fieldKey_ == "int" && number)
            entry_.number = number;
        else if (fieldKey_ == "text" && text)
            entry_.text = std::move(text);
        else
            entry_.odd = true;
        return true;
    }

    // Moves the finished entry into the result or notes why it cannot. The range test comes before
    // the narrowing cast, which would wrap 2147483648 to -2147483648. A key met twice keeps its
    // last good value.
    void Commit() {
        if (entry_.number) {
            if (*entry_.number < INT32_MIN || *entry_.number > INT32_MAX)
                return Damage("\"" + entryKey_ + "\" holds an integer beyond 32 bits");
            out_.entries[entryKey_] = int32_t(*entry_.number);
            return;
        }
        std::string bytes;
        if (!entry_.text || entry_.odd) return Damage("\"" + entryKey_ + "\" holds no value");
        if (!Base64Decode(*entry_.text, bytes))
            return Damage("\"" + entryKey_ + "\" is not base64");
        out_.entries[entryKey_] = std::move(bytes);
    }

    void Damage(std::string what) { out_.damage.push_back(std::move(what)); }

    PreferenceFileContents& out_;
    int depth_ = 0;
    bool inEntries_ = false;
    std::string topKey_, entryKey_, fieldKey_;
    Entry entry_;
};

}  // namespace

PreferenceFileContents ParsePreferenceFile(std::string_view text) {
    PreferenceFileContents out;
    EntryCollector collector(out);
    const bool whole = json::sax_parse(text, &collector);
    // After a break the format may simply not have been reached: `json` sorts object keys, so
    // "entries" is written ahead of "format". An absent format also compares unequal to `kFormat`,
    // and is reported as missing.
    if (whole && collector.format != kFormat)
        out.damage.push_back(collector.format ? "format " + std::to_string(*collector.format) +
                                                    " is not " + std::to_string(kFormat)
                                              : "the format is missing");
    return out;
}

std::string WritePreferenceFile(const std::map<std::string, PreferenceValue>& entries) {
    // Starts as an object so that an empty store is written as {} and not null.
    json all = json::object();
    for (auto& [key, value] : entries) {
        if (auto* n = std::get_if<int32_t>(&value))
            all[key] = {{"int", *n}};
        else
            all[key] = {{"text", Base64Encode(std::get<std::string>(value))}};
    }
    return json{{"format", kFormat}, {"entries", std::move(all)}}.dump();
}

}  // namespace engine::storage
