/*
 * Turns JSON text or a file into a DataValue, and can also pull out one top-level string without
 * reading the rest. The nlohmann SAX parser drives both jobs: it reports what it reads through
 * callbacks, and a callback that answers false stops it. TreeBuilder keeps one frame per open
 * container and adds a finished value to the frame on top; a value finished with no frame open is
 * the result. TopLevelPeek keeps only a depth, a flag and the string found, and answers false both
 * when it has the string and when there can be none.
 */
#include "engine/scene/json_reader.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the DataValue tree from the parser's events, with an explicit stack (no recursion).
class TreeBuilder {
public:
    using string_t = Json::string_t;

    explicit TreeBuilder(const std::string& text) : text_(text) {}

    bool null() { return add(DataValue()); }
    bool boolean(bool b) { return add(DataValue::boolean(b)); }
    // DataValue numbers are doubles here, so an integer beyond 2^53 may be rounded:
    // 9007199254740993 becomes 9007199254740992.
    bool number_integer(Json::number_integer_t n) {
        return add(DataValue::number(static_cast<double>(n)));
    }
    bool number_unsigned(Json::number_unsigned_t n) {
        return add(DataValue::number(static_cast<double>(n)));
    }
    bool number_float(Json::number_float_t n, const string_t&) {
        if (!std::isfinite(n)) return fail("number out of range at " + path());
        return add(DataValue::number(n));
    }
    bool string(string_t& s) { return add(DataValue::string(std::move(s))); }
    bool binary(Json::binary_t&) { return fail("binary data at " + path()); }

    bool start_object(std::size_t) { return open(DataValue::Kind::Object); }
    bool key(string_t& k) {
        // The parser sends keys only inside an open object, so the stack has a frame here.
        Frame& f = stack_.back();
        // insert copies k, because the message and the move below still need it.
        if (!f.keys.insert(k).second)
            return fail("duplicate key \"" + k + "\" in the object at " + path(false));
        f.key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(DataValue::Kind::Array); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) {
        return fail(where(position) + ": " + reason(ex.what()));
    }

    DataValue& result() { return result_; }
    // Why the parse stopped (the parser's callbacks answer only go on or stop).
    Status failure() const { return Status::failure(error_.empty() ? "cannot parse" : error_); }

private:
    // One container still being read: items fills for an array, members for an object. keys holds
    // the names seen so far, and key the one whose value comes next.
    struct Frame {
        DataValue::Kind kind;
        std::vector<DataValue> items;
        DataValue::Members members;
        std::unordered_set<std::string> keys;
        std::string key;
    };

    // Keeps only the first message and returns false, so a callback can record the reason and stop
    // the parser in one statement.
    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    bool open(DataValue::Kind kind) {
        // The stack holds the containers already open, so 64 levels pass and the 65th is refused
        // before its frame is pushed.
        if (static_cast<int>(stack_.size()) >= JsonReader::kMaxDepth)
            return fail("nesting deeper than " + std::to_string(JsonReader::kMaxDepth) +
                        " levels at " + path());
        stack_.push_back(Frame{kind, {}, {}, {}, {}});
        return true;
    }

    bool close() {
        // The frame must leave the stack before add runs, because add stores into the frame on
        // top. For {"a":[1]} the end of the array pops its frame, then puts [1] under a in the
        // object.
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        return add(f.kind == DataValue::Kind::Object ? DataValue::object(std::move(f.members))
                                                     : DataValue::array(std::move(f.items)));
    }

    bool add(DataValue v) {
        if (stack_.empty()) {
            result_ = std::move(v);
        } else if (stack_.back().kind == DataValue::Kind::Object) {
            Frame& f = stack_.back();
            f.members.emplace_back(std::move(f.key), std::move(v));
            // A moved-from string has unspecified content, so it is emptied explicitly.
            f.key.clear();
        } else {
            stack_.back().items.push_back(std::move(v));
        }
        return true;
    }

    // The JSON path of the value being read, e.g. /entities/3/name; without the last key, the
    // path of the innermost object.
    std::string path(bool withLastKey = true) const {
        // An array's size is the index of the value being read, as that value is not added yet. In
        // the example the frames are an object at key entities, an array holding 3 items and an
        // object at key name; a duplicate key there gives /entities/3.
        std::string p;
        for (size_t i = 0; i < stack_.size(); ++i) {
            const Frame& f = stack_[i];
            if (f.kind == DataValue::Kind::Array)
                p += "/" + std::to_string(f.items.size());
            else if (withLastKey || i + 1 < stack_.size())
                p += "/" + f.key;
        }
        return p.empty() ? "/" : p;
    }

