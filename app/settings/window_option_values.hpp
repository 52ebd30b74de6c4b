/*
 * Declares the readers the window options format needs beyond the basic scalars: enum names,
 * records, untagged choices, a 16-byte identifier, absolute URLs and paths. Each takes a JSON
 * value and returns either the typed value or the error text built by the helpers in
 * json_readers.hpp. Callers can therefore pass the first failure straight on.
 */
#pragma once

#include <boost/url/url.hpp>
#include <filesystem>

#include "app/settings/background_throttling.hpp"
#include "app/settings/data_store_identifier.hpp"
#include "app/settings/json_readers.hpp"
#include "app/settings/logical_position.hpp"
#include "app/settings/prevent_overflow.hpp"
#include "app/settings/scroll_bar_style.hpp"
#include "app/settings/theme.hpp"
#include "app/settings/title_bar_style.hpp"
#include "app/settings/window_effects.hpp"
#include "app/settings/window_url.hpp"

// Readers for the composite values of the window options format.
namespace velmoria::app::readers {

Read<WindowUrl> read_window_url(const Json& value);
Read<PreventOverflow> read_prevent_overflow(const Json& value);
Read<Theme> read_theme(const Json& value);
Read<TitleBarStyle> read_title_bar_style(const Json& value);
Read<BackgroundThrottling> read_background_throttling(const Json& value);
Read<ScrollBarStyle> read_scroll_bar_style(const Json& value);
Read<LogicalPosition> read_logical_position(const Json& value);
Read<WindowEffects> read_window_effects(const Json& value);
Read<DataStoreIdentifier> read_data_store_identifier(const Json& value);
Read<boost::urls::url> read_absolute_url(const Json& value);
Read<std::filesystem::path> read_path(const Json& value);

}  // namespace velmoria::app::readers
