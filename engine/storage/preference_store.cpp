/*
 * Keeps integer preferences in a map and mirrors the whole map to one text file. Each change goes
 * to memory first and then through save(), which encodes everything and records the outcome in
 * status_, dirty_ and failing_. Loading runs once, from the constructor, and passes the file
 * through the strict decode(), so a file is taken whole or not at all. Warnings go to the sink, or
 * wait in a list until there is one.
 */
#include "engine/storage/preference_store.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/storage/atomic_file.h"

namespace engine {
namespace {

constexpr const char* kHeaderLine = "venue-preferences 1\n";

// Takes an unsigned char because a plain char may be negative, which would make bytes from 0x80 up
// count as control bytes. Those bytes pass unescaped, so UTF-8 keys stay readable in the file.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

void appendEscaped(std::string& out, const std::string& key) {
    for (unsigned char c : key) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (isControl(c)) {
                    // Five chars hold the backslash, the x, two digits and the terminating zero;
                    // byte 0x01 becomes \x01.
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses appendEscaped, and also accepts escapes it would not write, such as \x41 for A. On
// failure the key holds whatever was read so far, so callers must not use it.
bool unescape(const std::string& in, std::string& key) {
    key.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        // A raw control byte cannot come from appendEscaped, so it marks the line as malformed.
        if (isControl(static_cast<unsigned char>(c))) return false;
        if (c != '\\') {
            key += c;
            continue;
        }
        if (++i == in.size()) return false;
        switch (in[i]) {
            case '\\':
                key += '\\';
                break;
            case 't':
                key += '\t';
                break;
            case 'n':
                key += '\n';
                break;
            case 'r':
                key += '\r';
                break;
            case 'x': {
                // i stands on the x, and both digits must lie inside the text. For \x1f alone the
                // size is 4 and i is 1, so the last digit at index 3 just fits; it yields 1 * 16 +
                // 15 = 31.
                if (i + 2 >= in.size()) return false;
                const int hi = hexDigit(in[i + 1]);
                const int lo = hexDigit(in[i + 2]);
                if (hi < 0 || lo < 0) return false;
                key += static_cast<char>(hi * 16 + lo);
                // Skips the two digits; the loop's own increment then moves past the last one.
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

// Optional minus, then decimal digits, within the range of int32.
bool parseInt32(const std::string& s, int32_t& value) {
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) i = 1;
    // Refuses an empty text and a lone minus.
    if (i == s.size()) return false;
    int64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        magnitude = magnitude * 10 + (s[i] - '0');
        // Checked after every digit, so a long run of digits is refused before the int64 can
        // overflow. The bound is 2147483648 itself, because that magnitude is valid after a minus;
        // the check below refuses it without one.
        if (magnitude > int64_t{1} << 31) return false;
    }
    const int64_t v = negative ? -magnitude : magnitude;
    if (v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace

std::string PreferenceStore::encode(const std::map<std::string, int32_t>& values) {
    std::string out = kHeaderLine;
    for (const auto& [key, value] : values) {
        appendEscaped(out, key);
        out += '\t';
        out += std::to_string(value);
        out += '\n';
    }
    return out;
}

Result<std::map<std::string, int32_t>> PreferenceStore::decode(const std::string& text) {
    const std::string header = kHeaderLine;
    // The newline is part of the comparison, so an empty file, a cut header or a longer version
    // number all fail here.
    if (text.compare(0, header.size(), header) != 0)
        return Status::failure("line 1: expected \"" + header.substr(0, header.size() - 1) + "\"");
    std::map<std::string, int32_t> values;
    std::string key;
    int line = 2;
    for (size_t start = header.size(); start < text.size();) {
        const std::string at = "line " + std::to_string(line++) + ": ";
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) return Status::failure(at + "the line does not end");
        const size_t tab = text.find('\t', start);
        // A tab beyond the end belongs to a later line. The first tab is the separator, since tabs
        // within keys are escaped.
        if (tab == std::string::npos || tab > end)
            return Status::failure(at + "expected a key, a tab and a value");
        int32_t value;
        if (!unescape(text.substr(start, tab - start), key))
            return Status::failure(at + "the key is not escaped as keys are");
        if (!parseInt32(text.substr(tab + 1, end - tab - 1), value))
            return Status::failure(at +
                                   "the value is not a whole number from -2147483648 to "
                                   "2147483647");
        // emplace leaves an existing entry alone and says so. Comparing unescaped keys also
        // catches one key spelled in two ways, such as \t and \x09.
        if (!values.emplace(key, value).second)
            return Status::failure(at + "the key is there twice");
        start = end + 1;
    }
    return values;
}

PreferenceStore::PreferenceStore(std::string filePath, WarningSink sink)
    : filePath_(std::move(filePath)), sink_(std::move(sink)) {
    // Called from the body, when all members are built, since loading may already warn and set the
    // status.
    load();
}

void PreferenceStore::load() {
    // Must run before the file is read, so that a restored file is the one loaded below.
    const Result<bool> restored = restoreInterruptedSave(
        filePath_,
        [](const std::vector<uint8_t>& bytes) {
            return decode(std::string(bytes.begin(), bytes.end())).ok();
        },
        kMaxFileBytes);
    if (!restored) warn("preferences: " + restored.message());
    Result<std::vector<uint8_t>> bytes = readFile(filePath_, kMaxFileBytes);
    // No file is the normal first start: the store is empty, with no warning and the status left
    // as it was.
    if (!bytes && bytes.status().kind() == Status::Kind::NotFound) return;
    // A failed read says nothing about the contents, so the file is left where it is instead of
    // being treated as damaged.
    if (!bytes && bytes.status().kind() == Status::Kind::Failed) {
        status_ = bytes.status();
        warn("preferences not loaded, starting empty: " + bytes.message());
        return;
    }
    // The remaining read errors, such as a file over the size limit, are passed on as if decoding
    // had failed and share the handling of damage.
    Result<std::map<std::string, int32_t>> decoded =
        bytes ? decode(std::string(bytes->begin(), bytes->end()))
              : Result<std::map<std::string, int32_t>>(bytes.status());
    if (decoded) {
        values_ = std::move(*decoded);
        return;
    }

    const std::string damaged =
        "preferences file " + filePath_ + " is damaged (" + decoded.message() + ")";
    // Done before any save can replace the file, so the damaged contents remain available. After a
    // successful move the status stays untouched and only the warning tells of it.
    const Status moved = moveFileAside(filePath_);
    if (moved) {
        warn(damaged + "; moved it to " + damagedPathFor(filePath_) + " and starting empty");
    } else {
        status_ = moved;
        warn(damaged + ", starting empty (" + moved.message() + ")");
    }
}

int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool PreferenceStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

// Unchanged values cost no write, unless an earlier write failed and the file lags behind.
void PreferenceStore::setInt(const std::string& key, int value) {
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == value && !dirty_) return;
    values_[key] = value;
    // Set before saving; only a successful write in save() clears it.
    dirty_ = true;
    save();
}

void PreferenceStore::deleteKey(const std::string& key) {
    // Removing a missing key writes nothing, unless an earlier write still has to be repeated.
    if (values_.erase(key) == 0 && !dirty_) return;
    dirty_ = true;
    save();
}

void PreferenceStore::deleteAll() {
    if (values_.empty() && !dirty_) return;
    values_.clear();
    dirty_ = true;
    save();
}

Status PreferenceStore::flush() {
    // Writes even when nothing has changed, so flushing a new store creates a file holding just
    // the header.
    save();
    return status_;
}

void PreferenceStore::save() {
    const std::string text = encode(values_);
    status_ = writeFileAtomically(filePath_, text.data(), text.size());
    if (status_) {
        dirty_ = false;
        failing_ = false;
        return;
    }
    // Needed for flush(), which can fail on a store without changes: the next setInt then writes
    // even if the value is the same.
    dirty_ = true;
    if (!failing_) {
        // Set before warning, so that a sink which itself changes a preference does not cause
        // another warning from within this one.
        failing_ = true;
        warn("preferences not saved, keeping them in memory: " + status_.message());
    }
}

void PreferenceStore::warn(const std::string& message) {
    if (sink_)
        sink_(message);
    else
        pendingWarnings_.push_back(message);
}

void PreferenceStore::setWarningSink(WarningSink sink) {
    sink_ = std::move(sink);
    if (!sink_) return;
    std::vector<std::string> pending;
    // Empties the list before delivery, so each waiting warning is handed over once, in the order
    // raised.
    pending.swap(pendingWarnings_);
    for (const std::string& message : pending) sink_(message);
}

}  // namespace engine
