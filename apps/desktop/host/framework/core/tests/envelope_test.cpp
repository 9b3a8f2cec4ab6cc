// What a page may post to the bridge: only a well-formed call gets through.
#include <gtest/gtest.h>

#include "framework/core/envelope.h"

namespace talvane::framework {
namespace {

TEST(Envelope, TakesTokenCommandAndArguments) {
  auto call = parse_envelope(R"({"token":"t0","command":"plugin:event|emit","args":{"event":"x"}})");
  ASSERT_TRUE(call.ok()) << call.error();
  EXPECT_EQ(call->token, "t0");
  EXPECT_EQ(call->command, "plugin:event|emit");
  EXPECT_EQ(call->args, (nlohmann::json{{"event", "x"}}));
  // Missing and null arguments both come out as an empty object.
  for (const char* no_args : {R"({"token":"t","command":"c"})", R"({"token":"t","command":"c","args":null})"}) {
    auto bare = parse_envelope(no_args);
    ASSERT_TRUE(bare.ok()) << no_args;
    EXPECT_EQ(bare->args, nlohmann::json::object());
  }
}

TEST(Envelope, RefusesEveryOtherShape) {
  // One more opening bracket than kMaxCallDepth, so the last entry is over the limit even before
  // the objects around it are counted.
  const std::string deep(kMaxCallDepth + 1, '[');
  for (const std::string& text : {
           // Token and command must both be present and be strings, and args must be an object
           // when it holds a value. The whole text must be complete, valid UTF-8 JSON with an
           // object at the top.
           std::string(R"({"command":"x","token":1})"),
           std::string(R"({"command":7,"token":"t"})"),
           std::string(R"({"command":"x"})"),
           std::string(R"({"token":"t"})"),
           std::string(R"({"token":"t","command":"x","args":[1]})"),
           std::string(R"({"token":"t","command":"x","args":"a"})"),
           std::string(R"({"token":null,"command":"x"})"),
           std::string(R"(["token","command"])"),
           std::string(R"("text")"),
           std::string("{\"token\":\"t\",\"command\":\"\xff\"}"),
           std::string(R"({"token":"t","command":"x",)"),
           std::string(""),
           R"({"token":"t","command":"x","args":{"a":)" + deep + "}}",
       }) {
    auto call = parse_envelope(text);
    ASSERT_FALSE(call.ok()) << text;
    // The error is the same fixed text for each shape, so it does not tell which rule was broken.
    EXPECT_EQ(call.error(), kMalformedCall);
  }
}

// The escaped quote after the 200 brackets must not be taken for the end of the string, or the
// brace behind it would count as nesting.
TEST(Envelope, DepthIsCountedOutsideStringsOnly) {
  std::string brackets(200, '[');
  auto call = parse_envelope(R"({"token":"t","command":"x","args":{"text":")" + brackets + R"(\"{"}})");
  ASSERT_TRUE(call.ok());
  EXPECT_EQ(call->args["text"], brackets + "\"{");
}

}  // namespace
}  // namespace talvane::framework
