/*
 * Turns a DataValue tree into JSON text by walking it recursively and appending to one shared
 * output string. The walk carries the depth, which matters only for the indentation of pretty
 * output. Strings and numbers have their own writers, and object keys go through the same string
 * writer as values, so both are escaped alike.
 */
#include "engine/scene/json_writer.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

void writeString(const std::string& s, std::string& out) {
    out += '"';
    // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative and
    // pass the test for control characters below. As it is, such bytes are copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void writeNumber(double n, std::string& out) {
    if (!std::isfinite(n)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    char buf[32];
    // Whole values below 1e15 print in full, so 3.0 gives 3. The rest get nine significant digits,
    // enough for a float: 0.1f held as a double gives 0.100000001.
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", n);
    else
        std::snprintf(buf, sizeof buf, "%.9g", n);
    out += buf;
}

void write(const DataValue& v, bool pretty, int depth, std::string& out) {
    // Does nothing in compact mode, so the code below can call it without checking pretty.
    auto newline = [&](int d) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<size_t>(d) * 2, ' ');
    };
    switch (v.kind()) {
        case DataValue::Kind::Null:
            out += "null";
            break;
        case DataValue::Kind::Bool:
            out += v.asBool() ? "true" : "false";
            break;
        case DataValue::Kind::Number:
            writeNumber(v.asNumber(), out);
            break;
        case DataValue::Kind::String:
            writeString(v.asString(), out);
            break;
        case DataValue::Kind::Array: {
            // Arrays of plain values stay on one line; arrays of objects or arrays get a line each.
            bool nested = false;
            for (const DataValue& item : v.items())
                nested = nested || item.isObject() || item.isArray();
            out += '[';
            for (size_t i = 0; i < v.items().size(); ++i) {
                // A nested array breaks the line after the comma, so a space there would be left
                // trailing. Pretty output gives [1, 2] for plain items, compact output [1,2].
                if (i) out += (pretty && !nested) ? ", " : ",";
                if (nested) newline(depth + 1);
                write(v.items()[i], pretty, depth + 1, out);
            }
            if (nested && !v.items().empty()) newline(depth);
            out += ']';
            break;
        }
        case DataValue::Kind::Object: {
            out += '{';
            for (size_t i = 0; i < v.members().size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                writeString(v.members()[i].first, out);
                out += pretty ? ": " : ":";
                write(v.members()[i].second, pretty, depth + 1, out);
            }
            // An empty object stays {} on one line.
            if (!v.members().empty()) newline(depth);
            out += '}';
            break;
        }
    }
}

}  // namespace

std::string toJson(const DataValue& value, bool pretty) {
    std::string out;
    write(value, pretty, 0, out);
    return out;
}

}  // namespace engine
