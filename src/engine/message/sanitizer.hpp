#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/message/inline_images.hpp"
#include "engine/remote_images/embedding.hpp"

namespace velmor {

enum class RemoteImages { Blocked, Allowed };

struct SanitizedHtml {
  /// A fragment, in no enclosing element.
  std::string html;
  /// The image sources that lie outside the message, whether they are allowed or not.
  std::uint64_t blocked_images = 0;
  /// When they are allowed: the distinct web sources in document order, each replaced by its placeholder.
  std::vector<std::string> remote_urls;
  /// Where `html` holds those placeholders, in its order.
  std::vector<RemoteImageSource> remote_sources;
  /// The positions of the attachments that the fragment shows.
  std::set<std::size_t> embedded_attachments;
  /// What the images of the message have left for the remote ones.
  EmbeddingBudget budget;
  /// Whether `html` ends where the web view could no longer lay it out quickly.
  bool truncated = false;
};

/// Keeps of `html` what "html_policy.hpp" allows. Scripts go with their content; any other refused element gives way to
/// its children. An image's source becomes a data URL or a placeholder, or goes. Never fails; the time is linear.
///
/// What it keeps is bounded in elements and in bytes (images and style sheets apart), so that the web view lays it out
/// in well under a second, and a run of text that no line could hold is given a place to break every few dozen bytes.
/// Its images are bounded by `budget` wherever they are cited, and a data URL is written anew from the picture that
/// it holds (`page_image`); an image left out keeps its place, without a source.
SanitizedHtml sanitize_html(std::string_view html, const InlineImageMap& inline_images, RemoteImages remote_images,
                            EmbeddingBudget budget = {});

}  // namespace velmor