    // Line and column of a byte offset, both from 1.
    std::string where(std::size_t position) const {
        if (position > text_.size()) position = text_.size();
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < position; ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    // The library's message without its id and position prefix.
    static std::string reason(const std::string& what) {
        std::string r = what;
        if (r.rfind("[json.exception.", 0) == 0) {
            size_t close = r.find("] ");
            if (close != std::string::npos) r = r.substr(close + 2);
        }
        if (r.rfind("parse error", 0) == 0) {
            size_t colon = r.find(": ");
            if (colon != std::string::npos) r = r.substr(colon + 2);
        }
        return r;
    }

    // Held by reference, so the text must outlive the builder, as it does in parse().
    const std::string& text_;
    std::vector<Frame> stack_;
    DataValue result_;
    std::string error_;
};

// Follows the parser only until the top-level key's value; any event that settles the answer
// stops it.
class TopLevelPeek {
public:
    using string_t = Json::string_t;

    explicit TopLevelPeek(const std::string& key) : key_(key) {}

    bool null() { return other(); }
    bool boolean(bool) { return other(); }
    bool number_integer(Json::number_integer_t) { return other(); }
    bool number_unsigned(Json::number_unsigned_t) { return other(); }
    bool number_float(Json::number_float_t, const string_t&) { return other(); }
    bool binary(Json::binary_t&) { return other(); }
    bool string(string_t& s) {
        if (!wanted_) return depth_ > 0;
        found_ = std::move(s);
        return false;
    }
    bool start_object(std::size_t) { return open(); }
    // An array as the whole text has no top-level key, so it ends the peek at once.
    bool start_array(std::size_t) { return depth_ > 0 && open(); }
    bool end_object() { return --depth_, true; }
    bool end_array() { return --depth_, true; }
    bool key(string_t& k) {
        // Depth 1 is the outermost object, so the same name in a nested object does not match. The
        // flag needs no reset, because the value that follows a match stops the parse whatever its
        // type.
        wanted_ = depth_ == 1 && k == key_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    std::optional<std::string>& found() { return found_; }

private:
    // True means skip: a plain value is passed over unless it belongs to the wanted key or is the
    // whole text.
    bool other() { return !wanted_ && depth_ > 0; }
    bool open() {
        if (wanted_) return false;
        ++depth_;
        return true;
    }

    const std::string& key_;
    int depth_ = 0;
    bool wanted_ = false;  // the last key read was the top-level key asked for
    std::optional<std::string> found_;
};

}  // namespace

std::optional<std::string> JsonReader::peekTopLevelString(const std::string& text,
                                                          const std::string& key) {
    TopLevelPeek peek(key);
    try {
        // The returned bool is ignored, since it is false for a found string and for broken text
        // alike; found_ tells them apart.
        Json::sax_parse(text, &peek);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return std::move(peek.found());
}

Result<DataValue> JsonReader::parse(const std::string& text) {
    if (text.size() > kMaxBytes)
        return Status::failure("the text is larger than " + std::to_string(kMaxBytes >> 20) +
                               " MiB");
    TreeBuilder builder(text);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &builder);
    } catch (const std::exception& e) {
        return Status::failure(std::string("cannot parse: ") + e.what());
    }
    if (!ok) return builder.failure();
    return std::move(builder.result());
}

Result<DataValue> JsonReader::parseFile(const std::string& path) {
    const Result<std::string> text = readFile(path);
    if (!text) return text.status();
    return parse(*text);
}

Result<std::string> JsonReader::readFile(const std::string& path) {
    // With an error code passed in, the filesystem calls report failure through it instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // A directory exists but is not a regular file, so it does not get the NotFound kind.
        if (std::filesystem::exists(path, ec)) return Status::failure("not a regular file");
        return Status::failure("no such file", Status::Kind::NotFound);
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Status::failure("cannot open the file");
    std::string data;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        data.append(buffer, n);
        // Stops at the first chunk that crosses the limit, so a huge file costs at most one buffer
        // beyond kMaxBytes. A file of exactly kMaxBytes passes.
        if (data.size() > kMaxBytes) break;
    }
    // fread gives 0 both at the end of the file and on an error. ferror tells them apart and must
    // be asked before fclose ends the stream.
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) return Status::failure("cannot read the file");
    if (data.size() > kMaxBytes)
        return Status::failure(
            "the file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB",
            Status::Kind::TooLarge);
    return data;
}

}  // namespace engine
