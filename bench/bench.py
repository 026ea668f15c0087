"""Measures Ostrel against nginx on loopback and prints what it found. See bench/README.md."""

import argparse
import shutil
import signal
import sys
import threading
import time

import files
from harness import (
    WORK,
    Nginx,
    Ostrel,
    Processes,
    StandIn,
    build_client,
    fresh_work,
    install_ostrel,
    median,
    pages_per_second,
    request,
)


def table(title, header, rows):
    print(f"\n{title}\n")
    widths = [max(len(str(row[i])) for row in [header] + rows) for i in range(len(header))]
    for row in [header, ["-" * width for width in widths]] + rows:
        print("| " + " | ".join(str(cell).ljust(width) for cell, width in zip(row, widths)) + " |")
    sys.stdout.flush()


def check_page(name, body):
    cells = body.count(b"<td class=cell>")
    if len(body) < files.PAGE_SIZE or cells == 0 or b"<td>" in body:
        raise SystemExit(f"{name} did not answer with the rewritten page ({len(body)} bytes)")


def speed(processes, app, sites, rounds, seconds):
    nginx = Nginx(processes)
    ostrel = Ostrel(processes, app, sites, nginx.game, WORK / "data-speed")
    cookie = ostrel.log_in()
    targets = {
        "nginx, straight": (nginx.game_port, None),
        "nginx with Lua as a proxy": (nginx.lua_port, None),
        "Ostrel, release build": (ostrel.port, cookie),
    }
    for name, (port, own_cookie) in targets.items():
        if name != "nginx, straight":
            check_page(name, request(port, "GET", "/main.php", cookie=own_cookie)[2])

    times = {name: [] for name in targets}
    rows_before = ostrel.rows()
    pages = 0
    for round_number in range(rounds):
        names = list(targets)
        # Each round starts with another row, so that no row always follows the same one.
        names = names[round_number % len(names) :] + names[: round_number % len(names)]
        for name in names:
            port, own_cookie = targets[name]
            per_second, answered = pages_per_second(port, seconds, own_cookie)
            times[name].append(1e6 / per_second)
            if port == ostrel.port:
                pages += answered
    ostrel.stop()
    stored = ostrel.rows() - rows_before
    shutil.rmtree(ostrel.data)  # a gigabyte

    direct = median(times["nginx, straight"])
    table(
        f"Time for a page: one client, a new connection for each page, median of {rounds} "
        f"interleaved rounds of {seconds} s",
        ["", "µs a page", "× straight", "rounds (µs)"],
        [
            [
                name,
                f"{median(values):.0f}",
                f"{median(values) / direct:.2f}",
                " ".join(f"{value:.0f}" for value in values),
            ]
            for name, values in times.items()
        ],
    )
    print(f"\nOstrel answered {pages} pages and stored {stored} rows for them.")


def timed_page(ostrel, target, cookie):
    start = time.monotonic()
    status, _, body = request(ostrel.port, "GET", target, cookie=cookie)
    elapsed = time.monotonic() - start
    if status != 200:
        raise SystemExit(f"{target} gave {status}: {body[:200]!r}")
    return elapsed


def link(processes, app, sites, delay, pages):
    game = StandIn(processes, delay)
    ostrel = Ostrel(processes, app, sites, game.game, WORK / "data-link")
    cookie = ostrel.log_in()
    single = [timed_page(ostrel, "/main.php", cookie) for _ in range(pages)]
    batches = []
    for _ in range(5):
        game.hang_up()
        time.sleep(0.2)  # for the hang-up to reach Ostrel: the bench measures, it asserts nothing
        batches.append(timed_page(ostrel, "/bench-async.php", cookie))
    ostrel.stop()
    trip = delay / 1000
    table(
        f"A link with a round trip of {delay} ms (the stand-in's delay)",
        ["", "median", "round trips", "target"],
        [
            [f"a page ({pages} pages)", f"{median(single) * 1000:.1f} ms",
             f"{median(single) / trip:.2f}", "1.1"],
            ["30 pages through async_submit_page, on a fresh connection (5 times)",
             f"{median(batches) * 1000:.1f} ms", f"{median(batches) / trip:.2f}", "1.5"],
        ],
    )


