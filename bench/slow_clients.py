#!/usr/bin/env python3
"""Latency of a normal request while many slow clients hold connections to the backend.

Half of the slow connections send nothing, half trickle one header byte every half second and
never finish. Usage: bench/slow_clients.py PATH-TO-brisma-backend [SLOW-CONNECTIONS]"""
import socket, statistics, subprocess, sys, tempfile, threading, time, re, urllib.request

binary = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
data = tempfile.mkdtemp()
server = subprocess.Popen([binary, "--port", "0", "--data-dir", data], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
url = None
for line in server.stdout:
    found = re.search(r"http://127\.0\.0\.1:\d+/", line)
    if found:
        url = found.group(0)
        break
port = int(url.rsplit(":", 1)[1].strip("/"))
slow = []
for i in range(count):
    s = socket.create_connection(("127.0.0.1", port))
    if i % 2 == 0:
        s.sendall(b"GET /api/data/prompts HTTP/1.1\r\nHost: x\r\nX-Slow: ")
    slow.append(s)
stop = False
def trickle():
    while not stop:
        for i, s in enumerate(slow):
            if i % 2 == 0:
                try:
                    s.send(b"a")
                except OSError:
                    pass
        time.sleep(0.5)
threading.Thread(target=trickle, daemon=True).start()
time.sleep(0.5)
times = []
for _ in range(30):
    start = time.monotonic()
    try:
        urllib.request.urlopen(url + "api/data/prompts", timeout=15).read()
        times.append(time.monotonic() - start)
    except Exception as error:
        times.append(float("inf"))
    time.sleep(0.1)
stop = True
server.terminate()
finite = [t for t in times if t != float("inf")]
print(f"{count} slow connections: normal request median {statistics.median(times)*1000:.1f} ms, "
      f"max {max(times)*1000:.1f} ms, failed {len(times) - len(finite)} of {len(times)}")
