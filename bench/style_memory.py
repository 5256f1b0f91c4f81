#!/usr/bin/env python3
"""Resident memory of the application against a styles catalogue of N entries.

A small loopback server hands out N styles (each with its own icon address, all one small PNG)
and empty lists for the other catalogues; the application runs on a virtual X display for a few
seconds and its resident set is read. Usage:
    bench/style_memory.py PATH-TO-brisma [N ...]      (default 0 18 500 3000 10000)
Needs xvfb."""
import http.server, json, os, re, shutil, socketserver, statistics, struct, subprocess, sys, tempfile, threading, time, zlib

app = sys.argv[1]
counts = [int(n) for n in sys.argv[2:]] or [0, 18, 500, 3000, 10000]

def png(side=64):
    raw = b"".join(b"\x00" + bytes([200, 120, 40]) * side for _ in range(side))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")

icon = png()
styles = []

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args): pass
    def do_GET(self):
        if self.path.startswith("/api/data/styles"):
            body, kind = json.dumps(styles).encode(), "application/json"
        elif self.path.startswith("/api/data/"):
            body, kind = b"[]", "application/json"
        elif self.path.startswith("/icons/"):
            body, kind = icon, "image/png"
        else:
            self.send_response(404); self.send_header("Content-Length", "0"); self.end_headers(); return
        self.send_response(200); self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body))); self.end_headers(); self.wfile.write(body)

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

server = Server(("127.0.0.1", 0), Handler)
port = server.server_address[1]
threading.Thread(target=server.serve_forever, daemon=True).start()
base = f"http://127.0.0.1:{port}/"

display = f":{600 + os.getpid() % 300}"
xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "500x950x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1)

def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return int(re.search(r"VmRSS:\s+(\d+)", status.read()).group(1))

try:
    floor = None
    for count in counts:
        styles[:] = [{"iconUrl": f"{base}icons/{i}.png", "name": f"Style {i}", "prompt": f"style words {i}"}
                     for i in range(count)]
        readings = []
        for _ in range(3):
            data = tempfile.mkdtemp()
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", BRISMA_BACKEND_URL=base,
                       BRISMA_ASYNC_SERVICE_URL=base, BRISMA_DATA_DIR=data)
            proc = subprocess.Popen([app], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(8)
            readings.append(rss_kib(proc.pid) if proc.poll() is None else None)
            proc.kill(); proc.wait()
            shutil.rmtree(data, ignore_errors=True)
        alive = [r for r in readings if r is not None]
        if not alive:
            print(f"{count:6d} styles: the application did not stay up")
            continue
        median = statistics.median(alive) / 1024
        if floor is None:
            floor = median
        per = f", {(median - floor) * 1024 / count:.1f} KiB per entry over none" if count and floor is not None else ""
        print(f"{count:6d} styles: resident {median:.1f} MiB (median of {len(alive)}){per}")
finally:
    xvfb.kill()
    server.shutdown()
