/*
 * Checks base64 in both directions against known pairs, and that the decoder is strict about its
 * input.
 */
#include <gtest/gtest.h>

#include "framework/core/base64.h"

namespace talvane {
namespace {

struct Base64Case {
  std::string bytes;
  std::string text;
};

class Base64 : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64, EncodesWithPaddingAndDecodesBack) {
  EXPECT_EQ(base64_encode(GetParam().bytes), GetParam().text);
  EXPECT_EQ(base64_decode(GetParam().text), GetParam().bytes);
}

// The test vectors of RFC 4648, plus bytes that use "+" and "/".
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                           Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                                           Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"},
                                           Base64Case{"\xfb\xff\xbf", "+/+/"}));

// The refused texts cover missing and surplus padding, data after a padded group, padding in the
// wrong place, a line end, a blank, and the URL-safe characters "-" and "_". A lenient decoder
// would accept several of these.
TEST(Base64, RefusesWhatIsNotWholePaddedGroups) {
  for (const char* text : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm8=Zg==", "Zm9v\n", "Zm 9", "Zm-_", "=Zm9", "Zg=a"})
    EXPECT_FALSE(base64_decode(text).has_value()) << "'" << text << "'";
}

}  // namespace
}  // namespace talvane
