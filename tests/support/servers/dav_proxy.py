"""dav_proxy.py PORT BACKEND_PORT DIR: HTTPS and Basic authentication in front of a DAV server that has neither.

It serves PORT with DIR's certificate, accepts the users of DIR/htpasswd ("user:password" lines), and forwards every
request to BACKEND_PORT on loopback as a reverse proxy would. Each request, authenticated or not, adds its method and
path to DIR/dav-requests.log, so that a test may count what the client asked.
"""

import base64
import http.client
import http.server
import ssl
import sys
import threading

PORT, BACKEND_PORT, ROOT = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
HOP_BY_HOP = {"connection", "keep-alive", "transfer-encoding", "content-length", "authorization", "date", "server"}
METHODS = ("GET", "HEAD", "PUT", "DELETE", "PROPFIND", "PROPPATCH", "REPORT", "MKCOL", "MKCALENDAR", "OPTIONS", "POST")

with open(f"{ROOT}/htpasswd", encoding="utf-8") as users:
    ACCEPTED = {"Basic " + base64.b64encode(line.strip().encode()).decode() for line in users if line.strip()}
log_lock = threading.Lock()


class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def forward(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        with log_lock, open(f"{ROOT}/dav-requests.log", "a", encoding="utf-8") as log:
            log.write(f"{self.command} {self.path}\n")
        if self.headers.get("Authorization") not in ACCEPTED:
            self.answer(401, "Unauthorized", [("WWW-Authenticate", 'Basic realm="dav"')], b"")
            return
        headers = {name: value for name, value in self.headers.items() if name.lower() not in HOP_BY_HOP}
        backend = http.client.HTTPConnection("127.0.0.1", BACKEND_PORT, timeout=60)
        try:
            backend.request(self.command, self.path, body=body, headers=headers)
            answer = backend.getresponse()
            data = answer.read()
            kept = [(name, value) for name, value in answer.getheaders() if name.lower() not in HOP_BY_HOP]
            self.answer(answer.status, answer.reason, kept, data)
        finally:
            backend.close()

    def answer(self, status, reason, headers, data):
        self.send_response(status, reason)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def log_message(self, *arguments):
        pass


for method in METHODS:
    setattr(Proxy, f"do_{method}", Proxy.forward)

server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Proxy)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(f"{ROOT}/cert.pem", f"{ROOT}/key.pem")
server.socket = context.wrap_socket(server.socket, server_side=True)
server.serve_forever()
