#!/usr/bin/env python3
"""pmupdate's command channel under slow peers of the same user.

Starts a pmupdate (by default build/tests/updater/pmupdate-testkey) in a
runtime folder of its own and measures:

  callers  the share of a normal caller's tries (connect, one whole command
           at once or after a delay, its answer) served within 1 s while N other peers hold
           on: silent ones that connect again as soon as they are closed,
           or ones that send a whole command each time they connect (each
           peer one process, or a new process for each connection);
  unread   pmupdate's resident memory while peers send commands and never
           read the answers (each connects again when it is closed).

Each peer is a process of its own. Usage:
  bench/updater_channel.py [--program PATH] [--peers 8,64] [--tries 60]
                           [--seconds 30] [--caller-delays 0,5,50]
"""

import argparse
import multiprocessing
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

UP_AND_RUNNING = 1025


def frame(code, text=b""):
    block = text + b"\0"
    return struct.pack(">II", code, len(block)) + block


def start(program):
    runtime = tempfile.mkdtemp(prefix="pmupdate-bench-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    proc = subprocess.Popen([program, "--update"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    line = proc.stdout.readline().decode()
    assert line.startswith("listening on "), line
    path = line[len("listening on "):].strip()
    # Progress lines are not wanted; keep the pipe drained.
    drain = threading.Thread(target=lambda: [None for _ in iter(lambda: proc.stdout.read(65536), b"")], daemon=True)
    drain.start()
    proc.runtime = runtime
    return proc, path, drain


def stop_updater(proc):
    proc.kill()
    proc.wait()
    shutil.rmtree(proc.runtime, ignore_errors=True)


def holder(path, send, stop):
    """Connects, (sends one whole command,) holds on until closed, again."""
    while not stop.is_set():
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(path)
            if send:
                s.sendall(frame(UP_AND_RUNNING, b"peer"))
            s.settimeout(0.5)
            while not stop.is_set():
                try:
                    if not s.recv(4096):
                        break
                except socket.timeout:
                    continue
        except OSError:
            pass
        finally:
            s.close()


def forking_holder(path, send, stop):
    """As holder, but each connection from a new process of its own."""
    while not stop.is_set():
        child = os.fork()
        if child == 0:
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                s.connect(path)
                if send:
                    s.sendall(frame(UP_AND_RUNNING, b"peer"))
                s.settimeout(0.5)
                while not stop.is_set():
                    try:
                        if not s.recv(4096):
                            break
                    except socket.timeout:
                        continue
            except OSError:
                pass
            os._exit(0)
        os.waitpid(child, 0)


def non_reader(path, stop):
    """Sends commands as fast as it may and never reads; again when closed."""
    batch = frame(UP_AND_RUNNING, b"unread") * 1000
    sent = 0
    while not stop.is_set():
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(path)
            s.settimeout(0.2)
            while not stop.is_set():
                try:
                    sent += s.send(batch)
                except socket.timeout:
                    continue
        except OSError:
            pass
        finally:
            s.close()


FAILURES = {}


def failed(why):
    FAILURES[why] = FAILURES.get(why, 0) + 1
    return None


def try_once(path, timeout=1.0, delay=0.0):
    """A caller's try: seconds until its answer, or None when not served in TIMEOUT.
    Its command goes DELAY seconds after it is connected."""
    begin = time.monotonic()
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(timeout)
    try:
        # A full queue of connections on their way in is tried again, as
        # the product's client (QLocalSocket) does, within the second.
        while True:
            try:
                s.connect(path)
                break
            except BlockingIOError:
                if time.monotonic() - begin >= timeout:
                    return failed("no connection")
                time.sleep(0.001)
        if delay > 0:
            time.sleep(delay)
        s.sendall(frame(UP_AND_RUNNING, b"caller"))
        answer = b""
        while len(answer) < 4:
            left = timeout - (time.monotonic() - begin)
            if left <= 0:
                return failed("no answer in time")
            s.settimeout(left)
            got = s.recv(4 - len(answer))
            if not got:
                return failed("closed without an answer")
            answer += got
        if struct.unpack(">I", answer)[0] != 1:
            return failed("answered 0")
        return time.monotonic() - begin
    except socket.timeout:
        return failed("no answer in time")
    except OSError as error:
        return failed(f"error {error.errno}")
    finally:
        s.close()


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def callers(program, peers, send, tries, forking=False, delay=0.0):
    proc, path, drain = start(program)
    stop = multiprocessing.Event()
    target = forking_holder if forking else holder
    workers = [multiprocessing.Process(target=target, args=(path, send, stop)) for _ in range(peers)]
    for w in workers:
        w.start()
    time.sleep(1.0)  # the peers hold every slot
    times = []
    for _ in range(tries):
        times.append(try_once(path, delay=delay))
        time.sleep(0.05)
    stop.set()
    for w in workers:
        w.join(5)
    stop_updater(proc)
    served = [t for t in times if t is not None]
    why = ", ".join(f"{n} {w}" for w, n in sorted(FAILURES.items()))
    FAILURES.clear()
    median = statistics.median(served) * 1000 if served else float("nan")
    worst = max(served) * 1000 if served else float("nan")
    kind = ("sending a command on each connect" if send else "silent") + (", a new process each time" if forking else "")
    print(f"{peers:3d} reconnecting peers, {kind:58s}, caller {delay * 1000:3.0f} ms slow: "
          f"{len(served)}/{tries} tries served within 1 s "
          f"(median {median:.2f} ms, slowest {worst:.2f} ms){'; not served: ' + why if why else ''}")


def unread(program, peers, seconds):
    proc, path, drain = start(program)
    before = rss_kib(proc.pid)
    stop = multiprocessing.Event()
    workers = [multiprocessing.Process(target=non_reader, args=(path, stop)) for _ in range(peers)]
    for w in workers:
        w.start()
    samples = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        time.sleep(0.5)
        samples.append(rss_kib(proc.pid))
    served = try_once(path)
    stop.set()
    for w in workers:
        w.join(5)
    stop_updater(proc)
    print(f"{peers:3d} peers that never read, {seconds} s: RSS {before} KiB at start, "
          f"{samples[len(samples) // 2]} KiB halfway, {samples[-1]} KiB at the end, {max(samples)} KiB at most; "
          f"a caller then {'served' if served is not None else 'NOT served'} within 1 s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default="build/tests/updater/pmupdate-testkey")
    parser.add_argument("--peers", default="8,64")
    parser.add_argument("--tries", type=int, default=60)
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--caller-delays", default="0,5,50", help="ms from the caller's connect to its command")
    args = parser.parse_args()
    counts = [int(n) for n in args.peers.split(",")]
    print(f"machine: {os.cpu_count()} cores, load {os.getloadavg()[0]:.1f}")
    for forking in (False, True):
        for peers in counts:
            for send in (False, True):
                for delay in [int(ms) / 1000 for ms in args.caller_delays.split(",")]:
                    callers(args.program, peers, send, args.tries, forking, delay)
    for peers in (1, 8):
        unread(args.program, peers, args.seconds)


if __name__ == "__main__":
    sys.exit(main())
