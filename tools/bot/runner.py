"""A connection to one orvale_game_runner process: JSON lines in, JSON lines out.

Standard library only. Every read has a timeout, so a hung game is reported as a hang instead of
stopping the caller; a game that ends without answering is reported as a crash.
"""

import json
import os
import select
import signal
import subprocess
import time


class RunnerDied(Exception):
    """The runner ended (or was killed) before it answered."""

    def __init__(self, message, returncode=None):
        super().__init__(message)
        self.returncode = returncode


class RunnerHung(Exception):
    """The runner did not answer within the timeout."""


class Runner:
    def __init__(self, binary, data_dir=None, seed=None, stderr_path=None, timeout=120.0):
        args = [binary]
        if data_dir is not None:
            args += ["--data-dir", data_dir]
        if seed is not None:
            args += ["--seed", str(seed)]
        self.timeout = timeout
        self._err = open(stderr_path, "ab") if stderr_path else subprocess.DEVNULL
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._err)
        self._buf = b""
        self.commands = 0
        self.killed = False

    # ---- sending ----
    def send_only(self, cmd, **fields):
        """Writes one command without waiting for its answer (read it with `answer`)."""
        req = {"cmd": cmd}
        req.update(fields)
        line = (json.dumps(req) + "\n").encode()
        try:
            self.proc.stdin.write(line)
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise RunnerDied("the runner closed its input (exit %r)" % self.proc.poll(), self.proc.poll())
        self.commands += 1

    def answer(self, timeout=None):
        """Reads the next answer line."""
        deadline = time.monotonic() + (self.timeout if timeout is None else timeout)
        fd = self.proc.stdout.fileno()
        while b"\n" not in self._buf:
            left = deadline - time.monotonic()
            if left <= 0:
                raise RunnerHung("no answer within %.0f s" % (self.timeout if timeout is None else timeout))
            ready, _, _ = select.select([fd], [], [], left)
            if not ready:
                continue
            chunk = os.read(fd, 1 << 20)
            if not chunk:
                rc = self.proc.wait()
                raise RunnerDied("the runner ended without answering (exit %r)" % rc, rc)
            self._buf += chunk
        line, self._buf = self._buf.split(b"\n", 1)
        return json.loads(line)

    def __call__(self, cmd, **fields):
        self.send_only(cmd, **fields)
        return self.answer()

    def state(self):
        return self("state")

    # ---- ending ----
    def kill(self):
        """SIGKILL, as a phone ends an app in the background."""
        if self.proc.poll() is None:
            try:
                os.kill(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.killed = True
        self.proc.wait()
        self.close()

    def wait_end(self, timeout=60.0):
        """After `app_quit`: the runner ends by itself; returns its exit code."""
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            rc = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise RunnerHung("the runner did not end within %.0f s of quitting" % timeout)
        self.close()
        return rc

    def close(self):
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                if f:
                    f.close()
            except OSError:
                pass
        if self._err not in (None, subprocess.DEVNULL):
            try:
                self._err.close()
            except OSError:
                pass
            self._err = None

    def alive(self):
        return self.proc.poll() is None