def endurance(processes, app, sites, pages):
    nginx = Nginx(processes)
    ostrel = Ostrel(processes, app, sites, nginx.game, WORK / "data-endurance")
    cookie = ostrel.log_in()
    before = ostrel.rows()
    samples = []
    done = threading.Event()

    # Only the memory is watched while the pages run: a reader of the log would hold up its commits.
    def sample():
        start = time.monotonic()
        while not done.wait(1.0):
            samples.append((time.monotonic() - start, *ostrel.memory()))

    sampler = threading.Thread(target=sample)
    sampler.start()
    start = time.monotonic()
    per_second, _ = pages_per_second(ostrel.port, 24 * 3600, cookie, pages)
    sent = time.monotonic() - start
    while ostrel.rows(exact=False) - before < pages:
        time.sleep(0.5)
    drained = time.monotonic() - start
    time.sleep(3)  # the pool lets its idle threads go after two seconds
    resident, peak, threads = ostrel.memory()
    done.set()
    sampler.join()
    ostrel.stop()
    stored = ostrel.rows() - before
    shutil.rmtree(ostrel.data)  # some gigabytes

    rows = [[f"{t:.0f} s", f"{rss:.1f}", f"{hwm:.1f}", count]
            for t, rss, hwm, count in samples[:: max(1, len(samples) // 12)]]
    rows.append(["drained + 3 s", f"{resident:.1f}", f"{peak:.1f}", threads])
    table(
        f"{pages} pages in a row: {per_second:.0f} pages/s, all answered in {sent:.0f} s, "
        f"all rows stored after {drained:.0f} s",
        ["time", "resident MB", "peak MB", "threads"],
        rows,
    )
    print(f"\nrows stored: {stored} of {pages}")


def idle(processes, app, sites, sessions):
    game = StandIn(processes)
    ostrel = Ostrel(processes, app, sites, game.game, WORK / "data-idle")
    time.sleep(3)
    _, _, at_start = ostrel.memory()
    cookies = [ostrel.log_in(f"Idler{number}") for number in range(sessions)]
    for cookie in cookies:
        timed_page(ostrel, "/main.php", cookie)
    time.sleep(3)  # the pool lets its idle threads go after two seconds
    resident, _, threads = ostrel.memory()
    ostrel.stop()
    table(
        f"{sessions} browser sessions, each logged in with one page, then idle",
        ["", "threads", "resident MB"],
        [["before the first login", at_start, ""], [f"{sessions} idle sessions", threads,
                                                     f"{resident:.1f}"]],
    )


def start(processes, app, sites, times):
    game = StandIn(processes)
    data = WORK / "data-start"
    # The game data is kept beside the scripts, where the runs before this one have left it.
    shutil.rmtree(app / "Resources" / "cache", ignore_errors=True)
    first = Ostrel(processes, app, sites, game.game, data, wait=False)
    download = first.await_ready()
    first.stop()
    starts = []
    for _ in range(times):
        ostrel = Ostrel(processes, app, sites, game.game, data, wait=False)
        starts.append(ostrel.await_ready())
        ostrel.stop()
    table(
        "Start to first answer",
        ["", "median", "target"],
        [
            ["with no data files (they are downloaded from the stand-in)",
             f"{download * 1000:.1f} ms", ""],
            [f"with fresh data files ({times} starts)", f"{median(starts) * 1000:.1f} ms",
             "50 ms"],
        ],
    )


def main():
    parser = argparse.ArgumentParser(description="Measures Ostrel on loopback.")
    parts = ["speed", "link", "start", "idle", "endurance"]
    parser.add_argument("parts", nargs="*", help=f"any of {', '.join(parts)}; all when none is named")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=int, default=3, help="of each row in a round")
    parser.add_argument("--pages", type=int, default=100_000, help="of the endurance run")
    arguments = parser.parse_args()
    unknown = set(arguments.parts) - set(parts)
    if unknown:
        parser.error(f"no such part: {', '.join(sorted(unknown))}")

    fresh_work()
    with Processes() as processes:
        app = install_ostrel()
        build_client()
        sites = StandIn(processes)
        for part in arguments.parts or parts:
            if part == "speed":
                speed(processes, app, sites, arguments.rounds, arguments.seconds)
            elif part == "link":
                link(processes, app, sites, 40, 20)
            elif part == "start":
                start(processes, app, sites, 10)
            elif part == "idle":
                idle(processes, app, sites, 200)
            elif part == "endurance":
                endurance(processes, app, sites, arguments.pages)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    main()
