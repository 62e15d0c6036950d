// The join code: made from characters that cannot be mistaken, read back
// from what a person types, and split from the address it follows.
#include "net/join_code.h"

#include <gtest/gtest.h>

#include <set>

namespace vm::net {
namespace {

TEST(JoinCode, AMadeCodeIsReadBackAsItIsAndDiffersEachTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string code = NewJoinCode();
        ASSERT_EQ(code.size(), kJoinCodeLength);
        for (char c : code) ASSERT_NE(kJoinCodeAlphabet.find(c), std::string_view::npos) << code;
        std::string back;
        ASSERT_TRUE(ReadJoinCode(code, back));
        EXPECT_EQ(back, code);
        seen.insert(code);
    }
    // 31^5 codes: a repeat among fifty comes once in some 20 000 runs, two never.
    EXPECT_GE(seen.size(), 49u);
}

TEST(JoinCode, TypedCodesAreReadOrRefused) {
    struct Case {
        const char* typed;
        const char* read;  // nullptr: refused
    };
    for (const Case& c : {Case{"k4pz7", "K4PZ7"}, Case{"SOLID", "S011D"}, Case{"K4PZ", "K4PZ"},
                          Case{"K4PZ7K4P", "K4PZ7K4P"}, Case{"K4P", nullptr}, Case{"K4PZ7K4PZ", nullptr},
                          Case{"K4 Z7", nullptr}, Case{"K4-Z7", nullptr}, Case{"", nullptr}}) {
        std::string code = "unchanged";
        EXPECT_EQ(ReadJoinCode(c.typed, code), c.read != nullptr) << c.typed;
        EXPECT_EQ(code, c.read ? c.read : "unchanged") << c.typed;
    }
}

TEST(JoinCode, TheAddressAndItsCodeAreOneString) {
    std::string hostPort, code, error;
    ASSERT_TRUE(SplitJoinAddress("198.51.100.7:7460/k4pz7", hostPort, code, error)) << error;
    EXPECT_EQ(hostPort, "198.51.100.7:7460");
    EXPECT_EQ(code, "K4PZ7");
    EXPECT_EQ(JoinAddress(hostPort, code), "198.51.100.7:7460/K4PZ7");
    ASSERT_TRUE(SplitJoinAddress("host.example:7460", hostPort, code, error)) << error;
    EXPECT_EQ(hostPort, "host.example:7460");
    EXPECT_EQ(code, "");
    EXPECT_EQ(JoinAddress(hostPort, code), "host.example:7460");
    for (const char* bad : {"h:7460/", "h:7460/K4", "h:7460/K4PZ/7"}) {
        EXPECT_FALSE(SplitJoinAddress(bad, hostPort, code, error)) << bad;
        EXPECT_NE(error.find("join code"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vm::net
