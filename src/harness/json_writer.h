// A small JSON writer for the state dump and the per-frame trace.
//
// It appends to a caller-owned string, so a writer that is reused frame
// after frame (with the string cleared, not freed) allocates nothing once the
// string has grown to its working size.
#pragma once

#include <string>
#include <string_view>

namespace vm {

// Appends s as a quoted JSON string. Control characters, quotes and
// backslashes are escaped; valid UTF-8 passes through unchanged and every
// byte that is not part of a valid UTF-8 sequence becomes U+FFFD, so the
// result is always valid JSON.
void AppendJsonString(std::string& out, std::string_view s);

// Appends a number in the shortest form that reads back as the same double;
// NaN and infinities, which JSON cannot hold, become null.
void AppendJsonDouble(std::string& out, double value);

class JsonWriter {
   public:
    // pretty: newlines and two-space indentation; otherwise compact.
    explicit JsonWriter(std::string& out, bool pretty = false) : out_(out), pretty_(pretty) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The next value is this member's value.
    void Key(std::string_view key);

    void Int(long long value);
    void Double(double value);
    void Bool(bool value);
    void Null();
    void String(std::string_view value);

    // Key and value in one call.
    void Int(std::string_view key, long long value) { Key(key), Int(value); }
    void Double(std::string_view key, double value) { Key(key), Double(value); }
    void Bool(std::string_view key, bool value) { Key(key), Bool(value); }
    void String(std::string_view key, std::string_view value) { Key(key), String(value); }

   private:
    static constexpr int kMaxDepth = 32;

    void Open(char bracket);
    void Close(char bracket);
    // Comma and indentation before a value or a key.
    void BeforeValue();
    void NewLine();

    std::string& out_;
    bool pretty_;
    int depth_ = 0;
    bool hasItems_[kMaxDepth] = {};
    bool afterKey_ = false;
};

}  // namespace vm
