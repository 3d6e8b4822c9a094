/*
 * Hands C++ values to GLib, which knows only plain pointers: each is moved to the heap and paired
 * with a function that deletes it.
 */
#include "platform/linux/glib.hpp"

#include <utility>

namespace velmor::platform {

void post(std::move_only_function<void()> task, int priority) {
  using Task = std::move_only_function<void()>;
  const auto run = [](void* posted) -> gboolean {
    (*static_cast<Task*>(posted))();
    return G_SOURCE_REMOVE;
  };
  // GLib calls the deleter when it drops the source, whether or not the task has run.
  g_idle_add_full(priority, run, new Task(std::move(task)), [](void* posted) { delete static_cast<Task*>(posted); });
}

Object<GInputStream> stream_of(std::string text) {
  // The bytes point into this string, so it must stay put until the last reference to them, the
  // stream's included, is gone.
  auto* kept = new std::string(std::move(text));
  const auto release = [](void* owned) { delete static_cast<std::string*>(owned); };
  const Handle<GBytes, g_bytes_unref> bytes(g_bytes_new_with_free_func(kept->data(), kept->size(), release, kept));
  return Object<GInputStream>(g_memory_input_stream_new_from_bytes(bytes.get()));
}

}  // namespace velmor::platform
