// A small strict JSON reader for checking the program's outputs. Throws
// std::runtime_error on anything that is not valid JSON.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testjson {

// Holds one parsed JSON value. Only the fields that belong to its type are filled, and a default
// Value is Null. Object members are kept as a vector in file order, so duplicate keys are kept,
// and lookups find the first of them.
struct Value {
    enum Type { Null, Bool, Number, String, Array, Object } type = Null;
    bool b = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;  // in file order

    // A linear scan over the members. On a non-object it is always false, because members is
    // empty.
    bool Has(std::string_view key) const {
        for (const auto& m : members)
            if (m.first == key) return true;
        return false;
    }
    // Throws when the key is missing. That includes every non-object, since those have no members.
    const Value& operator[](std::string_view key) const {
        for (const auto& m : members)
            if (m.first == key) return m.second;
        throw std::runtime_error("no member " + std::string(key));
    }
    // Both a non-array and an index past the end throw, rather than reading out of range.
    const Value& operator[](size_t i) const {
        if (type != Array || i >= items.size()) throw std::runtime_error("no item " + std::to_string(i));
        return items[i];
    }
    // Truncates toward zero through static_cast, so 2.9 gives 2 and -2.9 gives -2. Only Number is
    // accepted.
    int Int() const {
        if (type != Number) throw std::runtime_error("not a number");
        return static_cast<int>(number);
    }
};

// A recursive-descent parser over a string_view it does not own, so the text must outlive the
// Reader. pos_ only moves forward and is the offset reported in every error.
class Reader {
   public:
    explicit Reader(std::string_view text) : s_(text) {}

    // The whole text must be one value; only whitespace may follow it. "1 2" fails with "trailing
    // text at offset 2".
    Value ReadDocument() {
        Value v = ReadValue();
        SkipSpace();
        if (pos_ != s_.size()) Fail("trailing text");
        return v;
    }

   private:
    // Reports the offset at which the problem was found, not where the value started.
    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(pos_));
    }
    // Only the four JSON whitespace characters count; any other byte stops the skip.
    void SkipSpace() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t'))
            ++pos_;
    }
    // Skips whitespace first, so callers never skip before punctuation.
    bool Eat(char c) {
        SkipSpace();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Eat(c)) Fail(std::string("expected '") + c + "'");
    }
    // Skips no whitespace, because ReadValue has already done so. substr clamps at the end of the
    // text, so a short remainder simply fails to match.
    bool Word(std::string_view w) {
        if (s_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }
    // Encodes a code point in one to four bytes. U+00E9 gives 0xC0|3 and 0x80|0x29, which are the
    // bytes C3 A9.
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    // Bytes that are not escapes are copied as they are. A raw byte below 0x20 is refused, as JSON
    // requires.
    std::string ReadString() {
        Expect('"');
        std::string out;
        while (true) {
            if (pos_ >= s_.size()) Fail("unterminated string");
            unsigned char c = static_cast<unsigned char>(s_[pos_++]);
            if (c == '"') return out;
            if (c < 0x20) Fail("raw control character in string");
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (pos_ >= s_.size()) Fail("bad escape");
            char e = s_[pos_++];
            switch (e) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    if (pos_ + 4 > s_.size()) Fail("bad \\u escape");
                    unsigned cp =
                        static_cast<unsigned>(std::stoul(std::string(s_.substr(pos_, 4)), nullptr, 16));
                    pos_ += 4;
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    Fail("bad escape");
            }
        }
    }
    // Chooses the kind of value from its first non-space character. Containers recurse back into
    // this method for every element.
    Value ReadValue() {
        SkipSpace();
        if (pos_ >= s_.size()) Fail("unexpected end");
        Value v;
        char c = s_[pos_];
        if (c == '{') {
            ++pos_;
            v.type = Value::Object;
            // An empty container closes at once. After each comma another element is required, so
            // a trailing comma fails when the next item is read.
            if (Eat('}')) return v;
            do {
                SkipSpace();
                std::string key = ReadString();
                Expect(':');
                v.members.emplace_back(key, ReadValue());
            } while (Eat(','));
            Expect('}');
        } else if (c == '[') {
            ++pos_;
            v.type = Value::Array;
            if (Eat(']')) return v;
            do {
                v.items.push_back(ReadValue());
            } while (Eat(','));
            Expect(']');
        } else if (c == '"') {
            v.type = Value::String;
            v.text = ReadString();
        } else if (Word("null")) {
            v.type = Value::Null;
        } else if (Word("true")) {
            v.type = Value::Bool;
            v.b = true;
        } else if (Word("false")) {
            v.type = Value::Bool;
        } else {
            // JSON number grammar: -?(0|[1-9]d*)(.d+)?([eE][+-]?d+)?
            size_t start = pos_;
            auto digits = [&] {
                size_t d = pos_;
                while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
                return pos_ > d;
            };
            if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
            if (pos_ < s_.size() && s_[pos_] == '0') {
                ++pos_;
            } else if (!digits()) {
                Fail("bad value");
            }
            if (pos_ < s_.size() && s_[pos_] == '.') {
                ++pos_;
                if (!digits()) Fail("bad fraction");
            }
            if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
                ++pos_;
                if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
                if (!digits()) Fail("bad exponent");
            }
            v.type = Value::Number;
            // strtod converts only the slice the checks accepted, from start to pos_.
            v.number = std::strtod(std::string(s_.substr(start, pos_ - start)).c_str(), nullptr);
        }
        return v;
    }

    // A view of the caller's text; nothing is copied.
    std::string_view s_;
    size_t pos_ = 0;
};

// A one-call entry point. Any invalid text throws std::runtime_error with an offset.
inline Value Parse(std::string_view text) {
    return Reader(text).ReadDocument();
}

}  // namespace testjson
