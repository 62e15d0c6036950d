/*
 * Makes, reads and rebuilds the short join codes written after a host address. NewJoinCode draws
 * characters from kJoinCodeAlphabet. ReadJoinCode upper-cases typed text and folds look-alike
 * characters before checking it. SplitJoinAddress cuts the text at the first slash and reads the
 * part after it as a code, and JoinAddress puts the two parts back together.
 */
#include "net/join_code.h"

#include <random>

namespace vm::net {

std::string NewJoinCode() {
    std::random_device rd;
    // Inclusive bounds, so any of the alphabet's 31 characters can be drawn.
    std::uniform_int_distribution<size_t> pick(0, kJoinCodeAlphabet.size() - 1);
    std::string code;
    for (size_t i = 0; i < kJoinCodeLength; ++i) code += kJoinCodeAlphabet[pick(rd)];
    return code;
}

bool ReadJoinCode(std::string_view text, std::string& code) {
    if (text.size() < kMinJoinCode || text.size() > kMaxJoinCode) return false;
    std::string out;
    for (char c : text) {
        // Folding happens before the character check, so "k4pzl" reads as "K4PZ1"; the digits 0
        // and 1 pass the check.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
        out += c;
    }
    code = out;
    return true;
}

bool SplitJoinAddress(std::string_view text, std::string& hostPort, std::string& code, std::string& error) {
    const size_t slash = text.find('/');
    hostPort = std::string(text.substr(0, slash));
    code.clear();
    // Without a slash, the whole text is the host part and the code stays empty.
    if (slash == std::string_view::npos) return true;
    if (!ReadJoinCode(text.substr(slash + 1), code)) {
        error = "the join code after '/' needs " + std::to_string(kMinJoinCode) + " to " +
                std::to_string(kMaxJoinCode) + " of the characters " + std::string(kJoinCodeAlphabet) +
                ", not '" + std::string(text.substr(slash + 1)) + "'";
        return false;
    }
    return true;
}

std::string JoinAddress(std::string_view hostPort, std::string_view code) {
    std::string out(hostPort);
    if (!code.empty()) out += "/" + std::string(code);
    return out;
}

}  // namespace vm::net
