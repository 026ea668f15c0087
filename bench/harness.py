"""The pieces of a bench: servers on loopback, Ostrel in a directory of its own, and clients."""

import http.client
import os
import re
import shutil
import signal
import socket
import sqlite3
import statistics
import subprocess
import time
import urllib.parse
from pathlib import Path

import files

ROOT = Path(__file__).resolve().parent.parent
RELEASE = ROOT / "build" / "release"
WORK = ROOT / "build" / "bench"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def await_port(port, process, what):
    while True:
        if process.poll() is not None:
            raise SystemExit(f"{what} ended with {process.returncode} before it listened")
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.01)


def request(port, method, target, body=None, cookie=None):
    """One request on a connection of its own: (status, headers, body)."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    headers = {"Connection": "close"}
    if cookie:
        headers["Cookie"] = cookie
    if body is not None:
        headers["Content-Type"] = "application/x-www-form-urlencoded"
    connection.request(method, target, body=body, headers=headers)
    reply = connection.getresponse()
    answer = reply.status, dict(reply.getheaders()), reply.read()
    connection.close()
    return answer


def median(values):
    return statistics.median(values)


class Processes:
    """Every process that the bench starts, stopped when it ends."""

    def __init__(self):
        self.running = []

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for process, stop in reversed(self.running):
            if process.poll() is None:
                process.send_signal(stop)
                try:
                    process.wait(timeout=60)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def start(self, command, stop=signal.SIGTERM, **options):
        process = subprocess.Popen(command, **options)
        self.running.append((process, stop))
        return process


class Nginx:
    """The game as files, and the proxy in Lua in front of it."""

    def __init__(self, processes):
        self.game_port = free_port()
        self.lua_port = free_port()
        www = WORK / "www"
        www.mkdir(parents=True, exist_ok=True)
        (www / "page.html").write_text(files.page())
        (www / "status.json").write_text(files.status())
        config = (Path(__file__).parent / "nginx.conf.in").read_text()
        for name, value in {
            "WORK": str(WORK),
            "GAME_PORT": str(self.game_port),
            "LUA_PORT": str(self.lua_port),
            "GSUB": files.GSUB,
        }.items():
            config = config.replace(f"@{name}@", value)
        (WORK / "nginx.conf").write_text(config)
        process = processes.start(
            ["nginx", "-p", str(WORK), "-c", str(WORK / "nginx.conf")], stop=signal.SIGQUIT
        )
        await_port(self.game_port, process, "nginx")
        await_port(self.lua_port, process, "nginx")

    @property
    def game(self):
        return f"http://127.0.0.1:{self.game_port}/"


class StandIn:
    """The stand-in game and data sites, with replies that leave `delay` ms after their request."""

    def __init__(self, processes, delay=0):
        self.process = processes.start(
            [str(RELEASE / "bin" / "ostrel-standin"), str(delay)],
            stdout=subprocess.PIPE,
            text=True,
        )
        self.settings = {}
        for line in self.process.stdout:
            if not line.strip():
                break
            name, value = line.strip().split("=", 1)
            self.settings[name] = value

    def hang_up(self):
        """Closes every connection, as a server does whose keep-alive time is over."""
        self.process.send_signal(signal.SIGUSR1)

    @property
    def game(self):
        return self.settings["OSTREL_SERVER"]


def install_ostrel():
    app = WORK / "app"
    subprocess.run(
        ["cmake", "--install", str(RELEASE), "--prefix", str(app)],
        check=True,
        stdout=subprocess.DEVNULL,
    )
    for name, source in files.SCRIPTS.items():
        (app / "Resources" / "scripts" / f"{name}.lua").write_text(source)
    return app


class Ostrel:
    """The release build, with its own Resources and data directory, serving one game."""

    def __init__(self, processes, app, sites, game, data, wait=True):
        self.port = free_port()
        self.data = Path(data)
        env = {name: value for name, value in os.environ.items() if not name.startswith("OSTREL_")}
        env.update(sites.settings)
        env.update(
            OSTREL_SERVER=game,
            OSTREL_DIRECTORY=str(self.data),
            OSTREL_PORT=str(self.port),
            OSTREL_LAUNCH_BROWSER="0",
        )
        self.output = open(WORK / f"ostrel-{self.port}.out", "w")
        self.started = time.monotonic()
        self.process = processes.start(
            [str(app / "bin" / "ostrel")], stop=signal.SIGINT, env=env, stdout=self.output,
            stderr=subprocess.STDOUT,
        )
        if wait:
            self.await_ready()

    def await_ready(self):
        """Seconds from the start to the first answer of a loaded program."""
        while True:
            if self.process.poll() is not None:
                raise SystemExit(f"Ostrel ended with {self.process.returncode}: see {self.output.name}")
            try:
                if request(self.port, "GET", "/ostrel-test")[2] == b"Ostrel is alive.":
                    return time.monotonic() - self.started
            except OSError:
                pass
            time.sleep(0.0005)

    def log_in(self, name="Bob"):
        """The cookie of a new session."""
        body = urllib.parse.urlencode({"loginname": name, "password": "", "response": "x"})
        status, headers, _ = request(self.port, "POST", "/login.php", body)
        cookie = headers.get("Set-Cookie", "")
        if status != 302 or not cookie:
            raise SystemExit(f"the login failed with {status}: see {self.output.name}")
        return cookie.split(";")[0]

    def stop(self):
        self.process.send_signal(signal.SIGINT)
        self.process.wait()

    def rows(self, log="Bob-1", exact=True):
        """The rows of the character's log. While it runs, ask for the highest row number instead:
        a count reads the whole table, and holds up the program's commits all that time."""
        path = self.data / "logs" / "raw" / f"{log}.ascension-log.sqlite3"
        if not path.exists():
            return 0
        query = "SELECT count(*) FROM pageloads" if exact else "SELECT max(rowid) FROM pageloads"
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=60) as db:
            return db.execute(query).fetchone()[0] or 0

    def memory(self):
        """(resident, peak resident) in MB, and the number of threads."""
        status = Path(f"/proc/{self.process.pid}/status").read_text()
        field = lambda name: int(re.search(rf"^{name}:\s+(\d+)", status, re.M).group(1))
        return field("VmRSS") / 1024, field("VmHWM") / 1024, field("Threads")


def build_client():
    client = WORK / "client"
    source = Path(__file__).parent / "client.c"
    subprocess.run(["cc", "-O2", "-Wall", "-o", str(client), str(source)], check=True)
    return client


def pages_per_second(port, seconds, cookie=None, pages=0, target="/main.php"):
    """Of one client that opens a new connection for each page: (pages per second, pages)."""
    command = [str(WORK / "client"), str(port), target, str(seconds), str(pages)]
    if cookie:
        command.append(cookie)
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"the client failed on port {port}: {result.stderr}")
    answered, elapsed = result.stdout.split()
    return int(answered) / float(elapsed), int(answered)


def fresh_work():
    shutil.rmtree(WORK, ignore_errors=True)
    WORK.mkdir(parents=True)
