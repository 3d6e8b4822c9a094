#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include <gio/gio.h>

#include "base/handle.hpp"

/// GLib's objects, signals and main loop, as C++ wants them.
namespace velmor::platform {

/// Owns one reference.
template <typename T>
using Object = Handle<T, g_object_unref>;
using OwnedText = Handle<char, g_free>;

template <typename T>
Object<T> share(T* object) {
  return Object<T>(static_cast<T*>(g_object_ref(object)));
}

/// Empty for a null text.
inline std::string_view view_of(const char* text) { return text == nullptr ? std::string_view() : text; }

/// Receives the `GError` of one call.
class ErrorSlot {
 public:
  ErrorSlot() = default;
  ErrorSlot(const ErrorSlot&) = delete;
  ErrorSlot& operator=(const ErrorSlot&) = delete;
  ~ErrorSlot() { g_clear_error(&error_); }

  GError** out() { return &error_; }
  [[nodiscard]] bool failed() const { return error_ != nullptr; }
  [[nodiscard]] std::string message() const { return failed() ? error_->message : ""; }

 private:
  GError* error_ = nullptr;
};

/// Cancels GIO calls when the stop is requested.
class Cancellation {
 public:
  explicit Cancellation(const std::stop_token& stop) : on_stop_(stop, [this] { g_cancellable_cancel(get()); }) {}

  [[nodiscard]] GCancellable* get() const { return cancellable_.get(); }

 private:
  Object<GCancellable> cancellable_{g_cancellable_new()};
  std::stop_callback<std::function<void()>> on_stop_;
};

/// Connects a lambda without captures. It takes the signal's arguments, then `data` if it wants it.
template <typename Handler>
void connect(void* instance, const char* signal, Handler handler, void* data = nullptr) {
  g_signal_connect_data(instance, signal, reinterpret_cast<GCallback>(+handler), data, nullptr, GConnectFlags{});
}

/// Runs the task on the windows' thread, after those posted before it. Callable from any thread.
/// A task still waiting when the main loop ends never runs.
void post(std::move_only_function<void()> task, int priority = G_PRIORITY_DEFAULT);

/// A stream that reads the text, without copying it.
Object<GInputStream> stream_of(std::string text);

}  // namespace velmor::platform
