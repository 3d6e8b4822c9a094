#pragma once

#include <string>

#include "support/scripted_server.hpp"

/// The stretches of a submission that scripts share.
namespace velmor::test {

/// From the handshake to the EHLO reply, whose last line is `capability`.
inline Step smtp_greets(const std::string& capability = "HELP") {
  return plays({starts_tls(), says("220 ready"), hears("EHLO [127.0.0.1]"), says("250-hello\r\n250 " + capability)});
}

/// From a sender and one recipient to the final dot, which is left unanswered.
inline Step smtp_takes_message(std::string* data = nullptr) {
  return plays({hears("MAIL FROM:"), says("250 ok"), hears("RCPT TO:"), says("250 ok"), hears("DATA"), says("354 go"),
                hears_until(".", data)});
}

inline Step smtp_quits() { return plays({hears("QUIT"), says("221 bye"), hears_nothing_more()}); }

}  // namespace velmor::test
