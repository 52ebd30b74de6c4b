/*
 * Checks window and web view labels and builds the error texts used when a label is rejected. A
 * label is walked character by character as UTF-8 and passes if each character is a Unicode
 * letter, a Unicode number or one of four punctuation marks.
 */
#include "shell/labels.hpp"

#include <glib.h>

namespace velmoria::shell {
namespace {

// Accepts every letter category and every number category, including non-ASCII letters and digits.
bool is_letter_or_number(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool is_valid_label(std::string_view label) {
  // Rejecting invalid UTF-8 first matters because g_utf8_next_char and g_utf8_get_char assume
  // well-formed input.
  if (!g_utf8_validate(label.data(), static_cast<gssize>(label.size()), nullptr)) return false;
  const char* end = label.data() + label.size();
  for (const char* p = label.data(); p < end; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    // These four are the only non-letter, non-number characters allowed.
    if (c == '-' || c == '/' || c == ':' || c == '_') continue;
    if (!is_letter_or_number(c)) return false;
  }
  // An empty label never enters the loop and passes.
  return true;
}

std::string runtime_error_text(std::string_view message) {
  return "runtime error: " + std::string(message);
}

std::string duplicate_window_text(std::string_view label) {
  return "a window with label `" + std::string(label) + "` already exists";
}

std::string duplicate_webview_text(std::string_view label) {
  return "a webview with label `" + std::string(label) + "` already exists";
}

}  // namespace velmoria::shell
