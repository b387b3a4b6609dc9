"""Shared pieces of the fuzz targets: arguments, a driver session with
per-request time limits, sanitizer report checks, hostile values."""

import argparse
import json
import os
import random
import select
import subprocess
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

SANITIZER_MARKS = ("runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "Segmentation fault")


class Fault(Exception):
    pass


def arguments(description):
    p = argparse.ArgumentParser(description=description)
    p.add_argument("--binary", required=True)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--seconds", type=float, default=3)
    p.add_argument("--work", required=True)
    return p.parse_args()


def check_stderr(path, what):
    with open(path, errors="replace") as f:
        text = f.read()
    for mark in SANITIZER_MARKS:
        at = text.find(mark)
        if at >= 0:
            raise Fault(f"{what}: {mark}\n{text[max(0, at - 2000):at + 4000]}")


class Driver:
    """`vantorra drive --headless` with one request in, one JSON line out."""

    def __init__(self, binary, work, name, extra=(), env=None):
        self.err_path = os.path.join(work, name + ".stderr")
        self.err = open(self.err_path, "w")
        self.data = os.path.join(work, name + "-data")
        os.makedirs(self.data, exist_ok=True)
        self.proc = subprocess.Popen([binary, "drive", "--headless", "--data-dir", self.data, *extra],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                     env=env, bufsize=0)
        self.buffer = b""
        self.last = ""

    def ask(self, line, timeout=30.0):
        """The answer to one line, or None when the session has ended by itself."""
        self.last = line[:300]
        try:
            self.proc.stdin.write(line.encode("utf-8", "surrogateescape") + b"\n")
        except BrokenPipeError:
            return None
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Fault(f"no answer within {timeout} s to: {self.last}")
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.proc.stdout.fileno(), 1 << 16)
            if not chunk:
                return None
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\n", 1)
        try:
            answer = json.loads(text)
        except ValueError:
            raise Fault(f"answer is not JSON: {text[:300]!r} to: {self.last}")
        if not isinstance(answer, dict) or not isinstance(answer.get("ok"), bool):
            raise Fault(f"answer has no \"ok\": {text[:300]!r} to: {self.last}")
        return answer

    def finish(self, expect_clean=True):
        """Ends the session (quit if it still runs); the exit code."""
        if self.proc.poll() is None:
            try:
                self.ask('{"cmd":"quit"}')
                self.proc.stdin.close()
            except (BrokenPipeError, OSError):
                pass
        try:
            code = self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise Fault(f"the session did not end after quit (last request: {self.last})")
        self.err.close()
        check_stderr(self.err_path, f"driver session (last request: {self.last})")
        if code < 0:
            raise Fault(f"the session died of signal {-code} (last request: {self.last})")
        if expect_clean and code != 0:
            raise Fault(f"the session exited {code} (last request: {self.last})")
        return code


def hostile_number(rng):
    return rng.choice(["1e400", "-1e400", "9" * 401, "1e300", "-1e300", "-3.4e38", "3.5e38", "1e39",
                       "1099511627776", "9223372036854775808", "-9223372036854775809", "18446744073709551616",
                       "-1", "0", "-0.0", "2.5", "4294967296"])


def deep(rng, n=None):
    n = n if n is not None else rng.choice([63, 64, 65, 100, 1000, 100000])
    return rng.choice(["[" * n + "]" * n, '{"a":' * n + "1" + "}" * n])


def hostile_value(rng, depth=0):
    """JSON text of a value meant to hurt: huge numbers, deep nesting, long texts, wrong types."""
    k = rng.randrange(12)
    if k == 0:
        return hostile_number(rng)
    if k == 1:
        return deep(rng)
    if k == 2:
        return json.dumps("x" * rng.choice([0, 1, 70, 5000, 200000]))
    if k == 3:
        return rng.choice(["true", "false", "null", "{}", "[]", '""'])
    if k == 4:
        return json.dumps([rng.uniform(-1e6, 1e6) for _ in range(rng.choice([2, 3, 4, 5]))])
    if k == 5 and depth < 3:
        return "[" + ",".join(hostile_value(rng, depth + 1) for _ in range(rng.randrange(4))) + "]"
    if k == 6:
        return json.dumps(rng.choice(["Level/Helicopter", "#", "../../etc/passwd", "\u0000", "\udc80".encode("utf-8", "surrogatepass").decode("utf-8", "replace"), "a/b/c#Type"]))
    if k == 7:
        return str(rng.randrange(-5, 50))
    if k == 8:
        return repr(rng.uniform(-100, 100))
    return json.dumps(rng.choice([0, 1, 0.5, "text", True, None, [1, 2, 3]]))
