/*
 * Turns an ipc custom-scheme request into an InvokeMessage. The command comes from the decoded
 * path, and the invoke key, Origin, callback id and error id come from headers. The body is read
 * according to Content-Type and is taken as raw bytes when that header is missing. Each step
 * returns its own error text, and the first failure stops the parse, so later fields are never
 * checked. The shared checks for header text, numbers, URLs and JSON come from wire_text.
 */
#include "bridge/transport/scheme_request_parser.hpp"

#include <boost/url/decode_view.hpp>
#include <boost/url/pct_string_view.hpp>

#include "bridge/transport/media_type.hpp"
#include "bridge/transport/wire_text.hpp"
#include "common/reserved_names.hpp"

namespace velmoria::bridge {
namespace {

constexpr std::string_view octet_stream = "application/octet-stream";
constexpr std::string_view json_type = "application/json";

// The reserved word as it starts the transport's header names ("Velmo").
constexpr std::string_view header_word = "Velmo";

// Percent-decodes a path. A "%" without two hex digits after it stands for itself.
std::string percent_decode(std::string_view encoded) {
  // Lone "%" signs are turned into "%25" first, so the decoder sees only valid escapes: "a%zz"
  // becomes "a%25zz" and decodes back to "a%zz".
  const auto escaped = escape_lone_percents(encoded);
  const auto percent_encoded = boost::urls::make_pct_string_view(escaped);
  if (!percent_encoded) return std::string(encoded);  // not reached: every "%" now starts an escape
  std::string decoded;
  decoded.reserve(percent_encoded->decoded_size());
  // Decoding can produce any bytes, including ones that are not UTF-8.
  for (const char c : boost::urls::decode_view(*percent_encoded)) decoded += c;
  return decoded;
}

std::string command_from_path(std::string_view path) {
  // Drops the leading "/" and any query, so "/plugin%3Aapp%7Cname?x=1" yields the command
  // "plugin:app|name".
  if (!path.empty()) path.remove_prefix(1);
  if (const auto query = path.find('?'); query != std::string_view::npos)
    path = path.substr(0, query);
  // Invalid UTF-8 left by percent-decoding becomes U+FFFD, so the command is always a valid
  // string.
  return utf8_lossy(percent_decode(path));
}

std::expected<std::string_view, std::string> required_text_header(const HeaderList& headers,
                                                                  std::string_view name,
                                                                  std::string_view not_text_error) {
  const auto value = find_header(headers, name);
  // A missing header and a header that is not text give different messages. When a name repeats,
  // the first header with that name is used.
  if (!value) return std::unexpected("missing " + std::string(name) + " header");
  if (!is_visible_ascii(*value)) return std::unexpected(std::string(not_text_error));
  return *value;
}

std::expected<std::uint32_t, std::string> id_header(const HeaderList& headers,
                                                    std::string_view name,
                                                    std::string_view id_kind) {
  // Gives texts such as "Velmo callback header value must be a string" or "... must be a numeric
  // string".
  const auto prefix =
      std::string(header_word) + " " + std::string(id_kind) + " header value must be a ";
  const auto text = required_text_header(headers, name, prefix + "string");
  if (!text) return std::unexpected(text.error());
  // Accepts "12", "+12" and "007", and rejects "-1", "1.0", " 12" and values above 4294967295.
  const auto id = parse_decimal_u32(*text);
  if (!id) return std::unexpected(prefix + "numeric string");
  return *id;
}

std::expected<InvokeBody, std::string> read_body(const MediaType& media_type, const Bytes& body) {
  // An octet-stream body passes through as bytes, unchanged and unparsed.
  if (media_type.is(octet_stream)) return InvokeBody(body);
  if (media_type.is(json_type)) {
    // An empty JSON body counts as an empty object rather than a parse error.
    if (body.empty()) return InvokeBody(Json::object());
    auto parsed =
        parse_page_json(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    if (!parsed) return std::unexpected(parsed.error());
    return InvokeBody(std::move(*parsed));
  }
  // Any other media type is refused, and the message names the type as it was sent.
  return std::unexpected("content type " + media_type.text + " is not implemented");
}

}  // namespace

std::expected<InvokeMessage, std::string> parse_scheme_request(const SchemeRequest& request) {
  const auto& headers = request.headers;
  InvokeMessage message;
  message.command = command_from_path(request.path);

  // This default applies when Content-Type is absent or holds bytes that are not visible ASCII.
  // Such a header is ignored, while one that parse_media_type rejects ends the parse with its
  // error.
  MediaType media_type{std::string(octet_stream), "application", "octet-stream", false};
  if (const auto content_type = find_header(headers, "Content-Type");
      content_type && is_visible_ascii(*content_type)) {
    auto parsed = parse_media_type(*content_type);
    if (!parsed) return std::unexpected(parsed.error());
    media_type = std::move(*parsed);
  }

  const auto key =
      required_text_header(headers, names::invoke_key_header,
                           std::string(header_word) + " invoke key header value must be a string");
  if (!key) return std::unexpected(key.error());
  message.invoke_key = std::string(*key);

  const auto origin =
      required_text_header(headers, "Origin", "Origin header value must be a string");
  if (!origin) return std::unexpected(origin.error());
  // The Origin header stands in for the page URL. Characters the engine writes outside RFC 3986
  // are percent-encoded by parse_absolute_url rather than rejected.
  auto page_url = parse_absolute_url(*origin);
  if (!page_url) return std::unexpected(std::string("Origin header is not a valid URL"));
  message.page_url = std::move(*page_url);

  const auto callback = id_header(headers, names::callback_header, "callback");
  if (!callback) return std::unexpected(callback.error());
  message.callback = *callback;

  const auto error = id_header(headers, names::error_header, "error");
  if (!error) return std::unexpected(error.error());
  message.error = *error;

  auto body = read_body(media_type, request.body);
  if (!body) return std::unexpected(body.error());
  message.body = std::move(*body);

  // Every header is kept in arrival order, including the ones already read above.
  message.headers = headers;
  return message;
}

}  // namespace velmoria::bridge
