#!/usr/bin/env python3
"""Start-up of the app, side by side for several builds of it.

For each binary given (default: build-release/quordoctor), in turns so that the machine's load
falls on all alike, this starts the app offscreen with a fresh home (no stored token: the log-in
screen) against the local stand-in service and measures
  - the time from starting the process to its first request reaching the service: the app asks
    for it (the launch statistics) as it finishes launching, before the two-second launch hold, so
    the hold is not in this figure;
  - its resident memory (VmRSS) at the log-in screen, read once the launch hold is over and the
    window has shown;
  - with --chat-tab PHONE, also its resident memory with the chat tab open after signing in as that
    demo account (typed and clicked into the window with xdotool, so only with --x11);
  - with --web-page, instead, its resident memory with a web page open: the doctor's agreement,
    reached from the log-in screen through "注册" (clicked, so only with --x11). The web engine
    starts on this first page; a start that never opens one does not pay for it.
The service is reached through a relay here that notes when the first request arrives.

--x11 runs the app on the X server of $DISPLAY with the accessibility bridge on, as a desktop runs it;
it needs a D-Bus session (run the script under dbus-run-session) and, for --chat-tab and --web-page,
xdotool:

    bench/startup.py [--runs N] [--standin PATH] [--x11 [--chat-tab PHONE | --web-page]] [APP ...]
    bench/startup.py /tmp/base/build-release/quordoctor build-release/quordoctor
    Xvfb :5 & DISPLAY=:5 dbus-run-session bench/startup.py --x11 --chat-tab 13800000001 build-release/quordoctor
"""
import argparse
import asyncio
import os
import pathlib
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
LAUNCH_HOLD_S = 2.0
# After the hold: the window shows and the log-in screen lays itself out.
SETTLE_S = 1.0
FIRST_REQUEST_TIMEOUT_S = 30.0
# From the tap on "登录" to the chat tab shown with the answers of its three requests in.
SIGN_IN_TIMEOUT_S = 30.0
CHAT_TAB_SETTLE_S = 3.0
DEMO_PASSWORD = "demo1234"
# The doctor's log-in screen in window points: the phone and password fields and the log-in button
# (Controllers/Login/LoginScreen.cpp, under the 64-point bar).
PHONE_AT = (200, 64 + 213)
PASSWORD_AT = (200, 64 + 270)
LOGIN_AT = (187, 64 + 361)
# "注册" on the log-in screen, then the agreement's link on the first registration screen
# (Controllers/Login/KDWRegisteredOneVC.cpp), and the address that link opens.
REGISTER_AT = (187, 64 + 415)
AGREEMENT_LINK_AT = (205, 421)
AGREEMENT_PATH = "/help/doctor-agreement"
# From the tap on the link to the page's request, and from there to the page drawn.
WEB_PAGE_TIMEOUT_S = 30.0
WEB_PAGE_SETTLE_S = 3.0


class Relay:
    """Passes loopback connections on to the service and notes when the first request arrives."""

    def __init__(self, target_port):
        self.target_port = target_port
        self.first = None  # (monotonic time, request line)
        self.lines = []  # every request line seen since the last reset
        self.waiter = None
        self.port = None
        self.server = None

    def reset(self):
        self.first = None
        self.lines = []
        self.waiter = asyncio.get_running_loop().create_future()

    async def start(self):
        self.server = await asyncio.start_server(self._serve, "127.0.0.1", 0)
        self.port = self.server.sockets[0].getsockname()[1]

    async def _pipe(self, reader, writer, note=False):
        try:
            while True:
                data = await reader.read(65536)
                if not data:
                    break
                if note and re.match(rb"[A-Z]+ /", data):
                    self.lines.append(data.split(b"\r\n", 1)[0].decode("latin-1"))
                if note and self.first is None:
                    self.first = (time.monotonic(), data.split(b"\r\n", 1)[0].decode("latin-1"))
                    if self.waiter and not self.waiter.done():
                        self.waiter.set_result(None)
                writer.write(data)
                await writer.drain()
        except (ConnectionError, asyncio.CancelledError):
            pass
        finally:
            writer.close()

    async def _serve(self, client_reader, client_writer):
        try:
            service_reader, service_writer = await asyncio.open_connection("127.0.0.1", self.target_port)
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(
            self._pipe(client_reader, service_writer, note=True), self._pipe(service_reader, client_writer)
        )


