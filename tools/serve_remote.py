#!/usr/bin/env python3
"""Serves the remote configuration documents and their pictures on loopback.

  python3 tools/serve_remote.py [--root DIR] [--port N] [--control]

Files come from DIR (default assets/remote). In .xml files "@BASE@" becomes
the address of the folder they are served from, so picture links point
back here. Beside
a file, NAME.status (a number) answers that status instead, NAME.redirect
(an address) answers 302 to it, and NAME.stall sends headers and then
nothing until the client gives up.

With --control (the tests' mode) the server binds any free port unless
--port says otherwise, prints the port, and reads commands on stdin, one a
line, answering each on stdout:
  hold PATH     requests for PATH wait until released ("held")
  release PATH  lets them go ("released")
  count         how many requests came in so far
  paths         the paths requested so far, blank-separated
and ends when stdin closes. Without --control it serves until interrupted.
"""
import argparse
import os
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()
held = {}        # path -> threading.Event
requested = []   # paths, in arrival order


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    root = "."

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/")
        with lock:
            requested.append("/" + path)
            gate = held.get("/" + path)
        if gate:
            gate.wait()
        file = os.path.realpath(os.path.join(self.root, path))
        if not file.startswith(os.path.realpath(self.root) + os.sep):
            return self.answer(404, b"not here")
        if os.path.exists(file + ".status"):
            with open(file + ".status") as f:
                return self.answer(int(f.read().strip()), b"status")
        if os.path.exists(file + ".redirect"):
            with open(file + ".redirect") as f:
                return self.answer(302, headers=[("Location", f.read().strip())])
        if os.path.exists(file + ".stall"):
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.flush()
            self.rfile.read(1)  # returns when the client hangs up
            return
        if not os.path.isfile(file):
            return self.answer(404, b"no such file")
        with open(file, "rb") as f:
            body = f.read()
        if file.endswith(".xml"):
            folder = os.path.dirname(path)
            base = "http://127.0.0.1:%d/%s" % (self.server.server_address[1], folder + "/" if folder else "")
            body = body.replace(b"@BASE@", base.encode())
        kind = "text/xml" if file.endswith(".xml") else "application/octet-stream"
        self.answer(200, body, [("Content-Type", kind)])


class Server(ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64

    def handle_error(self, request, client_address):
        pass  # clients that hang up early are expected


def control():
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        with lock:
            if words[0] == "hold":
                held[words[1]] = threading.Event()
                reply = "held"
            elif words[0] == "release":
                gate = held.pop(words[1], None)
                if gate:
                    gate.set()
                reply = "released"
            elif words[0] == "count":
                reply = str(len(requested))
            elif words[0] == "paths":
                reply = " ".join(requested)
            else:
                reply = "unknown command"
        print(reply, flush=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="serve the remote configuration on loopback")
    parser.add_argument("--root", default=os.path.join(here, "..", "assets", "remote"))
    parser.add_argument("--port", type=int, default=None)
    parser.add_argument("--control", action="store_true")
    args = parser.parse_args()
    Handler.root = args.root
    port = args.port if args.port is not None else (0 if args.control else 8765)
    server = Server(("127.0.0.1", port), Handler)
    if args.control:
        print(server.server_address[1], flush=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        control()
        with lock:
            for gate in held.values():
                gate.set()
        os._exit(0)
    print("serving %s at http://127.0.0.1:%d/ (Ctrl-C ends)" % (os.path.realpath(args.root), server.server_address[1]),
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
