#!/usr/bin/env python3
"""The browser build played in headless Chromium: browser_test.py BUILD_WEB_DIR [--out DIR]

Serves the build on loopback, opens it in headless Chromium (software GL) driven through the DevTools
protocol on a pipe, waits for the main menu and screenshots it, plays an autoplayed city match chosen
through the query string and reads its end from the page's console, then reloads the page and checks
that the finished match is still in the saved progress (IndexedDB). Prints the figures it sees: time
to the menu, frames per second, download size.

Exit status 77 (skipped) with the reason when chromium or the build is missing; GOBBLE_REQUIRE_WEB=1
turns those into failures.
"""
import argparse
import base64
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def skip(reason):
    if os.environ.get("GOBBLE_REQUIRE_WEB") == "1":
        print(f"FAIL: {reason} (GOBBLE_REQUIRE_WEB=1)")
        sys.exit(1)
    print(f"SKIPPED: {reason}")
    sys.exit(SKIP)


class Browser:
    """Headless Chromium on --remote-debugging-pipe: JSON messages ending in NUL on fds 3 and 4."""

    def __init__(self, chromium, profile):
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()
        args = [
            chromium, "--headless=new", "--remote-debugging-pipe", f"--user-data-dir={profile}",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--autoplay-policy=no-user-gesture-required", "--window-size=1366,800",
            "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
            "about:blank",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root otherwise

        def fds():
            os.dup2(to_child_r, 3)
            os.dup2(from_child_w, 4)

        self.proc = subprocess.Popen(args, preexec_fn=fds, pass_fds=(3, 4), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self.next_id = 0
        self.buffer = b""
        self.replies = {}
        self.events = []
        self.cond = threading.Condition()
        threading.Thread(target=self._reader, daemon=True).start()
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(f"{domain}.enable", session=True)

    def _reader(self):
        while True:
            chunk = os.read(self.from_child, 1 << 16)
            if not chunk:
                with self.cond:
                    self.cond.notify_all()
                return
            self.buffer += chunk
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                message = json.loads(raw)
                with self.cond:
                    if "id" in message:
                        self.replies[message["id"]] = message
                    else:
                        self.events.append(message)
                    self.cond.notify_all()

    def call(self, method, session=False, timeout=30, **params):
        self.next_id += 1
        mid = self.next_id
        message = {"id": mid, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self.to_child, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self.cond:
            while mid not in self.replies:
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None:
                    raise RuntimeError(f"no answer to {method}")
                self.cond.wait(left)
            reply = self.replies.pop(mid)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error']}")
        return reply.get("result", {})

    def console_lines(self):
        """Takes the console lines (and page errors) logged since the last call."""
        with self.cond:
            events, self.events = self.events, []
        lines = []
        for e in events:
            if e.get("method") == "Runtime.consoleAPICalled":
                args = e["params"]["args"]
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif e.get("method") == "Runtime.exceptionThrown":
                d = e["params"]["exceptionDetails"]
                lines.append("page error: " + d.get("exception", {}).get("description", d.get("text", "")))
        return lines

    def wait_for(self, predicate, timeout, log):
        """Waits until a console line satisfies predicate; returns it. Every line goes to log."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for line in self.console_lines():
                log.append(line)
                if line.startswith("page error:") or "Aborted(" in line:
                    raise RuntimeError(line)
                if predicate(line):
                    return line
            if self.proc.poll() is not None:
                raise RuntimeError("chromium ended")
            time.sleep(0.05)
        raise RuntimeError(f"timed out after {timeout} s")

    def navigate(self, url):
        self.console_lines()
        self.call("Page.navigate", session=True, url=url)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", session=True, format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except RuntimeError:
            pass
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def saved_settings(browser):
    """The page's saved-progress file, read from the module's file system, as {key: value}."""
    data = browser.evaluate(
        "(() => { try { const b = FS.readFile('/persist/settings.db'); let s = '';"
        " for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));"
        " return btoa(s); } catch (e) { return null; } })()")
    if data is None:
        return None
    with tempfile.NamedTemporaryFile(suffix=".db") as f:
        f.write(base64.b64decode(data))
        f.flush()
        db = sqlite3.connect(f.name)
        try:
            table = db.execute("select name from sqlite_master where type = 'table'").fetchone()[0]
            cols = [r[1] for r in db.execute(f"pragma table_info({table})")]
            rows = db.execute(f"select * from {table}").fetchall()
        finally:
            db.close()
    return {row[0]: row[cols.index("value")] if "value" in cols else row[-1] for row in rows}


def fps_figures(lines):
    out = []
    for line in lines:
        if line.startswith("gobble: ") and " fps at " in line:
            out.append(float(line.split()[1]))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--out", default=None, help="folder for the screenshots and the console log")
    parser.add_argument("--length-index", default="3", help="city match length (3: the shortest, 90 s)")
    parser.add_argument("--graphics", default=None, help="graphics setting of the match (low, high, auto); "
                        "unset: the page's own")
    args = parser.parse_args()

    chromium = os.environ.get("GOBBLE_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        skip("chromium is not installed (tools/web installs it)")
    for f in ("index.html", "gobble.js", "gobble.wasm", "gobble.data"):
        if not os.path.isfile(os.path.join(args.build, f)):
            skip(f"{args.build} has no {f}: build the page with tools/web")
    out = args.out or tempfile.mkdtemp(prefix="gobble-web-")
    os.makedirs(out, exist_ok=True)

    size = {}
    for f in ("gobble.wasm", "gobble.data", "gobble.js", "index.html"):
        import gzip
        with open(os.path.join(args.build, f), "rb") as fh:
            size[f] = len(gzip.compress(fh.read(), 6))
    total = sum(size.values())
    print(f"download: {total / 1e6:.1f} MB compressed ("
          + ", ".join(f"{k} {v / 1e6:.1f} MB" for k, v in size.items()) + ")")

    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve.py"), "--port", "0", args.build],
                              stdout=subprocess.PIPE, text=True)
    address = server.stdout.readline().strip()
    profile = tempfile.mkdtemp(prefix="gobble-chromium-")
    log = []
    browser = None
    failed = False
    try:
        browser = Browser(chromium, profile)

        # 1. The main menu of a fresh profile. "changeState1" is the host report of the main menu.
        started = time.monotonic()
        browser.navigate(address)
        browser.wait_for(lambda l: l == "gobble: running", 60, log)
        to_start = time.monotonic() - started
        browser.wait_for(lambda l: "changeState1" in l, 60, log)
        to_menu = time.monotonic() - started
        print(f"module and content loaded and started after {to_start:.1f} s; main menu after {to_menu:.1f} s "
              "(the boot loader's bar fills over 2 s of it; a web build has no advisory to wait for)")
        time.sleep(8)  # the loading curtain over the menu lasts 1.25 s of game time, slow frames longer
        browser.screenshot(os.path.join(out, "first-menu.png"))
        before = saved_settings(browser) or {}
        done_before = int(before.get("gameDoneCount", 0) or 0)

        # 2. An autoplayed city match through the query string.
        match_log = []
        graphics = f"&graphics={args.graphics}" if args.graphics else ""
        browser.navigate(address + f"?autoplay&seed=3&scene=city&length-index={args.length_index}{graphics}")
        browser.wait_for(lambda l: "changeState2" in l, 60, match_log)
        for _ in range(4):  # past the wait screen and the countdown, into the match
            browser.wait_for(lambda l: " fps at " in l, 30, match_log)
        browser.screenshot(os.path.join(out, "match.png"))
        end = browser.wait_for(lambda l: l.startswith("gobble: match ended: "), 300, match_log)
        report = json.loads(end[len("gobble: match ended: "):])
        browser.screenshot(os.path.join(out, "results.png"))
        log += match_log
        players = [h for h in report["holes"] if h["player"]]
        assert len(players) == 1, f"the report has {len(players)} player holes"
        assert report["seconds"] > 0, report
        fps = fps_figures(match_log)
        print(f"city match ended after {report['seconds']} s of play; player score {players[0]['score']:.1f}, "
              f"rank {report['holes'].index(players[0]) + 1} of {len(report['holes'])}")
        if fps:
            s = sorted(fps)
            print(f"frames per second during the match: median {s[len(s) // 2]:.1f}, lowest {s[0]:.1f} "
                  f"({len(fps)} readings)")
        # The match's records are saved when it ends and copied to IndexedDB then; the reload below is
        # what shows whether the copy happened, so a missing console line only costs the wait.
        if not any("progress stored in the browser" in l for l in match_log):
            try:
                browser.wait_for(lambda l: "progress stored in the browser" in l, 20, log)
            except RuntimeError as e:
                print(f"no word of the browser storage copy after the match ({e}); the reload decides")

        # The board's continue pays the coins; the page saves them within 2 s.
        if not any("autoplay: continue" in l for l in log):
            browser.wait_for(lambda l: "autoplay: continue" in l, 60, log)
        time.sleep(4)

        # 3. A reload keeps the progress: the finished match is counted in the stored file. The reload
        # also presses the web menu's iOS store button (a script beside the page), which must reach the
        # page's windowOpen and open a tab.
        script = os.path.join(args.build, "web-test-press.txt")
        with open(script, "w") as f:
            f.write("12 press IOSButton\n")
        browser.navigate(address + "?script=web-test-press.txt")
        browser.wait_for(lambda l: "changeState1" in l, 60, log)
        browser.evaluate("window.openedTabs = []; window.open = (url) => { window.openedTabs.push(url); return null; }")
        browser.wait_for(lambda l: l.startswith("[info] windowOpen("), 60, log)
        opened = browser.evaluate("window.openedTabs")
        browser.screenshot(os.path.join(out, "menu.png"))
        os.remove(script)
        assert opened and opened[0].startswith("https://"), f"the iOS button opened {opened}"
        print(f"the web menu's iOS button opened {opened[0]} through windowOpen")
        after = saved_settings(browser)
        assert after is not None, "no saved progress after the reload"
        done_after = int(after.get("gameDoneCount", 0) or 0)
        assert int(after.get("Coins", 0) or 0) > 0, "the coins of the match are not in the saved progress"
        assert done_after == done_before + 1, f"gameDoneCount {done_before} before, {done_after} after the reload"
        print(f"after the reload: gameDoneCount {done_after}, coins {after.get('Coins')} ({len(after)} saved settings)")
        print(f"screenshots in {out}")
    except (RuntimeError, AssertionError, KeyError, ValueError) as e:
        failed = True
        print(f"FAIL: {e}")
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait()
        with open(os.path.join(out, "console.log"), "w") as f:
            f.write("\n".join(log) + "\n")
        shutil.rmtree(profile, ignore_errors=True)
    if failed:
        print("last console lines:\n  " + "\n  ".join(log[-25:]))
        sys.exit(1)


if __name__ == "__main__":
    main()