def resident_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def app_environment(home, config, x11):
    env = dict(os.environ)
    for key in ("config", "data", "cache"):
        (home / key).mkdir()
    runtime = home / "runtime"
    runtime.mkdir(mode=0o700)
    if x11:
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    else:
        env.update(QT_QPA_PLATFORM="offscreen")
    env.update(
        QTWEBENGINE_DISABLE_SANDBOX="1",
        QUORDOCTOR_CONFIG=str(config),
        XDG_CONFIG_HOME=str(home / "config"),
        XDG_DATA_HOME=str(home / "data"),
        XDG_CACHE_HOME=str(home / "cache"),
        XDG_RUNTIME_DIR=str(runtime),
    )
    return env


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout.strip()


async def sign_in_to_chat_tab(process, relay, phone):
    """Types the account into the log-in screen, taps "登录" and waits for the chat tab's answers."""
    window = xdotool("search", "--sync", "--onlyvisible", "--pid", str(process.pid)).split()[0]
    for (x, y), text in ((PHONE_AT, phone), (PASSWORD_AT, DEMO_PASSWORD)):
        xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")
        xdotool("type", "--window", window, "--delay", "20", text)
    seen = len(relay.lines)
    xdotool("mousemove", "--window", window, str(LOGIN_AT[0]), str(LOGIN_AT[1]), "click", "1")
    deadline = time.monotonic() + SIGN_IN_TIMEOUT_S
    while not any("information/count" in line for line in relay.lines[seen:]):
        if time.monotonic() > deadline:
            raise RuntimeError(f"the chat tab did not ask for its rows; requests: {relay.lines[seen:]}")
        await asyncio.sleep(0.1)
    await asyncio.sleep(CHAT_TAB_SETTLE_S)


async def open_web_page(process, relay):
    """Opens the registration screen, then the agreement's web page, and waits for it to be drawn."""
    window = xdotool("search", "--sync", "--onlyvisible", "--pid", str(process.pid)).split()[0]
    xdotool("mousemove", "--window", window, str(REGISTER_AT[0]), str(REGISTER_AT[1]), "click", "1")
    # The registration screen slides in.
    await asyncio.sleep(1.0)
    seen = len(relay.lines)
    xdotool("mousemove", "--window", window, str(AGREEMENT_LINK_AT[0]), str(AGREEMENT_LINK_AT[1]), "click", "1")
    deadline = time.monotonic() + WEB_PAGE_TIMEOUT_S
    while not any(f" {AGREEMENT_PATH} " in line for line in relay.lines[seen:]):
        if process.returncode is not None:
            raise RuntimeError(f"the app ended with {process.returncode} on opening the web page")
        if time.monotonic() > deadline:
            raise RuntimeError(f"the web page was not asked for; requests: {relay.lines[seen:]}")
        await asyncio.sleep(0.1)
    await asyncio.sleep(WEB_PAGE_SETTLE_S)


async def one_run(app, relay, config, x11=False, chat_phone=None, web_page=False):
    with tempfile.TemporaryDirectory(prefix="quordoctor-startup-") as home:
        env = app_environment(pathlib.Path(home), config, x11)
        relay.reset()
        started = time.monotonic()
        process = await asyncio.create_subprocess_exec(
            app, env=env, stdin=asyncio.subprocess.DEVNULL, stdout=asyncio.subprocess.DEVNULL,
            stderr=asyncio.subprocess.DEVNULL
        )
        try:
            await asyncio.wait_for(asyncio.shield(relay.waiter), FIRST_REQUEST_TIMEOUT_S)
            arrived, request = relay.first
            await asyncio.sleep(max(0.0, arrived + LAUNCH_HOLD_S + SETTLE_S - time.monotonic()))
            if process.returncode is not None:
                raise RuntimeError(f"{app} ended with {process.returncode}")
            rss = resident_kib(process.pid)
            later_rss = None
            if chat_phone or web_page:
                if chat_phone:
                    await sign_in_to_chat_tab(process, relay, chat_phone)
                else:
                    await open_web_page(process, relay)
                if process.returncode is not None:
                    raise RuntimeError(f"{app} ended with {process.returncode}")
                later_rss = resident_kib(process.pid) / 1024.0
        finally:
            if process.returncode is None:
                process.send_signal(signal.SIGTERM)
                try:
                    await asyncio.wait_for(process.wait(), 10)
                except asyncio.TimeoutError:
                    process.kill()
                    await process.wait()
        return (arrived - started) * 1000.0, rss / 1024.0, later_rss, request


