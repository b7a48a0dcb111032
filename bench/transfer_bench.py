#!/usr/bin/env python3
"""Throughput and memory of tarvik transfers next to curl, on the same servers in the same run.

  bench/transfer_bench.py [build-folder]      (default: build; BENCH_MIB sets the big file's size)

For vsftpd, pure-ftpd and pyftpdlib on loopback, to and from the same file system: a 1 GiB download
and upload by tarvik and by curl (best of three each, ratio tarvik/curl), tarvik's peak resident
memory during the download, a MaxSpeed=500 download of 20 MiB, and a 200 MiB download and upload
through a relay of this script that delays each direction by 25 ms.
"""
import asyncio
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
TARVIK = f"{BUILD}/bin/tarvik"
SERVE = f"{BUILD}/bench/bench_serve_ftp"
BIG = int(os.environ.get("BENCH_MIB", "1024")) << 20
RELAYED = 200 << 20
LIMITED = 20 << 20
DELAY = 0.025           # seconds, each direction
RELAY_WINDOW = 8 << 20  # bytes in flight per direction (the emulated path's buffer)


def timed(command, log):
    """Runs `command`; its seconds and peak resident memory (KiB)."""
    with open(log, "ab") as err:
        start = time.monotonic()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.monotonic() - start
    if status != 0:
        raise SystemExit(f"failed ({status}): {' '.join(command)}; see {log}")
    return seconds, usage.ru_maxrss


def same(a, b):
    return subprocess.run(["cmp", "-s", a, b]).returncode == 0


