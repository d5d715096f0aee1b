#!/usr/bin/env python3
"""Times one program run for bench/compare-peer.sh and prints "SECONDS PEAK_KB".

  peer_session.py run CMD [ARG...]
      Runs CMD with its output thrown away; the time is start to exit.

  peer_session.py peer [options] PACKET
      Starts the curses reader in a pseudo-terminal on PACKET and stops the clock
      when its area list is on screen: its column heads followed by the name of
      a conference the packet holds (--expect), past the welcome screen of a
      packet that has one. Then it backs out with "q", which ends a reader
      started on a named packet, and waits for the exit.

Both run under GNU time, whose %M is the peak resident set of the program and
of every child it waited for, so a helper the reader spawns to unpack counts
against it, as it should. The peak is taken there and not from this process's
own wait4(): Linux carries the peak across exec, so a child forked from Python
would start at Python's size.
"""

import argparse
import fcntl
import os
import pty
import re
import select
import signal
import struct
import sys
import tempfile
import termios
import time

FIRST_RUN_QUESTION = "Edit .mmailrc now?"
# The area list's column heads, in each of its modes (all, subscribed or
# active areas).
AREA_LIST_TITLE = "Area# Description Total Unread"
# A packet with a welcome screen (WELCOME, NEWS) shows it in the reader's
# text viewer before the area list; a key leaves it.
TEXT_VIEW_TITLE = "ANSI View:"

# Escape sequences carry no text; cursor moves may stand in for spaces, so
# the screen text is matched with all of them and all blanks taken out.
ESCAPES = re.compile(rb"\x1b(\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\)|[()*+][0-~]|[ -/]*[0-~])")
CONTROLS = re.compile(rb"[\x00-\x20\x7f]")

child_pid = 0


def squeeze(raw):
    return CONTROLS.sub(b"", ESCAPES.sub(b"", raw)).decode("latin-1")


def readable(raw):
    text = ESCAPES.sub(b" ", raw).decode("latin-1")
    return re.sub(r"[ \t]+", " ", text)[-2000:]


def fail(message, raw=b""):
    kill_child()
    sys.stderr.write("peer_session: %s\n" % message)
    if raw:
        sys.stderr.write("peer_session: last screen text:\n%s\n" % readable(raw))
    sys.exit(1)


def kill_child():
    global child_pid
    if child_pid:
        # The child leads its own process group: the reader goes with its timer.
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(child_pid, sig)
            except ProcessLookupError:
                break
            deadline = time.monotonic() + 2
            while time.monotonic() < deadline:
                if os.waitpid(child_pid, os.WNOHANG)[0]:
                    child_pid = 0
                    return
                time.sleep(0.05)
        child_pid = 0


def on_signal(signum, _frame):
    kill_child()
    sys.exit(128 + signum)


class PeakFile:
    """Where GNU time leaves the peak of the program it ran."""

    def __init__(self, timer):
        self.timer = timer
        handle, self.path = tempfile.mkstemp(prefix="peak-")
        os.close(handle)

    def wrap(self, command):
        return [self.timer, "-f", "%M", "-o", self.path] + command

    def kilobytes(self):
        try:
            with open(self.path) as peak:
                lines = peak.read().split()
            return int(lines[-1])
        except (OSError, ValueError, IndexError):
            fail("%s left no peak in %s" % (self.timer, self.path))
        finally:
            os.unlink(self.path)


def run_plain(args):
    global child_pid
    peak = PeakFile(args.time)
    command = peak.wrap(args.command)
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        null = os.open(os.devnull, os.O_WRONLY)
        os.dup2(null, 1)
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    child_pid = pid
    try:
        os.setpgid(pid, pid)
    except (PermissionError, ProcessLookupError):  # the child got there first, or has already exec'd
        pass
    _, status = os.waitpid(pid, 0)
    seconds = time.perf_counter() - start
    child_pid = 0
    if os.waitstatus_to_exitcode(status) != 0:
        fail("%s exited with %d" % (args.command[0], os.waitstatus_to_exitcode(status)))
    print("%.4f %d" % (seconds, peak.kilobytes()))


class Screen:
    """Reads what the child writes to the terminal, keeping all of it."""

    def __init__(self, fd):
        self.fd = fd
        self.raw = bytearray()
        self.closed = False

    def pump(self, seconds):
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return
        try:
            data = os.read(self.fd, 1 << 16)
        except OSError:  # EIO: the child closed its side
            data = b""
        if data:
            self.raw += data
        else:
            self.closed = True

    def text_since(self, mark):
        return squeeze(bytes(self.raw[mark:]))


