/*
 * Builds the WebKit context, settings and schemes that the views share, and creates the views. A
 * request on "app:" is answered on the spot by the asset handler; one on "ipc:" has its sender
 * checked first, then is served as an asset or handed to the call handler, which must see that it
 * is answered. The context's callbacks hold a plain pointer to the engine, so it must stay alive
 * while requests or automation sessions can arrive.
 */
#include "platform/linux/web_engine.hpp"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "base/identity.hpp"
#include "base/json.hpp"
#include "platform/compositing.hpp"
#include "platform/linux/gl_renderer.hpp"
#include "platform/linux/page_confinement.hpp"
#include "platform/linux/resources.hpp"

namespace velmor::platform {
namespace {

Object<WebKitWebContext> make_context(const UserFolders& folders) {
  const Object<WebKitWebsiteDataManager> storage(
      webkit_website_data_manager_new("base-data-directory", (folders.data / "webview").c_str(), "base-cache-directory",
                                      (folders.cache / "webview").c_str(), nullptr));
  Object<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(storage.get()));
  // Must be set before the context starts its first web process.
  webkit_web_context_set_sandbox_enabled(context.get(), TRUE);
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // Under the "C" locale the page's language would be one on which Intl throws.
  constexpr std::array<const char*, 2> kLanguages{"fr-FR", nullptr};
  webkit_web_context_set_preferred_languages(context.get(), kLanguages.data());
  // Needed besides the navigation policy, which lets responses through.
  connect(context.get(), "download-started",
          [](WebKitWebContext*, WebKitDownload* download) { webkit_download_cancel(download); });
  return context;
}

Object<WebKitSettings> make_settings() {
  Object<WebKitSettings> settings(webkit_settings_new());
  // The interface takes its shortcuts and its title-bar colours from the platform named here.
  const std::string agent =
      fmt::format("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/605.1.15 (KHTML, like Gecko) {}/{}",
                  kProductName, kVersion);
  webkit_settings_set_user_agent(settings.get(), agent.c_str());
  webkit_settings_set_enable_page_cache(settings.get(), FALSE);
  webkit_settings_set_enable_webgl(settings.get(), FALSE);
  webkit_settings_set_enable_media_stream(settings.get(), FALSE);
  forbid_speculative_connections(settings.get());
  if (compositing_here() == Compositing::Never) {
    webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return settings;
}

Object<WebKitUserContentManager> make_bridge(std::string_view label) {
  // For the label "main", the last statement is installBridge("main"): writing it as JSON quotes
  // and escapes it. The function around the script keeps its names out of the page's globals.
  const std::string source = fmt::format("(() => {{ {}\ninstallBridge({}); }})();", kBridgeScript, json::write(label));
  // In the top frame only, so a message's frame gets no bridge; at document start, so that it is
  // there before the page's own scripts run.
  const Handle<WebKitUserScript, webkit_user_script_unref> script(
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  Object<WebKitUserContentManager> content(webkit_user_content_manager_new());
  webkit_user_content_manager_add_script(content.get(), script.get());
  return content;
}

}  // namespace

WebEngine::WebEngine(const UserFolders& folders, Handlers handlers)
    : handlers_(std::move(handlers)), context_(make_context(folders)), settings_(make_settings()) {
  register_schemes();
  // Must precede the first `create_view`, which reads whether automation is allowed. Values other
  // than "1" leave it off.
  if (view_of(g_getenv("VELMOR_AUTOMATION")) == "1") allow_automation();
}

WebKitWebView* WebEngine::create_view(std::string_view label) {
  // A sound may announce new mail before the user has touched the window.
  const Object<WebKitWebsitePolicies> policies(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  const gboolean automated = webkit_web_context_is_automation_allowed(context_.get());
  // The bridge carries the label, so each view needs a content manager of its own, while context
  // and settings are shared. The temporary manager lasts until the call returns, and by then the
  // view has its own reference.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,                              //
                                            "web-context", context_.get(),                     //
                                            "settings", settings_.get(),                       //
                                            "user-content-manager", make_bridge(label).get(),  //
                                            "website-policies", policies.get(),                //
                                            "is-controlled-by-automation", automated, nullptr));
  // Done before the view is handed out, so that its first load is already confined.
  confine(view);
  // The first view is kept; later ones do not replace it.
  if (automated != FALSE && !automated_view_) automated_view_ = share(view);
  return view;
}

void WebEngine::register_schemes() {
  // WebKit takes a plain function, so the lambda captures nothing and gets the engine through
  // `self`.
  const auto on_asset = [](WebKitURISchemeRequest* request, void* self) {
    static_cast<WebEngine*>(self)->serve_asset(SchemeRequest(request));
  };
  const auto on_call = [](WebKitURISchemeRequest* request, void* self) {
    static_cast<WebEngine*>(self)->serve_call(SchemeRequest(request));
  };
  webkit_web_context_register_uri_scheme(context_.get(), "app", on_asset, this, nullptr);
  webkit_web_context_register_uri_scheme(context_.get(), "ipc", on_call, this, nullptr);

  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
  // Secure, so that the calls are not taken for mixed content; CORS-enabled, so that a page on
  // "app:" may fetch from "ipc:".
  for (const char* scheme : {"app", "ipc"}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }
}

void WebEngine::serve_asset(const SchemeRequest& request) const { request.answer(handlers_.asset(request.path())); }

// By value, since the request is moved on to the handler and may be answered after this returns.
void WebEngine::serve_call(SchemeRequest request) const {
  if (!request.is_post_from_own_page()) return request.refuse();
  // The page's policy lets it fetch nothing but this scheme, and <audio> does not play from the other.
  if (request.address().starts_with("ipc://asset/")) return serve_asset(request);
  if (!request.address().starts_with("ipc://command/")) return request.refuse();
  std::string command = request.path().substr(1);
  handlers_.call(std::move(command), std::move(request));
}

void WebEngine::allow_automation() {
  const auto on_session = [](WebKitWebContext*, WebKitAutomationSession* session, WebEngine* self) {
    const Handle<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
    webkit_application_info_set_name(info.get(), std::string(kProductName).c_str());
    webkit_automation_session_set_application_info(session, info.get());
    // The client drives the view that the program created first, rather than a new one.
    const auto give_view = [](WebKitAutomationSession*, WebEngine* engine) { return engine->automated_view_.get(); };
    connect(session, "create-web-view", give_view, self);
  };
  // WebKit lets only one context at a time allow automation.
  webkit_web_context_set_automation_allowed(context_.get(), TRUE);
  connect(context_.get(), "automation-started", on_session, this);
}

}  // namespace velmor::platform
