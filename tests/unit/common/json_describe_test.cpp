/*
 * Tests describe_json_value, which names each kind of JSON value and shows scalars in backticks or
 * strings in quotes, and invalid_type_text, which builds "invalid type: X, expected Y" from that
 * description.
 */
#include "common/json_describe.hpp"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

TEST(JsonDescribe, NamesEachKindOfValue) {
  const std::pair<Json, std::string> cases[] = {
      {Json(nullptr), "null"},
      {Json(true), "boolean `true`"},
      {Json(-5), "integer `-5`"},
      {Json(7u), "integer `7`"},
      {Json(1.5), "floating point `1.5`"},
      {Json(2.0), "floating point `2.0`"},
      {Json("a\"b"), "string \"a\\\"b\""},
      {Json::array({1}), "sequence"},
      {Json::object(), "map"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(describe_json_value(value), text) << value.dump();
}

TEST(JsonDescribe, InvalidTypeText) {
  EXPECT_EQ(invalid_type_text(Json("800"), "f64"), "invalid type: string \"800\", expected f64");
}

}  // namespace
}  // namespace velmoria
