/*
 * Holds a web view to the program's own pages in two ways: engine features that connect ahead of
 * need are switched off in the settings, and signal handlers step in before WebKit's defaults. In
 * the handlers, TRUE means that the matter is settled here, and FALSE leaves it to WebKit. They
 * must be connected before the view's first load, or that load escapes them.
 */
#include "platform/linux/page_confinement.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "platform/linux/glib.hpp"

namespace velmor::platform {
namespace {

constexpr auto kSpeculativeFeatures =
    std::to_array<std::string_view>({"LinkPreconnect", "LinkPreconnectEarlyHints", "LinkDNSPrefetch", "LinkPrefetch"});

/// The rest of the web view's menu navigates, reloads or downloads.
constexpr std::array kMenuActions{
    WEBKIT_CONTEXT_MENU_ACTION_CUT,
    WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE,
    WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
    WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
    WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD,
    WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
};

bool may_navigate(WebKitNavigationAction* action) {
  // Even a link to our own origin: in a message's frame, "#top" resolves to it and would replace the message.
  const WebKitNavigationType type = webkit_navigation_action_get_navigation_type(action);
  // OTHER covers the loads that the program starts and a frame's srcdoc; RELOAD, the one that
  // follows a page's crash. Link clicks, forms and history moves have types of their own.
  if (type != WEBKIT_NAVIGATION_TYPE_OTHER && type != WEBKIT_NAVIGATION_TYPE_RELOAD) return false;
  const std::string_view address = view_of(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
  return address == "about:srcdoc" || address.starts_with(std::string(kPageOrigin) + "/");
}

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // A request for a new window fails the first test, so it is ignored whatever its address.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && may_navigate(action)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

/// True, which shows no menu, when nothing is left of it.
gboolean trim_menu(WebKitWebView*, WebKitContextMenu* menu) {
  // Backwards, since a removal shifts the items after it.
  for (guint index = webkit_context_menu_get_n_items(menu); index-- > 0;) {
    WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, index);
    // Separators match nothing in the list either, and go too.
    if (std::ranges::count(kMenuActions, webkit_context_menu_item_get_stock_action(item)) == 0) {
      webkit_context_menu_remove(menu, item);
    }
  }
  return static_cast<gboolean>(webkit_context_menu_get_n_items(menu) == 0);
}

}  // namespace

void forbid_speculative_connections(WebKitSettings* settings) {
  const Handle<WebKitFeatureList, webkit_feature_list_unref> features(webkit_settings_get_all_features());
  for (gsize index = 0; index < webkit_feature_list_get_length(features.get()); ++index) {
    WebKitFeature* feature = webkit_feature_list_get(features.get(), index);
    if (std::ranges::count(kSpeculativeFeatures, view_of(webkit_feature_get_identifier(feature))) != 0) {
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
  }
}

void confine(WebKitWebView* view) {
  connect(view, "decide-policy", decide_policy);
  connect(view, "context-menu", trim_menu);
  // TRUE tells WebKit that the dialog has been dealt with, so alert() returns with nothing shown.
  connect(view, "script-dialog", []() -> gboolean { return TRUE; });
}

}  // namespace velmor::platform
