/*
 * Colours one window's frame and header bar through a GTK style sheet. The constructor names the
 * window, fills the sheet from a template and puts it on the screen; a later change of colours
 * only reloads the same provider, and the destructor takes it off again. The window must not be
 * realized yet, since GTK wants a custom title bar set before that.
 */
#include "platform/linux/title_bar.hpp"

#include <fmt/format.h>

namespace velmor::platform {
namespace {

// For fmt, doubled braces stand for single ones: "#{name} {{" comes out as "#window-0x55d0 {".
constexpr std::string_view kStyle = R"(
  #{name} {{ background-color: {caption}; }}
  #{name} > decoration {{ border-color: {caption}; }}
  #{name}.solid-csd > decoration {{ background-color: {caption}; box-shadow: none; }}
  #{name} > headerbar {{ min-height: 34px; background: {caption}; color: {text}; border: none; box-shadow: none; }}
  #{name} > headerbar label {{ color: {text}; text-shadow: none; }}
  #{name} > headerbar:backdrop label {{ color: alpha({text}, 0.65); }}
  #{name} > headerbar button {{
    min-width: 24px; min-height: 24px; margin: 0; padding: 2px;
    color: {text}; background: none; border: none; box-shadow: none; -gtk-icon-shadow: none;
  }}
  #{name} > headerbar button:hover {{ background: alpha({text}, 0.12); }}
  #{name} > headerbar button:active {{ background: alpha({text}, 0.22); }}
)";

std::string css_colour(Colour colour) { return fmt::format("rgb({},{},{})", colour.red, colour.green, colour.blue); }

}  // namespace

// The address is unique among living title bars, and with copying deleted it holds for the
// object's life.
TitleBar::TitleBar(GtkWindow* window, const std::string& title, const TitleBarColours& colours)
    : style_name_(fmt::format("window-{}", fmt::ptr(this))) {
  gtk_widget_set_name(GTK_WIDGET(window), style_name_.c_str());
  set_colours(colours);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style_.get()),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  GtkWidget* bar = gtk_header_bar_new();
  gtk_header_bar_set_has_subtitle(GTK_HEADER_BAR(bar), FALSE);
  gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), TRUE);
  gtk_window_set_titlebar(window, bar);
  gtk_window_set_title(window, title.c_str());
}

TitleBar::~TitleBar() {
  // The screen has its own reference to the provider, so the rules would outlast this object.
  gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style_.get()));
}

void TitleBar::set_colours(const TitleBarColours& colours) {
  const std::string sheet =
      fmt::format(kStyle, fmt::arg("name", style_name_), fmt::arg("caption", css_colour(colours.caption)),
                  fmt::arg("text", css_colour(colours.text)));
  // Loading replaces the earlier rules, so the provider need not be added to the screen again.
  gtk_css_provider_load_from_data(style_.get(), sheet.c_str(), -1, nullptr);
}

}  // namespace velmor::platform
