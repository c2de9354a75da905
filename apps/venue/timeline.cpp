/*
 * Turns a text script of timed input into a list of events and hands them out as time passes. load
 * reads a file and passes it to parse, which works line by line and rejects the whole text at the
 * first bad line, naming the source and line. parse keeps the times from going backwards, and
 * takeDue relies on that order to stop at the first event still to come.
 */
#include "apps/venue/timeline.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace venue {
namespace {

// Keys are plain names: letters, digits and a few marks, so they can't smuggle anything in.
bool validKeyName(const std::string& k) {
    // Accepts 1 to 32 bytes. It serves both the key names and the entity names of "press".
    if (k.empty() || k.size() > 32) return false;
    for (char c : k)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

bool knownKey(const std::string& k) {
    for (const char* key : TimelineEvent::kKeys)
        if (k == key) return true;
    return false;
}

// The whole word has to be used up: "1.5" passes, while "1.5x" stops at the x and fails. strtod
// also reads "inf" and "nan" and turns "1e999" into infinity, and the isfinite test refuses those.
// `out` may be overwritten even when the result is false.
bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(out);
}

// Splits one line, [begin, end) of the text, into words, dropping a '#' comment. Plain pointer
// loops: a timeline may hold millions of lines.
void splitWords(const char* begin, const char* end, std::vector<std::string>& w) {
    // The caller passes the same vector for each line, so its storage is reused.
    w.clear();
    auto space = [](char c) {
        // The carriage return counts as a space, so files with Windows line ends parse the same.
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    for (const char* p = begin; p < end;) {
        while (p < end && space(*p)) ++p;
        const char* start = p;
        while (p < end && !space(*p) && *p != '#') ++p;
        // A '#' ends a word even without a space before it: "1.5 key N#go" gives "1.5", "key" and
        // "N". A line with only a comment gives no words.
        if (p > start) w.emplace_back(start, p);
        if (p < end && *p == '#') break;
    }
}

// A word as it goes into a message: quoted, at most 40 bytes, and bytes that are not printable
// ASCII (control bytes, broken UTF-8) written as \xHH so they can't garble the terminal.
std::string quotedWord(const std::string& word) {
    // The limit counts bytes of the input, and an escaped byte takes four characters, so the text
    // can grow to 160 characters plus quotes and dots. Quotes and backslashes are escaped too, so
    // a"b appears as "a\x22b".
    std::string out = "\"";
    for (size_t i = 0; i < word.size() && i < 40; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            // Room for the backslash, the x, two digits and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (word.size() > 40) out += "...";
    return out + "\"";
}

// "pointer down <x> <y>", "pointer move <x> <y>" or "pointer up", from the third word on,
// into the event the caller has begun (its time and line).
engine::Status parsePointer(const std::vector<std::string>& w, TimelineEvent& e) {
    e.kind = TimelineEvent::Kind::Pointer;
    // With only two words the action is empty and falls through to the general message below.
    const std::string action = w.size() > 2 ? w[2] : "";
    if (action == "up") {
        if (w.size() != 3)
            return engine::Status::failure("expected \"pointer up\" without a position");
        e.pointer = TimelineEvent::Pointer::Up;
        return engine::Status::success();
    }
    if (action != "down" && action != "move")
        return engine::Status::failure(
            "expected \"pointer down <x> <y>\", \"pointer move <x> <y>\" or \"pointer up\"");
    e.pointer = action == "down" ? TimelineEvent::Pointer::Down : TimelineEvent::Pointer::Move;
    double x = 0, y = 0;
    if (w.size() != 5 || !parseNumber(w[3], x) || !parseNumber(w[4], y))
        return engine::Status::failure("expected \"pointer " + action +
                                       " <x> <y>\" with two numbers");
    // The edges themselves are allowed. parseNumber has already refused NaN, which would slip
    // through these comparisons.
    if (x < 0 || x > TimelineEvent::kReferenceWidth || y < 0 || y > TimelineEvent::kReferenceHeight)
        return engine::Status::failure("pointer position must lie on the 1080 x 1920 screen");
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    return engine::Status::success();
}

}  // namespace

engine::Result<Timeline> Timeline::parse(const std::string& text, const std::string& name) {
    Timeline t;
    std::vector<std::string> w;
    long lineNo = 0;
    double last = 0;
    // lineNo is captured by reference, so each message carries the line being parsed at that
    // moment.
    auto fail = [&](const std::string& what) {
        return engine::Status::failure(name + ":" + std::to_string(lineNo) + ": " + what);
    };
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        // A last line without a newline is parsed like the others.
        if (end == std::string::npos) end = text.size();
        ++lineNo;
        splitWords(text.data() + begin, text.data() + end, w);
        // Moved on before the blank-line test, or a blank line would be read forever.
        begin = end + 1;
        if (w.empty()) continue;

        TimelineEvent e;
        e.line = static_cast<int>(std::min<long>(lineNo, INT_MAX));
        if (!parseNumber(w[0], e.seconds) || e.seconds < 0)
            return fail("expected a time in seconds, got " + quotedWord(w[0]));
        // Equal times are allowed and keep their order in the text: after events at 1 and 1, one
        // at 0.5 is refused.
        if (e.seconds < last) return fail("time " + w[0] + " goes back before the previous event");
        if (w.size() < 2)
            return fail(
                "expected \"joystick <h> <v>\", \"key <name>\", \"pointer ...\" or \"press "
                "<name>\" after the time");
        if (w[1] == "joystick") {
            double h = 0, v = 0;
            if (w.size() != 4 || !parseNumber(w[2], h) || !parseNumber(w[3], v))
                return fail("expected \"joystick <h> <v>\" with two numbers");
            if (std::fabs(h) > 1 || std::fabs(v) > 1)
                return fail("joystick values must lie in [-1, 1]");
            e.kind = TimelineEvent::Kind::Joystick;
            e.h = static_cast<float>(h);
            e.v = static_cast<float>(v);
        } else if (w[1] == "key") {
            if (w.size() != 3 || !validKeyName(w[2]))
                return fail("expected \"key <name>\" with one key name");
            // The form is tested before the name, so a malformed word gets the syntax message and
            // only a well-formed one is called unknown.
            if (!knownKey(w[2]))
                return fail("unknown key " + quotedWord(w[2]) +
                            " (expected N, Space, Escape or M)");
            e.kind = TimelineEvent::Kind::Key;
            e.key = w[2];
        } else if (w[1] == "pointer") {
            // parsePointer returns only the bare message, and fail adds the source and line.
            if (const engine::Status pointer = parsePointer(w, e); !pointer)
                return fail(pointer.message());
        } else if (w[1] == "press") {
            // Unlike a key, the name is not looked up here: parsing knows nothing of the scene's
            // entities.
            if (w.size() != 3 || !validKeyName(w[2]))
                return fail("expected \"press <name>\" with one entity name");
            e.kind = TimelineEvent::Kind::Press;
            e.key = w[2];
        } else {
            return fail("unknown event " + quotedWord(w[1]) +
                        " (expected joystick, key, pointer or press)");
        }
        last = e.seconds;
        t.events_.push_back(e);
    }
    return t;
}

// Read in pieces up to the limit, so that a device or pipe without an end (--input /dev/zero)
// is refused instead of filling the memory.
engine::Result<Timeline> Timeline::load(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return engine::Status::failure(path + ": cannot open the timeline");
    std::string text;
    char buffer[65536];
    // Reading goes on while the text is within the limit, so it can end up over it by at most one
    // buffer. That excess is how the size test below tells a file that is too large from one that
    // just fits.
    for (size_t n; text.size() <= kMaxBytes && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    // Asked before fclose, after which the stream may no longer be used.
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) return engine::Status::failure(path + ": cannot read the timeline");
    if (text.size() > kMaxBytes)
        return engine::Status::failure(path + ": the timeline is larger than " +
                                       std::to_string(kMaxBytes >> 20) + " MiB");
    return parse(text, path);
}

// Each event is handed out once, since next_ only moves forward. A call with an earlier time than
// before returns nothing new.
std::vector<TimelineEvent> Timeline::takeDue(double seconds) {
    std::vector<TimelineEvent> due;
    // The small allowance absorbs rounding in a clock summed from frame steps: ten steps of 0.1
    // add up to slightly less than 1, and an event at 1 is still due then.
    while (next_ < events_.size() && events_[next_].seconds <= seconds + 1e-9)
        due.push_back(events_[next_++]);
    return due;
}

}  // namespace venue