class Server:
    def __init__(self, name):
        self.name = name
        self.process = subprocess.Popen([SERVE, name], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        port, self.user, self.password, self.root = self.process.stdout.readline().split()
        self.port = int(port)

    def give(self, path):
        self.process.stdin.write(f"give {path}\n")
        self.process.stdin.flush()
        self.process.stdout.readline()

    def stop(self):
        self.process.stdin.close()
        self.process.wait()


def tarvik(server, port, *steps):
    return [TARVIK, "ServerName=127.0.0.1", f"Port={port}", f"Username={server.user}",
            f"Password={server.password}", *steps]


def curl_url(server, port, name):
    return f"ftp://{server.user}:{server.password}@127.0.0.1:{port}/{name}"


def download(server, port, name, target, log, steps=()):
    """Seconds and peak memory of tarvik, seconds of curl, for one download each."""
    for path in (target + ".t", target + ".c"):
        if os.path.exists(path):
            os.remove(path)
    t, rss = timed(tarvik(server, port, *steps, f"RemotePath=/{name}", f"LocalPath={target}.t",
                          "Download"), log)
    c, _ = timed(["curl", "-s", "--disable-epsv", "-o", target + ".c",
                  curl_url(server, port, name)], log)
    source = os.path.join(server.root, name)
    if not same(source, target + ".t") or not same(source, target + ".c"):
        raise SystemExit(f"{server.name}: a download differs from {source}")
    return t, rss, c


def upload(server, port, source, log):
    t, _ = timed(tarvik(server, port, f"LocalPath={source}", "RemotePath=/up-t.bin", "Upload"),
                 log)
    c, _ = timed(["curl", "-s", "--disable-epsv", "-T", source, curl_url(server, port, "up-c.bin")],
                 log)
    for name in ("up-t.bin", "up-c.bin"):
        path = os.path.join(server.root, name)
        if not same(source, path):
            raise SystemExit(f"{server.name}: upload {name} differs from {source}")
        os.remove(path)
    return t, c


# ---- A relay that delays both directions and rewrites passive replies to relayed ports ----

async def pipe(reader, writer, rewrite=None):
    pending = asyncio.Queue()
    window = asyncio.Semaphore(RELAY_WINDOW // 65536)

    async def deliver():
        while True:
            due, data = await pending.get()
            if data is None:
                break
            await asyncio.sleep(max(0.0, due - time.monotonic()))
            writer.write(data)
            await writer.drain()
            window.release()
        writer.close()

    sender = asyncio.ensure_future(deliver())
    while True:
        await window.acquire()
        data = await reader.read(65536)
        if not data:
            break
        if rewrite:
            data = await rewrite(data)
        await pending.put((time.monotonic() + DELAY, data))
    await pending.put((0, None))
    await sender


async def relay_connection(client_reader, client_writer, upstream_port):
    server_reader, server_writer = await asyncio.open_connection("127.0.0.1", upstream_port)

    async def rewrite_pasv(data):
        text = data.decode("latin-1")
        match = re.search(r"227 [^(]*\((\d+),(\d+),(\d+),(\d+),(\d+),(\d+)\)", text)
        if match:
            data_port = int(match.group(5)) * 256 + int(match.group(6))
            listener = await asyncio.start_server(
                lambda r, w: relay_connection(r, w, data_port), "127.0.0.1", 0)
            port = listener.sockets[0].getsockname()[1]
            text = text.replace(match.group(0),
                                f"227 Entering Passive Mode (127,0,0,1,{port // 256},{port % 256})")
        return text.encode("latin-1")

    control = upstream_port == relay_connection.control_port
    await asyncio.gather(pipe(client_reader, server_writer),
                         pipe(server_reader, client_writer, rewrite_pasv if control else None))


def start_relay(upstream_port):
    """A relay on a free port in front of `upstream_port`; its port."""
    relay_connection.control_port = upstream_port
    ready = threading.Event()
    box = {}

    def run():
        loop = asyncio.new_event_loop()
        server = loop.run_until_complete(asyncio.start_server(
            lambda r, w: relay_connection(r, w, upstream_port), "127.0.0.1", 0))
        box["port"] = server.sockets[0].getsockname()[1]
        ready.set()
        loop.run_forever()

    threading.Thread(target=run, daemon=True).start()
    ready.wait()
    return box["port"]


def main():
    work = tempfile.mkdtemp(prefix="tarvik-bench-")
    os.environ["TARVIK_ROOT"] = os.path.join(work, "root")
    subprocess.run([f"{BUILD}/platform/regsvr32/regsvr32", "/s", f"{BUILD}/lib/libtarvikftp.so"],
                   check=True)
    log = os.path.join(work, "bench.log")
    source = os.path.join(work, "big.bin")
    subprocess.run(["head", "-c", str(BIG), "/dev/urandom"], stdout=open(source, "wb"), check=True)
    print(f"file {BIG >> 20} MiB; best of 3; MB/s = 10^6 bytes per second")
    print(f"{'server':10} {'down tarvik':>12} {'down curl':>10} {'ratio':>6} {'peak RSS':>9}"
          f" {'up tarvik':>10} {'up curl':>8} {'ratio':>6}")
    for name in ("vsftpd", "pureftpd", "pyftpdlib"):
        server = Server(name)
        remote = os.path.join(server.root, "big.bin")
        if os.path.exists(remote):
            os.remove(remote)
        os.link(source, remote)
        server.give(remote)
        runs = [download(server, server.port, "big.bin", os.path.join(work, "d"), log)
                for _ in range(3)]
        ups = [upload(server, server.port, source, log) for _ in range(3)]
        dt, dc = min(r[0] for r in runs), min(r[2] for r in runs)
        rss = max(r[1] for r in runs)
        ut, uc = min(u[0] for u in ups), min(u[1] for u in ups)
        mb = BIG / 1e6
        print(f"{name:10} {mb / dt:10.0f}MB/s {mb / dc:8.0f}MB/s {dc / dt:6.2f} {rss / 1024:7.1f}MiB"
              f" {mb / ut:8.0f}MB/s {mb / uc:6.0f}MB/s {uc / ut:6.2f}")
        os.remove(remote)
        if name == "pyftpdlib":
            limited = os.path.join(server.root, "limited.bin")
            with open(source, "rb") as src, open(limited, "wb") as out:
                out.write(src.read(LIMITED))
            server.give(limited)
            target = os.path.join(work, "l")
            seconds, _ = timed(tarvik(server, server.port, "MaxSpeed=500", "RemotePath=/limited.bin",
                                      f"LocalPath={target}", "Download"), log)
            rate = LIMITED / 1024 / seconds
            print(f"MaxSpeed=500 over {LIMITED >> 20} MiB: {rate:.0f} KB/s ({rate / 500:.2f} of 500)")

            relayed = os.path.join(server.root, "relayed.bin")
            with open(source, "rb") as src, open(relayed, "wb") as out:
                out.write(src.read(RELAYED))
            server.give(relayed)
            relayed_source = os.path.join(work, "relayed-source.bin")
            with open(source, "rb") as src, open(relayed_source, "wb") as out:
                out.write(src.read(RELAYED))
            port = start_relay(server.port)
            dt, _, dc = download(server, port, "relayed.bin", os.path.join(work, "r"), log)
            ut, uc = upload(server, port, relayed_source, log)
            mb = RELAYED / 1e6
            print(f"through a relay of {DELAY * 1000:.0f} ms each way, {RELAYED >> 20} MiB:"
                  f" down tarvik {mb / dt:.0f} MB/s, curl {mb / dc:.0f} MB/s, ratio {dc / dt:.2f};"
                  f" up tarvik {mb / ut:.0f} MB/s, curl {mb / uc:.0f} MB/s, ratio {uc / ut:.2f}")
        server.stop()
    subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