async def start_service(standin, config):
    service = await asyncio.create_subprocess_exec(
        standin, "--port", "0", "--write-config", str(config), stdin=asyncio.subprocess.DEVNULL,
        stdout=asyncio.subprocess.PIPE, stderr=asyncio.subprocess.DEVNULL
    )
    line = (await asyncio.wait_for(service.stdout.readline(), 30)).decode()
    match = re.search(r"http://127\.0\.0\.1:(\d+)", line)
    if not match:
        service.kill()
        await service.wait()
        raise RuntimeError(f"the stand-in service did not start: {line!r}")
    return service, int(match.group(1))


def point_config_at(config, port):
    """The app's hosts become the relay; everything else stays as the service wrote it."""
    text = config.read_text(encoding="utf-8")
    text = re.sub(r"(?m)^(api|second) = http://127\.0\.0\.1:\d+$", rf"\1 = http://127.0.0.1:{port}", text)
    config.write_text(text, encoding="utf-8")


async def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("apps", nargs="*", help="app binaries to compare (default: build-release/quordoctor)")
    parser.add_argument("--runs", type=int, default=7, help="starts of each binary (default 7)")
    parser.add_argument("--standin", help="the stand-in service (default: the one built beside the first app)")
    parser.add_argument("--x11", action="store_true", help="on $DISPLAY with the accessibility bridge, not offscreen")
    parser.add_argument("--chat-tab", metavar="PHONE", help="also sign in as this demo account (needs --x11)")
    parser.add_argument("--web-page", action="store_true", help="also open a web page (needs --x11)")
    args = parser.parse_args()
    if args.x11 and not (os.environ.get("DISPLAY") and os.environ.get("DBUS_SESSION_BUS_ADDRESS")):
        sys.exit("--x11 needs DISPLAY and a D-Bus session (dbus-run-session)")
    if (args.chat_tab or args.web_page) and not args.x11:
        sys.exit("--chat-tab and --web-page need --x11")
    if args.chat_tab and args.web_page:
        sys.exit("--chat-tab and --web-page start from the same log-in screen: give one")
    apps = [str(pathlib.Path(a).resolve()) for a in (args.apps or [ROOT / "build-release" / "quordoctor"])]
    for app in apps:
        if not os.access(app, os.X_OK):
            sys.exit(f"not an executable: {app} (cmake --build build-release --target quordoctor quordoctor-standin)")
    standin = args.standin or str(pathlib.Path(apps[0]).parent / "tools" / "quordoctor-standin")
    if not os.access(standin, os.X_OK):
        sys.exit(f"no stand-in service at {standin} (give --standin)")

    with tempfile.TemporaryDirectory(prefix="quordoctor-startup-service-") as folder:
        config = pathlib.Path(folder) / "config.ini"
        service, service_port = await start_service(standin, config)
        try:
            relay = Relay(service_port)
            await relay.start()
            point_config_at(config, relay.port)
            results = {app: [] for app in apps}
            later_what = "the chat tab open" if args.chat_tab else "a web page open"
            requests = set()
            for run in range(args.runs):
                for app in apps:
                    ms, mib, later_mib, request = await one_run(
                        app, relay, config, args.x11, args.chat_tab, args.web_page
                    )
                    results[app].append((ms, mib, later_mib))
                    requests.add(request)
                    later = f", {later_mib:.1f} MiB with {later_what}" if later_mib is not None else ""
                    print(f"run {run + 1}: {app}: {ms:.0f} ms to the first request, {mib:.1f} MiB resident{later}",
                          file=sys.stderr)
            relay.server.close()
        finally:
            service.terminate()
            await service.wait()

    print(f"first request: {', '.join(sorted(requests))}")
    where = "X11 with the accessibility bridge" if args.x11 else "offscreen"
    print(f"median of {args.runs} starts each ({where}, fresh home, log-in screen):")
    later = args.chat_tab or args.web_page
    later_head = f" {'RSS chat tab' if args.chat_tab else 'RSS web page':>14}" if later else ""
    print(f"{'app':<60} {'to first request':>17} {'RSS at log-in':>14}{later_head}")
    for app in apps:
        ms = statistics.median(r[0] for r in results[app])
        mib = statistics.median(r[1] for r in results[app])
        later_mib = f" {statistics.median(r[2] for r in results[app]):>10.1f} MiB" if later else ""
        print(f"{app:<60} {ms:>14.0f} ms {mib:>10.1f} MiB{later_mib}")


if __name__ == "__main__":
    asyncio.run(main())
