#!/usr/bin/env python3
"""The game in a real window under a virtual X server (Debian's xvfb), measured from outside.

  bench/window_start_idle.py [--trove build/release/trove] [--runs 5] [--idle-seconds 10]

Prints, each next to its target:
  - time from starting the process to its first presented frame, on a fresh install, with the GPU
    renderer and with SDL's software renderer (the game logs "Window: first frame shown");
  - CPU of the home screen at rest over the measured seconds (user + system time of the process
    over wall time), with either renderer.
A whole-process measurement: it belongs here, not among the tests.
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

FIRST_FRAME_TARGET_MS = 150.0
IDLE_CPU_TARGET = 5.0  # percent of a core
FIRST_FRAME_LINE = "Window: first frame shown"
# Splash, the game scene's load and the home screen's entrance are over well within this.
SETTLE_SECONDS = 6.0


def start_xvfb():
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    with os.fdopen(read_fd, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number.decode().strip()


def launch(trove, data_dir, display, software):
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    if software:
        env["SDL_RENDER_DRIVER"] = "software"
    return subprocess.Popen([trove, "--data-dir", data_dir, "--seed", "7"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def first_frame_ms(trove, display, software, scratch):
    data_dir = os.path.join(scratch, "fresh")
    shutil.rmtree(data_dir, ignore_errors=True)
    began = time.monotonic()
    game = launch(trove, data_dir, display, software)
    try:
        buffered = b""
        while time.monotonic() - began < 20.0:
            ready, _, _ = select.select([game.stderr], [], [], 0.5)
            if not ready:
                continue
            chunk = os.read(game.stderr.fileno(), 65536)
            if not chunk:
                break
            buffered += chunk
            if FIRST_FRAME_LINE.encode() in buffered:
                return (time.monotonic() - began) * 1000.0
        return None
    finally:
        stop(game)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime, stime


def idle_cpu(trove, display, software, scratch, seconds):
    data_dir = os.path.join(scratch, "returning")
    shutil.rmtree(data_dir, ignore_errors=True)
    # A returning player: the tutorial is behind them, so the game opens on the home screen.
    subprocess.run([trove, "--headless", "--data-dir", data_dir, "--seed", "7", "--script", "-"],
                   input=b"advance 3\npref-set TutorialPlayed int 1\n", stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    game = launch(trove, data_dir, display, software)
    try:
        drain_until = time.monotonic() + SETTLE_SECONDS
        while time.monotonic() < drain_until:
            drain(game)
            time.sleep(0.1)
        before, began = cpu_seconds(game.pid), time.monotonic()
        end = began + seconds
        while time.monotonic() < end:
            drain(game)
            time.sleep(0.1)
        used, wall = cpu_seconds(game.pid) - before, time.monotonic() - began
        return 100.0 * used / wall
    finally:
        stop(game)


def drain(game):
    while select.select([game.stderr], [], [], 0)[0]:
        if not os.read(game.stderr.fileno(), 65536):
            return


def stop(game):
    if game.poll() is None:
        game.send_signal(signal.SIGTERM)
        try:
            game.wait(5)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--trove", default="build/release/trove")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    args = parser.parse_args()
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is not installed (Debian package xvfb)")
    trove = os.path.abspath(args.trove)
    scratch = tempfile.mkdtemp(prefix=f"trove-window-bench-{os.getpid()}-")
    server, display = start_xvfb()
    try:
        print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
        for software in (False, True):
            renderer = "software renderer" if software else "GPU renderer"
            times = [first_frame_ms(trove, display, software, scratch) for _ in range(args.runs)]
            if any(t is None for t in times):
                print(f"first presented frame, fresh install, {renderer}: never seen")
            else:
                print(f"first presented frame, fresh install, {renderer}: median {statistics.median(times):.0f} ms, "
                      f"range {min(times):.0f}-{max(times):.0f} ms over {args.runs} starts "
                      f"(target <= {FIRST_FRAME_TARGET_MS:.0f} ms)")
            cpu = idle_cpu(trove, display, software, scratch, args.idle_seconds)
            print(f"CPU of the home screen at rest over {args.idle_seconds:.0f} s, {renderer}: {cpu:.1f} % of a core "
                  f"(target <= {IDLE_CPU_TARGET:.0f} %)")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
