// The join code: a few characters the host shows beside its address, so
// that only the friend it was given to can take the second seat. It is
// written after the address, "198.51.100.7:7460/K4PZ7", one string to copy.
#pragma once

#include <string>
#include <string_view>

namespace vm::net {

// Letters and digits that cannot be taken for one another when read out or
// typed: no 0/O, 1/I/L.
inline constexpr std::string_view kJoinCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr size_t kJoinCodeLength = 5;  // what a host makes
inline constexpr size_t kMinJoinCode = 4;     // what a host or joiner accepts
inline constexpr size_t kMaxJoinCode = 8;

// A fresh code of kJoinCodeLength characters, from the system's random source.
std::string NewJoinCode();

// Reads a code typed by a person: kMinJoinCode..kMaxJoinCode letters or
// digits, false otherwise. Lower case is read as upper case, and the
// look-alikes as one: O as 0, I and L as 1 (a made code has none of them).
bool ReadJoinCode(std::string_view text, std::string& code);

// "HOST:PORT" or "HOST:PORT/CODE" split in two (the code read as above);
// the host part is not looked up here. False with a message otherwise.
bool SplitJoinAddress(std::string_view text, std::string& hostPort, std::string& code, std::string& error);

// "HOST:PORT/CODE", or "HOST:PORT" without a code.
std::string JoinAddress(std::string_view hostPort, std::string_view code);

}  // namespace vm::net
