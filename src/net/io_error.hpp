#pragma once

#include "base/result.hpp"

namespace velmor::net {

enum class IoError {
  /// The peer's certificate failed verification, for whatever reason.
  Certificate,
  /// Any other failure of TLS.
  Tls,
  Timeout,
  /// Refused, reset, unreachable, unresolved, or closed by the peer.
  Network,
  /// The stop token was requested.
  Stopped,
};

template <typename T = void>
using IoResult = Result<T, IoError>;

}  // namespace velmor::net
