#!/usr/bin/env python3
"""A loopback HTTP server for the network tests.

Binds 127.0.0.1 on any free port, prints the port on one line (with
"server.py CERT KEY" it speaks TLS with that certificate), and serves until its stdin closes (so it goes with the test that
started it, however that test ends).

  /bytes/N           200, N bytes, with Content-Length
  /nolength/N        200, N bytes, no Content-Length (ends when the connection closes)
  /chunked/N         200, N bytes in chunks (HTTP/1.1)
  /status/N          that status, a short body
  /redirect/N        302 to /redirect/N-1; /redirect/0 is 200 "arrived"
  /to?url=U          302 to U
  /stall             headers, then nothing until the client goes away
  /echo/WORD         200, WORD
  /count             200, how many requests came before this one
"""
import os
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

requests_seen = 0
lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=(), length=True):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        global requests_seen
        with lock:
            before = requests_seen
            requests_seen += 1
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.strip("/").split("/")
        head, arg = parts[0], (parts[1] if len(parts) > 1 else "")
        if head == "bytes":
            self.answer(200, b"x" * int(arg))
        elif head == "nolength":
            self.answer(200, b"y" * int(arg), length=False)
        elif head == "chunked":
            self.protocol_version = "HTTP/1.1"
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.send_header("Connection", "close")
            self.end_headers()
            left = int(arg)
            while left > 0:
                n = min(left, 16384)
                self.wfile.write(b"%x\r\n%s\r\n" % (n, b"z" * n))
                left -= n
            self.wfile.write(b"0\r\n\r\n")
        elif head == "status":
            self.answer(int(arg), b"status body")
        elif head == "redirect":
            n = int(arg)
            if n == 0:
                self.answer(200, b"arrived")
            else:
                self.answer(302, headers=[("Location", "/redirect/%d" % (n - 1))])
        elif head == "to":
            target = urllib.parse.parse_qs(url.query)["url"][0]
            self.answer(302, headers=[("Location", target)])
        elif head == "stall":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.flush()
            self.rfile.read(1)  # returns when the client closes
        elif head == "echo":
            self.answer(200, arg.encode())
        elif head == "count":
            self.answer(200, str(before).encode())
        else:
            self.answer(404, b"unknown")


class Server(ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 128  # many requests at once; a full backlog costs a 1 s SYN retry

    def handle_error(self, request, client_address):
        pass  # clients that hang up early (over the cap, timed out) are expected


def main():
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) == 3:
        import ssl
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[1], sys.argv[2])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