def start_reader(args, command):
    global child_pid
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", args.rows, args.cols, 0, 0))
        env = {k: v for k, v in os.environ.items() if k not in ("MMAIL", "LINES", "COLUMNS")}
        env.update(HOME=args.home, TERM="xterm", LC_ALL="C")
        try:
            os.execvpe(command[0], command, env)
        finally:
            os._exit(127)
    child_pid = pid
    if args.pidfile:
        with open(args.pidfile, "w") as out:
            out.write("%d\n" % pid)
    return fd


def area_list_shown(text, expect):
    at = text.rfind(AREA_LIST_TITLE.replace(" ", ""))
    return at >= 0 and all(name in text[at:] for name in expect)


def wait_for_area_list(screen, args, start):
    answered = False
    views_left = 0  # text views seen and left so far
    deadline = start + args.timeout
    while time.perf_counter() < deadline:
        screen.pump(0.02)
        text = screen.text_since(0)
        if area_list_shown(text, args.expect):
            return time.perf_counter()
        if not answered and FIRST_RUN_QUESTION.replace(" ", "") in text:
            if not args.first_run:
                fail("the reader showed its first-time screen in a timed run", bytes(screen.raw))
            os.write(screen.fd, b"n\r")
            answered = True
        if text.count(TEXT_VIEW_TITLE.replace(" ", "")) > views_left:
            os.write(screen.fd, b"q")
            views_left += 1
        if screen.closed:
            fail("the reader ended before its area list showed", bytes(screen.raw))
    fail("no area list within %g s" % args.timeout, bytes(screen.raw))


def quit_reader(screen, args):
    global child_pid
    # "q" backs out of the area list; Ctrl-X is the reader's abort from any screen.
    for key, grace in ((b"q", args.quit_timeout), (b"\x18", 5.0)):
        os.write(screen.fd, key)
        deadline = time.monotonic() + grace
        while time.monotonic() < deadline:
            screen.pump(0.05)
            done, status = os.waitpid(child_pid, os.WNOHANG)
            if done:
                child_pid = 0
                return status
    fail("the reader did not quit", bytes(screen.raw))


def run_peer(args):
    peak = PeakFile(args.time)
    command = peak.wrap([args.reader, args.packet])
    start = time.perf_counter()
    fd = start_reader(args, command)
    screen = Screen(fd)
    shown = wait_for_area_list(screen, args, start)
    status = quit_reader(screen, args)
    os.close(fd)
    if os.waitstatus_to_exitcode(status) != 0:
        fail("the reader exited with %d" % os.waitstatus_to_exitcode(status), bytes(screen.raw))
    print("%.4f %d" % (shown - start, peak.kilobytes()))


def forget_pidfile(args):
    if args.mode == "peer" and args.pidfile:
        try:
            os.unlink(args.pidfile)
        except FileNotFoundError:
            pass


def main():
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, on_signal)
    parser = argparse.ArgumentParser(description="time one run for bench/compare-peer.sh")
    modes = parser.add_subparsers(dest="mode", required=True)
    plain = modes.add_parser("run")
    plain.add_argument("--time", default="/usr/bin/time", help="GNU time, which takes the peak")
    plain.add_argument("command", nargs=argparse.REMAINDER)
    peer = modes.add_parser("peer")
    peer.add_argument("--reader", default="mm")
    peer.add_argument("--time", default="/usr/bin/time", help="GNU time, which takes the peak")
    peer.add_argument("--home", required=True, help="HOME for the reader: its rc file and work dirs")
    peer.add_argument("--expect", action="append", default=[], help="text the area list must show")
    peer.add_argument("--rows", type=int, default=25)
    peer.add_argument("--cols", type=int, default=80)
    peer.add_argument("--timeout", type=float, default=120.0)
    peer.add_argument("--quit-timeout", type=float, default=30.0)
    peer.add_argument("--pidfile", help="file to hold the reader's pid while it runs")
    peer.add_argument("--first-run", action="store_true", help="answer the first-time screen instead of failing")
    peer.add_argument("packet")
    args = parser.parse_args()
    if args.mode == "run":
        if not args.command:
            parser.error("run needs a command")
        run_plain(args)
    else:
        args.expect = [name.replace(" ", "") for name in args.expect]
        try:
            run_peer(args)
        finally:
            forget_pidfile(args)


if __name__ == "__main__":
    main()
