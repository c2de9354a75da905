#include "apps/venue/timeline.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace venue {
namespace {

// Keys are plain names: letters, digits and a few marks, so they can't smuggle anything in.
bool validKeyName(const std::string& k) {
    if (k.empty() || k.size() > 32) return false;
    for (char c : k)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(out);
}

}  // namespace

std::optional<Timeline> Timeline::parse(const std::string& text, const std::string& name,
                                        std::string& error) {
    Timeline t;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double last = 0;
    auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;

        TimelineEvent e;
        e.line = lineNo;
        if (!parseNumber(w[0], e.seconds) || e.seconds < 0)
            return fail("expected a time in seconds, got \"" + w[0] + "\"");
        if (e.seconds < last) return fail("time " + w[0] + " goes back before the previous event");
        if (w.size() < 2)
            return fail("expected \"joystick <h> <v>\" or \"key <name>\" after the time");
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
            e.kind = TimelineEvent::Kind::Key;
            e.key = w[2];
        } else {
            return fail("unknown event \"" + w[1] + "\" (expected joystick or key)");
        }
        last = e.seconds;
        t.events_.push_back(e);
    }
    return t;
}

std::optional<Timeline> Timeline::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the timeline";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

std::vector<TimelineEvent> Timeline::takeDue(double seconds) {
    std::vector<TimelineEvent> due;
    while (next_ < events_.size() && events_[next_].seconds <= seconds + 1e-9)
        due.push_back(events_[next_++]);
    return due;
}

}  // namespace venue
