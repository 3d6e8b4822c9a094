"""relay.py PORT DIR: joins Dovecot's submission service, which speaks SMTP, to its delivery, which speaks LMTP.

Tests also deliver mail through it, with no TLS or login. Each message is kept in DIR/sent: its MAIL and RCPT
lines, an empty line, then its data as it came over the wire.
"""

import os
import socket
import socketserver
import sys
import time

PORT, ROOT = int(sys.argv[1]), sys.argv[2]
END_OF_DATA = b".\r\n"


def read_reply(stream):
    lines = [stream.readline()]
    while lines[-1][3:4] == b"-":
        lines.append(stream.readline())
    return b"".join(lines)


def keep(envelope, data):
    name = f"{time.time_ns()}.txt"
    with open(f"{ROOT}/{name}", "wb") as file:
        file.write(b"".join(envelope) + b"\r\n" + data)
    os.rename(f"{ROOT}/{name}", f"{ROOT}/sent/{name}")


class Relay(socketserver.StreamRequestHandler):
    disable_nagle_algorithm = True

    def handle(self):
        with socket.socket(socket.AF_UNIX) as self.lmtp:
            self.lmtp.connect(f"{ROOT}/full/run/lmtp")
            self.replies = self.lmtp.makefile("rb")
            self.envelope = []
            try:
                self.wfile.write(read_reply(self.replies))
                for line in self.rfile:
                    self.wfile.write(self.answer(line))
            except ConnectionError:
                pass

    def ask(self, request):
        self.lmtp.sendall(request)
        return read_reply(self.replies)

    def answer(self, line):
        verb = line[:4].upper()
        if verb == b"EHLO":
            self.ask(b"LHLO" + line[4:])
            return b"250-relay\r\n250-8BITMIME\r\n250 ENHANCEDSTATUSCODES\r\n"
        reply = self.ask(line)
        if verb == b"MAIL":
            self.envelope = [line]
        elif verb == b"RCPT" and reply.startswith(b"2"):
            self.envelope.append(line)
        elif verb == b"DATA" and reply.startswith(b"3"):
            self.wfile.write(reply)
            return self.deliver(self.read_data())
        return reply

    def read_data(self):
        lines = []
        for line in self.rfile:
            if line == END_OF_DATA:
                return b"".join(lines)
            lines.append(line)
        raise ConnectionAbortedError

    def deliver(self, data):
        self.lmtp.sendall(data + END_OF_DATA)
        # LMTP answers once for each recipient, SMTP once for all: keep the worst.
        reply = max(read_reply(self.replies) for _ in self.envelope[1:])
        keep(self.envelope, data)
        return reply


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


Server(("127.0.0.1", PORT), Relay).serve_forever()
