/*
 * Builds JSON text by appending to a caller's string. AppendJsonString and AppendJsonDouble turn
 * one string or number into JSON, and JsonWriter calls them while it tracks nesting. Open and
 * Close move depth_ and reset the per-level hasItems_ flag. Every key and value first passes
 * through BeforeValue, which writes the comma and, when pretty, a newline and indentation. Key
 * sets afterKey_ so that the value following it gets no separator of its own.
 */
#include "harness/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vm {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 if the bytes
// there do not form one (overlong forms, surrogates and values above
// U+10FFFF are invalid).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t need;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        // E0 needs a second byte of A0 or more, which refuses overlong forms, and ED stops at 9F,
        // which refuses surrogates.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        // F0 needs 90 or more, which refuses overlong forms, and F4 stops at 8F, which keeps the
        // value at or below U+10FFFF.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        // This covers bare continuation bytes 80–BF, the overlong leads C0 and C1, and F5–FF.
        return 0;
    }
    // The last continuation byte sits at i + need. For example, a two-byte lead at i = 4 in a
    // 5-byte text gives 4 + 1 = 5, which is past the end.
    if (i + need >= s.size()) return 0;  // cut short by the end of the text
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k <= need; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return need + 1;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view s) {
    static const char kHex[] = "0123456789abcdef";
    out.push_back('"');
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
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
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out.push_back(kHex[c >> 4]);
                        out.push_back(kHex[c & 15]);
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            ++i;
            continue;
        }
        // A broken sequence is replaced one byte at a time. For example, E2 82 followed by ASCII
        // yields two U+FFFD before the ASCII.
        const size_t len = Utf8SequenceLength(s, i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for a stray byte
            ++i;
        } else {
            out.append(s.substr(i, len));
            i += len;
        }
    }
    out.push_back('"');
}

void AppendJsonDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[32];
    // With no format given, to_chars writes the shortest text that reads back as the same double.
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

void JsonWriter::NewLine() {
    out_.push_back('\n');
    out_.append(static_cast<size_t>(depth_) * 2, ' ');
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ > 0) {
        // Levels deeper than kMaxDepth share the last flag, which keeps the index in bounds.
        bool& hasItems = hasItems_[std::min(depth_, kMaxDepth) - 1];
        if (hasItems) out_.push_back(',');
        hasItems = true;
        if (pretty_) NewLine();
    }
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendJsonString(out_, key);
    out_.push_back(':');
    if (pretty_) out_.push_back(' ');
    afterKey_ = true;
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    out_.push_back(bracket);
    if (depth_ < kMaxDepth) hasItems_[depth_] = false;
    ++depth_;
}

void JsonWriter::Close(char bracket) {
    --depth_;
    // Only a container that got items breaks the line, so an empty one prints as {} or []. The
    // lowered depth lines the bracket up with its opener.
    if (pretty_ && depth_ < kMaxDepth && hasItems_[depth_]) NewLine();
    out_.push_back(bracket);
}

void JsonWriter::Int(long long value) {
    BeforeValue();
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, result.ptr);
}

void JsonWriter::Double(double value) {
    BeforeValue();
    AppendJsonDouble(out_, value);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendJsonString(out_, value);
}

}  // namespace vm
