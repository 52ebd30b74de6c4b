#include "bridge/routing/argument_reader.hpp"

#include <gtest/gtest.h>

namespace velmoria::bridge {
namespace {

// The value read, so that comparisons are on plain values; a failure is reported and yields T{}.
template <class T>
T value_of(std::expected<T, std::string> result) {
  if (!result) {
    ADD_FAILURE() << result.error();
    return T{};
  }
  return std::move(*result);
}

template <class T>
std::string error_of(const std::expected<T, std::string>& result) {
  return result ? std::string("<no error>") : result.error();
}

TEST(RoutingArguments, ReportsTheFourReasons) {
  const InvokeBody empty_object = Json::object();
  const InvokeBody bytes = Bytes{1, 2, 3};
  const InvokeBody not_object = Json::array({1});

  EXPECT_EQ(
      error_of(ArgumentReader(empty_object, "set_title").read<std::string>("value")),
      "invalid args `value` for command `set_title`: command set_title missing required key value");
  EXPECT_EQ(
      error_of(ArgumentReader(not_object, "set_title").read<std::string>("value")),
      "invalid args `value` for command `set_title`: command set_title missing required key value");
  EXPECT_EQ(
      error_of(ArgumentReader(bytes, "set_title").read<std::string>("value")),
      "invalid args `value` for command `set_title`: command set_title expected a value for key "
      "value but the IPC call used a bytes payload");
  // Bytes fail optional arguments too.
  EXPECT_EQ(
      error_of(ArgumentReader(bytes, "title").read<std::optional<std::string>>("label")),
      "invalid args `label` for command `title`: command title expected a value for key label "
      "but the IPC call used a bytes payload");
  EXPECT_EQ(error_of(ArgumentReader(empty_object, "join").read<std::string>("")),
            "invalid args `` for command `join`: command join has an argument with no name with a "
            "non-optional value");
  const InvokeBody number = Json{{"value", 5}};
  EXPECT_EQ(
      error_of(ArgumentReader(number, "set_title").read<std::string>("value")),
      "invalid args `value` for command `set_title`: invalid type: integer `5`, expected a string");
}

TEST(RoutingArguments, OptionalArgumentsMayBeAbsentOrNull) {
  const InvokeBody body = Json{{"label", nullptr}, {"given", "main"}};
  const ArgumentReader reader(body, "title");
  EXPECT_EQ(value_of(reader.read<std::optional<std::string>>("label")), std::nullopt);
  EXPECT_EQ(value_of(reader.read<std::optional<std::string>>("absent")), std::nullopt);
  EXPECT_EQ(value_of(reader.read<std::optional<std::string>>("given")), "main");
  // A required argument given as null is a wrong type, not a missing key.
  EXPECT_EQ(error_of(reader.read<std::string>("label")),
            "invalid args `label` for command `title`: invalid type: null, expected a string");
  EXPECT_EQ(value_of(reader.read<Json>("label")), Json(nullptr));
}

TEST(RoutingArguments, ConvertsTypedValues) {
  const InvokeBody body = Json{
      {"flag", true},
      {"ratio", 1.5},
      {"whole", 3},
      {"count", 4000000000u},
      {"offset", -7},
      {"items", {1, 2, 3}},
      {"uuid", Json(std::vector<int>(16, 255))},
      {"maybe", {1, nullptr}},
      {"anything", {{"a", 1}}},
  };
  const ArgumentReader reader(body, "command");
  EXPECT_EQ(value_of(reader.read<bool>("flag")), true);
  EXPECT_EQ(value_of(reader.read<double>("ratio")), 1.5);
  EXPECT_EQ(value_of(reader.read<double>("whole")), 3.0);
  EXPECT_EQ(value_of(reader.read<std::uint32_t>("count")), 4000000000u);
  EXPECT_EQ(value_of(reader.read<std::int32_t>("offset")), -7);
  EXPECT_EQ(value_of(reader.read<std::int64_t>("count")), 4000000000);
  EXPECT_EQ(value_of(reader.read<std::vector<std::uint8_t>>("items")),
            (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(value_of(reader.read<std::array<std::uint8_t, 16>>("uuid"))[15], 255);
  EXPECT_EQ(value_of(reader.read<std::vector<std::optional<int>>>("maybe")),
            (std::vector<std::optional<int>>{1, std::nullopt}));
  EXPECT_EQ(value_of(reader.read<Json>("anything")), (Json{{"a", 1}}));
}

TEST(RoutingArguments, NamesTheValueAndTheExpectedType) {
  const InvokeBody body = Json{
      {"text", "800"},
      {"fraction", 1.5},
      {"negative", -1},
      {"big", 300},
      {"flag", "yes"},
      {"short", Json(std::vector<int>(15, 0))},
      {"long", Json(std::vector<int>(17, 0))},
      {"overflow", {1, 256}},
      {"object", Json::object()},
  };
  const ArgumentReader reader(body, "cmd");
  const std::pair<std::string, std::string> cases[] = {
      {error_of(reader.read<double>("text")), "invalid type: string \"800\", expected f64"},
      {error_of(reader.read<std::uint32_t>("fraction")),
       "invalid type: floating point `1.5`, expected u32"},
      {error_of(reader.read<std::uint32_t>("negative")),
       "invalid value: integer `-1`, expected u32"},
      {error_of(reader.read<std::uint8_t>("big")), "invalid value: integer `300`, expected u8"},
      {error_of(reader.read<std::int8_t>("big")), "invalid value: integer `300`, expected i8"},
      {error_of(reader.read<bool>("flag")), "invalid type: string \"yes\", expected a boolean"},
      {error_of(reader.read<std::vector<int>>("text")),
       "invalid type: string \"800\", expected a sequence"},
      {error_of(reader.read<std::array<std::uint8_t, 16>>("short")),
       "invalid length 15, expected an array of length 16"},
      {error_of(reader.read<std::array<std::uint8_t, 16>>("long")),
       "invalid length 17, expected an array of length 16"},
      {error_of(reader.read<std::array<std::uint8_t, 16>>("object")),
       "invalid type: map, expected an array of length 16"},
      {error_of(reader.read<std::vector<std::uint8_t>>("overflow")),
       "invalid value: integer `256`, expected u8"},
  };
  for (const auto& [actual, reason] : cases) {
    EXPECT_TRUE(actual.ends_with("for command `cmd`: " + reason)) << actual;
  }
}

}  // namespace
}  // namespace velmoria::bridge
