#!/usr/bin/env python3
"""Quorvane's goal table, measured on the Release build (run through bench/run.sh).

For each size N: fills a fresh data folder with N histories (bench_populate), measures the store's queries and
the in-process capture latency (capture_bench), then runs the real executable on its own Xvfb display with
openbox and a private session bus and measures what it costs from outside: CPU over all its threads per 1 KB
text and per 5 MB PNG copied with xclip (and how much of it the interface thread spent), bytes written per
copy, idle CPU and idle resident memory; then with the main window opened by a second start, its resident
memory and the CPU of 1 KB text copies with it open and after closing it, and how long the window takes to show,
seen from outside (WindowWatch). The peer (../shared/peers/copyq) is measured by its own bench.sh at
10,000 items in the same run, and every figure is printed beside it as a ratio.
"""
import argparse, glob, json, os, random, shutil, signal, sqlite3, statistics, struct, subprocess, sys, time, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
# The peer lives beside the project: ../shared/peers/copyq from the project's folder.
PEER = os.path.normpath(os.path.join(HERE, "..", "..", "shared", "peers", "copyq"))
IMAGE = 4  # contentType of an image history


def log(*a):
    print(*a, file=sys.stderr, flush=True)


def figure(values):
    """Median and worst of repeated runs."""
    return (statistics.median(values), max(values)) if values else (float("nan"), float("nan"))


def key_values(text):
    out = {}
    for line in text.splitlines():
        if ": " in line:
            k, v = line.split(": ", 1)
            out[k.strip()] = v.strip()
    return out


# ---------------------------------------------------------------- the program from outside
class Program:
    def __init__(self, pid):
        self.pid = pid
        # The CPU time of every thread is summed as it grows, so a thread that ends keeps what it spent up to the
        # last reading: the worker pool ends threads that wait too long, and a sum over the live threads alone
        # would then go down (and make every later moment look busy).
        self.last_ns = {}
        self.total_ns = 0

    def thread_ns(self):
        """On-CPU nanoseconds of every thread seen so far, an ended one up to its last reading, and of the
        interface (main) thread alone. Never decreases."""
        for tid in os.listdir(f"/proc/{self.pid}/task"):
            try:
                with open(f"/proc/{self.pid}/task/{tid}/schedstat") as f:
                    ns = int(f.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                continue
            before = self.last_ns.get(int(tid), 0)
            # A smaller figure than before is a new thread given an ended one's id.
            self.total_ns += ns - before if ns >= before else ns
            self.last_ns[int(tid)] = ns
        return self.total_ns, self.last_ns.get(self.pid, 0)

    def stat_ms(self):
        """utime + stime of the whole process (exited threads included), in ms."""
        with open(f"/proc/{self.pid}/stat") as f:
            s = f.read()
        fields = s[s.rindex(")") + 2:].split()
        return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")

    def io(self):
        out = {}
        with open(f"/proc/{self.pid}/io") as f:
            for line in f:
                k, v = line.split(":")
                out[k] = int(v)
        return out

    def rss_kb(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return None

    # The program's own rate while nothing happens (its clipboard tick and timers), in ns per second; copies
    # are measured net of it.
    idle_rate = 0.0

    def wait_settled(self, timeout=120.0):
        """Until the started program spends under 5 ms per second over two seconds, then five more."""
        start = time.time()
        while time.time() - start < timeout:
            a, _ = self.thread_ns()
            time.sleep(2)
            b, _ = self.thread_ns()
            if b - a < 10_000_000:
                break
        time.sleep(5)

    def wait_idle(self, quiet=0.6, timeout=60.0):
        """Until the program spends no more than its idle rate plus 0.3 ms during `quiet` seconds; the time of
        its last activity."""
        start = last_change = last_t = time.time()
        last, _ = self.thread_ns()
        while True:
            time.sleep(0.01)
            now = time.time()
            v, _ = self.thread_ns()
            if v - last > 300_000 + self.idle_rate * (now - last_t):
                last_change = now
            if now - last_t >= quiet or v - last > 300_000 + self.idle_rate * (now - last_t):
                last, last_t = v, now
            if now - last_change >= quiet or now - start > timeout:
                return last_change


def png_bytes(seed, target=5 * 1024 * 1024):
    """Incompressible RGB PNG of about `target` bytes (the same kind the peer's bench copies)."""
    w = 1600
    h = target // (w * 3) + 1
    rng = random.Random(seed)
    raw = bytearray()
    for _ in range(h):
        raw += b"\0" + rng.randbytes(w * 3)

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 1)) + chunk(b"IEND", b""))


def text_of(rng, size, tag):
    letters = "bcdfghjklmnprstvwz"
    words, n = [tag], len(tag)
    while n < size:
        w = "".join(rng.choice(letters) + rng.choice("aeiou") for _ in range(rng.randint(2, 5)))
        words.append(w)
        n += len(w) + 1
    return " ".join(words)[:size]


class Session:
    """Xvfb, openbox and a session bus of their own, and the program running in them."""

    def __init__(self, root, display):
        self.root, self.display = root, display
        self.procs = []

    def start(self, executable):
        env = dict(os.environ)
        env.update(DISPLAY=f":{self.display}", XDG_DATA_HOME=f"{self.root}/data", XDG_CONFIG_HOME=f"{self.root}/config",
                   XDG_CACHE_HOME=f"{self.root}/cache", XDG_RUNTIME_DIR=f"{self.root}/runtime")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        env.pop("QT_QPA_PLATFORM", None)
        self.procs.append(subprocess.Popen(["Xvfb", f":{self.display}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for _ in range(100):
            if subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             env=env, capture_output=True, text=True, check=True).stdout.split()
        env["DBUS_SESSION_BUS_ADDRESS"], self.bus_pid = bus[0], int(bus[1])
        self.procs.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(0.5)
        self.env = env
        self.app = subprocess.Popen([executable, "--login-item"], env=env, stdout=subprocess.DEVNULL,
                                    stderr=open(f"{self.root}/quorvane.log", "wb"))
        return Program(self.app.pid)

    def command(self, executable, flag):
        """A second start hands `flag` to the running program over the session bus and exits."""
        subprocess.run([executable, flag], env=self.env, check=True, timeout=30, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def toggle_by_bus(self):
        """The running program's ToggleMainWindow method called over the session bus (dbus-send), started and not
        waited for."""
        return subprocess.Popen(["dbus-send", "--session", "--type=method_call", "--dest=com.quorvane.Quorvane",
                                 "/com/quorvane/Quorvane", "com.quorvane.Quorvane.ToggleMainWindow"], env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def main_window(self):
        """The shown window titled like the main window ("<list> — <count>"), none when there is none."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid), "--name", " — "],
                               env=self.env, capture_output=True, text=True)
        ids = found.stdout.split()  # a window that went during the search makes it fail, but not the others
        return int(ids[0]) if ids else None

    def main_window_shown(self):
        return self.main_window() is not None

    def stop(self):
        if getattr(self, "app", None):
            self.app.terminate()
            try:
                self.app.wait(10)
            except subprocess.TimeoutExpired:
                self.app.kill()
        for p in reversed(self.procs):
            p.terminate()
            p.wait(10)
        if getattr(self, "bus_pid", None):
            os.kill(self.bus_pid, signal.SIGTERM)


class WindowWatch:
    """Watches a display from outside, as a compositor would: when each top-level window is mapped and when
    something is drawn into it (the X DAMAGE extension, through libX11 and libXdamage by ctypes). Times are
    time.monotonic() of this process, the clock the toggle's start is read from."""

    CREATE_NOTIFY, MAP_NOTIFY, REPARENT_NOTIFY = 16, 19, 21
    SUBSTRUCTURE_NOTIFY_MASK, STRUCTURE_NOTIFY_MASK = 1 << 19, 1 << 17
    DAMAGE_REPORT_RAW_RECTANGLES = 0

    def __init__(self, display):
        import ctypes
        import ctypes.util
        self.ct = ctypes
        x = self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        d = self.d = ctypes.CDLL("libXdamage.so.1")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        d.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int)]
        d.XDamageCreate.restype = ctypes.c_ulong
        d.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        # Windows that go while they are watched are no error of the watch.
        self.handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda _d, _e: 0)
        x.XSetErrorHandler(self.handler)
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open the display {display}")
        base, error = ctypes.c_int(), ctypes.c_int()
        if not d.XDamageQueryExtension(self.dpy, ctypes.byref(base), ctypes.byref(error)):
            raise RuntimeError("the display has no DAMAGE extension")
        self.damage_notify = base.value
        self.root = x.XDefaultRootWindow(self.dpy)
        x.XSelectInput(self.dpy, self.root, self.SUBSTRUCTURE_NOTIFY_MASK)
        self.watched = set()
        self.mapped = {}  # window -> times it was mapped
        self.drawn = {}  # window -> times something was drawn into it
        parent, root_ret = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if x.XQueryTree(self.dpy, self.root, ctypes.byref(root_ret), ctypes.byref(parent), ctypes.byref(children),
                        ctypes.byref(count)):
            for i in range(count.value):
                self.watch(children[i])
            if children:
                x.XFree(children)
        x.XSync(self.dpy, 0)
        self.event = ctypes.create_string_buffer(192)

    def watch(self, window):
        if window in self.watched:
            return
        self.watched.add(window)
        self.x.XSelectInput(self.dpy, window, self.STRUCTURE_NOTIFY_MASK)
        self.d.XDamageCreate(self.dpy, window, self.DAMAGE_REPORT_RAW_RECTANGLES)

    def start(self):
        """Reads the display's events on a thread of its own until close(), so that each is timed as it comes."""
        import threading
        self.running = True
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()
        return self

    def _run(self):
        while self.running:
            self.pump(0.05)

    def pump(self, seconds):
        """Reads the display's events for `seconds`."""
        import select
        end = time.monotonic() + seconds
        fd = self.x.XConnectionNumber(self.dpy)
        self.x.XFlush(self.dpy)
        while True:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, self.event)
                now = time.monotonic()
                kind = struct.unpack_from("i", self.event, 0)[0] & 0x7f
                # Every XEvent starts with type, serial, send_event and display; then the windows.
                first, second = struct.unpack_from("QQ", self.event, 32)
                if kind in (self.CREATE_NOTIFY, self.REPARENT_NOTIFY):
                    self.watch(second)  # the window created, or reparented by the window manager
                elif kind == self.MAP_NOTIFY:
                    self.mapped.setdefault(second, []).append(now)
                elif kind == self.damage_notify:
                    self.drawn.setdefault(first, []).append(now)  # the drawable
                self.x.XFlush(self.dpy)
            left = end - time.monotonic()
            if left <= 0:
                return
            select.select([fd], [], [], left)

    def opening(self, window, since, quiet=0.5, limit=10.0):
        """When `window` was mapped and first drawn into after `since`, and when its drawing settled: the last
        drawing before `quiet` seconds without any (within `limit`)."""
        window = int(window)
        start = time.monotonic()
        while time.monotonic() - start < limit:
            drawn = [t for t in list(self.drawn.get(window, [])) if t >= since]
            if drawn and time.monotonic() - drawn[-1] >= quiet:
                break
            time.sleep(0.05)
        mapped = [t for t in list(self.mapped.get(window, [])) if t >= since]
        drawn = [t for t in list(self.drawn.get(window, [])) if t >= since]
        return dict(mapped_ms=(mapped[0] - since) * 1000 if mapped else None,
                    first_drawn_ms=(drawn[0] - since) * 1000 if drawn else None,
                    settled_ms=(drawn[-1] - since) * 1000 if drawn else None)

    def close(self):
        if getattr(self, "thread", None):
            self.running = False
            self.thread.join()
        self.x.XCloseDisplay(self.dpy)


def latest(db):
    return db.execute("SELECT id, title, contentType FROM histories ORDER BY rowid DESC LIMIT 1").fetchone()


def wait_for(predicate, timeout=30.0):
    end = time.time() + timeout
    while time.time() < end:
        if predicate():
            return True
        time.sleep(0.005)
    return False


def measure_copies(program, db, env, copies, make, stored, quiet):
    rows = []
    for i in range(copies):
        data, mime, check = make(i)
        program.wait_idle(quiet=0.6)
        before_ns, before_main = program.thread_ns()
        before_io = program.io()
        t0 = time.time()
        subprocess.run(["xclip", "-selection", "clipboard", "-i"] + (["-t", mime] if mime else []), input=data,
                       env=env, check=True, timeout=30, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ok = wait_for(lambda: stored(db, check))
        program.wait_idle(quiet=quiet)
        after_ns, after_main = program.thread_ns()
        after_io = program.io()
        idle_ns = program.idle_rate * (time.time() - t0)  # the tick and timers, spent also without the copy
        rows.append(dict(cpu_ms=(after_ns - before_ns - idle_ns) / 1e6, gross_cpu_ms=(after_ns - before_ns) / 1e6,
                         main_ms=(after_main - before_main - idle_ns) / 1e6,
                         wchar=after_io["wchar"] - before_io["wchar"],
                         write_bytes=after_io["write_bytes"] - before_io["write_bytes"], stored=ok,
                         wall_ms=(time.time() - t0) * 1000))
    return rows


def idle_rate(program, secs):
    """The program's CPU over all its threads while nothing happens, in ns per second."""
    a, _ = program.thread_ns()
    t0 = time.time()
    time.sleep(secs)
    b, _ = program.thread_ns()
    return (b - a) / (time.time() - t0)


def text_copies(rng):
    """Makes the i-th 1 KB text to copy, tagged so that its history is told from every other."""
    def text_copy(i):
        tag = f"benchcopy{i}x{rng.randrange(10**9)}"
        return text_of(rng, 1024, tag).encode(), None, tag
    return text_copy


def text_stored(db, tag):
    row = latest(db)
    return bool(row) and row[1].startswith(tag)


def measure_batches(program, db, env, batches, batch, make):
    """1 KB text copies in batches of `batch`; per batch the process's utime + stime (/proc/<pid>/stat, which
    counts threads that ended too, at the clock tick's resolution) per copy, net of the idle rate."""
    out = []
    for _ in range(batches):
        program.wait_idle(quiet=0.6)
        before, t0 = program.stat_ms(), time.time()
        copies = measure_copies(program, db, env, batch, make, text_stored, quiet=1.0)
        after, t1 = program.stat_ms(), time.time()
        idle_ms = program.idle_rate * (t1 - t0) / 1e6
        if not all(c["stored"] for c in copies):
            raise RuntimeError("a copy was not recorded")
        out.append(dict(cpu_ms=(after - before - idle_ms) / batch, gross_cpu_ms=(after - before) / batch,
                        copies=copies))
    return out


def watched_opening(session, watch, toggle):
    """Opens the main window by `toggle` (which starts the command and returns its process) and times it from
    the command's start to the window mapped, first drawn into, and done drawing, as seen from outside."""
    t0 = time.monotonic()
    command = toggle()
    found = []
    if not wait_for(lambda: found.append(session.main_window()) or found[-1] is not None, timeout=120):
        raise RuntimeError("the main window did not show")
    window = found[-1]
    command.wait(30)
    return watch.opening(window, t0)


def measure_openings(session, program, db, executable, make, runs):
    """The main window opened again after closing it, `runs` times by a second start with --toggle-main-window
    and `runs` times by the bus method alone, which leaves out the second start's own start-up. Before each opening
    a 1 KB text is copied with the window closed, as a user copies and then opens the window to find the copy: the
    window is done drawing once it shows the current rows. Closed between runs, and the program idle again."""
    if session.main_window_shown():
        session.toggle_by_bus().wait(30)
        wait_for(lambda: not session.main_window_shown(), timeout=60)
    watch = WindowWatch(f":{session.display}").start()
    out = {"start": [], "bus": []}
    try:
        for _ in range(runs):
            for how in ("start", "bus"):
                if not all(c["stored"] for c in measure_copies(program, db, session.env, 1, make, text_stored, 1.0)):
                    raise RuntimeError("a copy was not recorded")
                program.wait_idle(quiet=0.6)
                toggle = (lambda: subprocess.Popen([executable, "--toggle-main-window"], env=session.env,
                                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)) \
                    if how == "start" else session.toggle_by_bus
                out[how].append(watched_opening(session, watch, toggle))
                session.toggle_by_bus().wait(30)
                if not wait_for(lambda: not session.main_window_shown(), timeout=60):
                    raise RuntimeError("the main window did not close")
    finally:
        watch.close()
    return out


def measure_main_window(session, program, db, executable, make, batches, openings, batch=8):
    """The main window opened through a second start (as the desktop's shortcut would), the program's resident
    memory with it open, 1 KB text copies with it open, then the same copies after closing it; then the window
    opened again and again, timed from outside."""
    log("  the main window open")
    watch = WindowWatch(f":{session.display}").start()
    try:
        first = watched_opening(session, watch, lambda: subprocess.Popen(
            [executable, "--toggle-main-window"], env=session.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
    finally:
        watch.close()
    # Copies made while the program's own window is in front are not recorded: another application's window
    # comes in front, as when a user copies elsewhere with the main window open behind.
    front = subprocess.Popen(["xmessage", "-geometry", "+900+700", "the application copied from"], env=session.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session.procs.append(front)
    wait_for(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "Xmessage"], env=session.env,
                                    capture_output=True).returncode == 0, timeout=30)
    subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "Xmessage", "windowactivate"], env=session.env,
                   capture_output=True)
    program.wait_settled()
    out = {"rss_open_kb": program.rss_kb(), "first_opening": first}
    program.idle_rate = idle_rate(program, 10)
    out["idle_open_cpu_ms_per_min"] = program.idle_rate * 60 / 1e6
    out["open"] = measure_batches(program, db, session.env, batches, batch, make)
    out["rss_open_after_copies_kb"] = program.rss_kb()
    log("  the main window closed")
    session.command(executable, "--toggle-main-window")
    if not wait_for(lambda: not session.main_window_shown(), timeout=60):
        raise RuntimeError("the main window did not close")
    program.wait_settled()
    out["rss_closed_kb"] = program.rss_kb()
    program.idle_rate = idle_rate(program, 10)
    out["idle_closed_cpu_ms_per_min"] = program.idle_rate * 60 / 1e6
    out["closed"] = measure_batches(program, db, session.env, batches, batch, make)
    if openings:
        log("  the main window opened again and again")
        out["openings"] = measure_openings(session, program, db, executable, make, openings)
    return out


def png_stored_exactly(data_dir, db, png):
    row = latest(db)
    if not row or row[2] != IMAGE:
        return False
    for data, in_files in db.execute(
            "SELECT data, savedInFileSystem FROM pasteboardItems WHERE historyID = ? AND type = 'public.png'", (row[0],)):
        if in_files:
            path = os.path.join(data_dir, "Assets", data.decode() if isinstance(data, bytes) else data)
            data = open(path, "rb").read() if os.path.exists(path) else b""
        if data == png:
            return True
    return False


def measure_size(build, n, copies, images, idle_secs, display, reuse, window_batches, openings, baseline):
    root = f"/tmp/quorvane-bench-{n}"
    data_dir = f"{root}/data/Quorvane"
    saved = f"{root}/populated.json"
    if reuse and os.path.exists(saved):
        populated = json.load(open(saved))
        shutil.rmtree(f"{root}/runtime", ignore_errors=True)
    else:
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(data_dir)
        os.makedirs(f"{root}/config/Quorvane")
        with open(f"{root}/config/Quorvane/Quorvane.conf", "w") as f:
            # At its limit, as a user with N histories is: every copy trims the oldest one.
            f.write(f"[General]\nisFirstLaunch=false\nhistoryLimit={n}\n")
        log(f"N={n}: filling the database")
        populated = key_values(subprocess.run([f"{build}/bench/bench_populate", data_dir, str(n)], check=True,
                                              capture_output=True, text=True).stdout)
        json.dump(populated, open(saved, "w"))
    res = {"N": n, "populate_s": float(populated["populate_s"])}
    log(f"N={n}: queries and in-process captures")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    inproc = key_values(subprocess.run([f"{build}/bench/capture_bench", data_dir, populated["search_few"],
                                        populated["search_many"], "15"], check=True, capture_output=True, text=True,
                                       env=env).stdout)
    for k, v in inproc.items():
        parts = v.split()
        res[k] = [float(x) for x in parts] if len(parts) > 1 else float(parts[0])

    log(f"N={n}: the program under Xvfb")
    session = Session(root, display)
    try:
        program = session.start(f"{build}/src/quorvane")
        program.wait_settled()
        res["idle_rss_kb"] = program.rss_kb()
        db = sqlite3.connect(f"file:{data_dir}/db.sqlite?mode=ro", uri=True, isolation_level=None)
        res["histories_at_start"] = db.execute("SELECT COUNT(*) FROM histories").fetchone()[0]
        program.idle_rate = idle_rate(program, idle_secs)
        res["idle_cpu_ms_per_min"] = program.idle_rate * 60 / 1e6

        rng = random.Random(time.time_ns())
        text_copy = text_copies(rng)
        res["text"] = measure_copies(program, db, session.env, copies, text_copy, text_stored, quiet=1.0)
        pngs = {}

        def png_copy(i):
            # A new image each time, so a run on the data of an earlier run (--reuse) copies no duplicate.
            pngs[i] = png_bytes(rng.randrange(10**9))
            return pngs[i], "image/png", pngs[i]

        res["png"] = measure_copies(program, db, session.env, images, png_copy,
                                    lambda db_, png: png_stored_exactly(data_dir, db_, png), quiet=1.5)
        res["rss_after_copies_kb"] = program.rss_kb()
        res["window"] = measure_main_window(session, program, db, f"{build}/src/quorvane", text_copy, window_batches,
                                            openings)
        res["histories_at_end"] = db.execute("SELECT COUNT(*) FROM histories").fetchone()[0]
        db.close()
    finally:
        session.stop()
    if baseline:
        # The same figures of another build (the one before a change), on the same data in the same run.
        log(f"N={n}: the baseline program under Xvfb")
        session = Session(root, display)
        try:
            program = session.start(baseline)
            program.wait_settled()
            res["baseline_idle_rss_kb"] = program.rss_kb()
            db = sqlite3.connect(f"file:{data_dir}/db.sqlite?mode=ro", uri=True, isolation_level=None)
            program.idle_rate = idle_rate(program, idle_secs)
            # The same copies as above first, so that the memory with the window open compares.
            res["baseline_text"] = measure_copies(program, db, session.env, copies, text_copy, text_stored, quiet=1.0)
            res["baseline_png"] = measure_copies(program, db, session.env, images, png_copy,
                                                 lambda db_, png: png_stored_exactly(data_dir, db_, png), quiet=1.5)
            res["baseline_rss_after_copies_kb"] = program.rss_kb()
            res["baseline_window"] = measure_main_window(session, program, db, baseline, text_copy, window_batches,
                                                         openings)
            db.close()
        finally:
            session.stop()
    return res


# ---------------------------------------------------------------- the peer
def run_peer(images):
    log("the peer at 10,000 items (its own bench.sh; several minutes)")
    subprocess.run([os.path.join(PEER, "bench.sh"), "10000", "--image", str(images)], check=True,
                   stdout=sys.stderr)
    return latest_peer_json()


def latest_peer_json():
    files = sorted(glob.glob("/tmp/copyq-home/results/copyq-N10000*.json"), key=os.path.getmtime)
    return json.load(open(files[-1])) if files else None


def g(r, *path):
    for p in path:
        r = r.get(p) if isinstance(r, dict) else None
    return r


def peer_figures(p):
    if not p:
        return {}
    med = lambda *path: g(p, *path, "median")
    worst = lambda *path: g(p, *path, "max")
    return {
        "text_cpu": (med("copy_text_cpu", "total_ms_ticks"), worst("copy_text_cpu", "total_ms_ticks")),
        "readable": (p.get("copy_text_wall_ms_median"), max(p.get("copy_text_wall_ms_runs") or [float("nan")])),
        "png_cpu": (med("copy_png_cpu", "total_ms_ticks"), worst("copy_png_cpu", "total_ms_ticks")),
        "png_exact": all(p.get("copy_png_stored_bytes_identical") or [False]),
        "search_few": (med("filter", "few", "set", "srv_ms_sched"), worst("filter", "few", "set", "srv_ms_sched")),
        "search_many": (med("filter", "many", "set", "srv_ms_sched"), worst("filter", "many", "set", "srv_ms_sched")),
        # The peer has one search, a filter over every item: it stands beside both of ours.
        "main_few": (med("filter", "few", "set", "srv_ms_sched"), worst("filter", "few", "set", "srv_ms_sched")),
        "main_many": (med("filter", "many", "set", "srv_ms_sched"), worst("filter", "many", "set", "srv_ms_sched")),
        "idle_rss_mib": ((p.get("idle_rss_kB_server_after_start") or 0) + (p.get("idle_rss_kB_monitor_process") or 0))
        / 1024,
        "idle_cpu": g(p, "idle_cpu_60s", "srv_ms_sched"),
        "bytes_per_copy": next((v for k, v in (g(p, "strace_one_copy_save_delay_0", "bytes_read_written_by_path") or {})
                                .items() if k.startswith("write")), None),
    }


# ---------------------------------------------------------------- the table
def ours(r):
    text, png = r["text"], r["png"]
    return {
        "text_cpu": figure([x["cpu_ms"] for x in text]),
        "text_main": figure([x["main_ms"] for x in text]),
        "readable": tuple(r["capture_text_stored_ms"]),
        "png_cpu": figure([x["cpu_ms"] for x in png]),
        "png_main": figure([x["main_ms"] for x in png]),
        "png_exact": all(x["stored"] for x in png) and bool(png),
        "latest_500": tuple(r["latest_500_ms"]),
        "search_few": tuple(r["search_paste_list_few_ms"]),
        "search_many": tuple(r["search_paste_list_many_ms"]),
        "main_few": tuple(r["search_main_window_few_ms"]),
        "main_many": tuple(r["search_main_window_many_ms"]),
        "idle_rss_mib": r["idle_rss_kb"] / 1024,
        "idle_cpu": r["idle_cpu_ms_per_min"],
        "bytes_per_copy": figure([x["wchar"] for x in text]),
        "disk_bytes_per_copy": figure([x["write_bytes"] for x in text]),
        "stored": all(x["stored"] for x in text),
        **window_figures(r.get("window")),
    }


def window_figures(w):
    if not w:
        return {}
    out = {
        "window_open_cpu": figure([b["cpu_ms"] for b in w["open"]]),
        "window_closed_cpu": figure([b["cpu_ms"] for b in w["closed"]]),
        "window_rss_mib": w["rss_open_kb"] / 1024,
    }
    first = w.get("first_opening") or {}
    if first.get("settled_ms") is not None:
        out["first_opening"] = (first["settled_ms"], first["settled_ms"])
    for how in ("start", "bus"):
        runs = (w.get("openings") or {}).get(how) or []
        for key in ("first_drawn_ms", "settled_ms"):
            values = [r[key] for r in runs if r.get(key) is not None]
            if values:
                out[f"opening_{how}_{key}"] = figure(values)
    return out


ROWS = [
    ("text copy, CPU ms over all threads", "text_cpu", "< 2"),
    ("  of which the interface thread, ms", "text_main", ""),
    ("copy readable in the database after the tick, ms (peer: after xclip)", "readable", "< 5"),
    ("5 MB PNG copy, CPU ms over all threads", "png_cpu", "< 40"),
    ("  of which the interface thread, ms", "png_main", "0"),
    ("  PNG stored byte for byte", "png_exact", "yes"),
    ("latest 500 histories decoded, ms", "latest_500", "< 5"),
    ("paste list search (first 500), few matches, ms", "search_few", "< 10"),
    ("paste list search (first 500), many matches, ms", "search_many", "< 10"),
    ("main window search (all matches), few, ms", "main_few", "< 30"),
    ("main window search (all matches), many, ms", "main_many", "< 30"),
    ("idle resident memory under X11, MiB", "idle_rss_mib", "< 60"),
    ("idle CPU, ms per minute", "idle_cpu", "< 6"),
    ("bytes written per text copy (write calls)", "bytes_per_copy", "one row + WAL"),
    ("bytes reaching the disk per text copy", "disk_bytes_per_copy", ""),
]
# Measured on the real program, per batch of copies from /proc/<pid>/stat (exited threads included).
WINDOW_ROWS = [
    ("text copy with the main window open, CPU ms", "window_open_cpu", "< 10"),
    ("text copy after closing the main window, CPU ms", "window_closed_cpu", "< 5"),
    ("resident memory with the main window open, MiB", "window_rss_mib", "< 90"),
    # From the command's start until the window is drawn and done drawing, seen from outside (X DAMAGE events).
    ("main window's first opening (second start), until done drawing, ms", "first_opening", ""),
    ("main window opened again (second start), until first drawn, ms", "opening_start_first_drawn_ms", ""),
    ("main window opened again (second start), until done drawing, ms", "opening_start_settled_ms", "< 150"),
    ("main window opened again (bus method), until first drawn, ms", "opening_bus_first_drawn_ms", ""),
    ("main window opened again (bus method), until done drawing, ms", "opening_bus_settled_ms", "< 150"),
]


def show(v):
    if v is None:
        return "-"
    if isinstance(v, bool):
        return "yes" if v else "no"
    if isinstance(v, tuple):
        if any(x is None for x in v):
            return "-"
        return f"{v[0]:.2f} ({v[1]:.2f})" if v[0] < 1000 else f"{v[0]:.0f} ({v[1]:.0f})"
    return f"{v:.2f}" if v < 1000 else f"{v:.0f}"


def ratio(peer, ours_):
    if isinstance(peer, bool) or peer is None or ours_ is None:
        return "-"
    p = peer[0] if isinstance(peer, tuple) else peer
    o = ours_[0] if isinstance(ours_, tuple) else ours_
    if p is None or o is None or o == 0:
        return "-"
    return f"{p / o:.1f}x"


def table(results, peer):
    cols = [ours(r) for r in results]
    head = ["figure", "goal"] + [f"ours N={r['N']:,}" for r in results] + ["peer N=10,000"] + \
           [f"peer / ours N={r['N']:,}" for r in results]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for name, key, goal in ROWS + WINDOW_ROWS:
        cells = [name, goal] + [show(c.get(key)) for c in cols] + [show(peer.get(key))] + \
                [ratio(peer.get(key), c.get(key)) for c in cols]
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def use_default_font(family):
    """Makes `family` the default sans-serif font of every program the bench starts (ours, the baseline and the
    peer): the time a copy costs with the main window open is mostly shaping its text, which differs by font."""
    rules = "".join(f"""  <match target="pattern">
    <test qual="first" name="family"><string>{name}</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>{family}</string></edit>
  </match>
""" for name in ("sans-serif", "sans serif", "sans"))
    path = "/tmp/quorvane-bench-fonts.conf"
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n'
                + rules + '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n</fontconfig>\n')
    os.environ["FONTCONFIG_FILE"] = path
    chosen = subprocess.run(["fc-match", "sans-serif"], capture_output=True, text=True).stdout.strip()
    if family not in chosen:
        sys.exit(f"{family} is not installed (scripts/install-deps.sh installs the fonts); fc-match gives {chosen}")
    log(f"default font: {chosen}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build-release"))
    ap.add_argument("--sizes", default="10000,100000")
    ap.add_argument("--copies", type=int, default=15)
    ap.add_argument("--images", type=int, default=3)
    ap.add_argument("--idle-secs", type=int, default=60)
    ap.add_argument("--display", type=int, default=94)
    ap.add_argument("--window-batches", type=int, default=7,
                    help="batches of 8 text copies with the main window open, and again after closing it")
    ap.add_argument("--window-openings", type=int, default=7,
                    help="openings of the main window timed from outside, by a second start and by the bus each")
    ap.add_argument("--baseline", metavar="EXECUTABLE",
                    help="measure the main window's figures of this build too (the one before a change), after the same copies")
    ap.add_argument("--font", default="DejaVu Sans", help="the default sans-serif font of every program measured")
    ap.add_argument("--reuse", action="store_true", help="measure again on the data folders of the last run")
    ap.add_argument("--peer", choices=["run", "last", "none"], default="run",
                    help="run the peer's bench.sh now, reuse its last result, or leave it out")
    args = ap.parse_args()
    use_default_font(args.font)
    results = []
    for n in (int(x) for x in args.sizes.split(",")):
        results.append(measure_size(args.build, n, args.copies, args.images, args.idle_secs, args.display, args.reuse,
                                    args.window_batches, args.window_openings, args.baseline))
        json.dump(results, open("/tmp/quorvane-bench-results.json", "w"), indent=1)
    peer = {"run": lambda: run_peer(args.images), "last": latest_peer_json, "none": lambda: None}[args.peer]()
    print(table(results, peer_figures(peer)))
    for r in results:
        c = ours(r)
        print(f"\nN={r['N']:,}: every text copy stored: {show(c['stored'])}; histories before/after the copies: "
              f"{r['histories_at_start']}/{r['histories_at_end']}; matches of the searches: few "
              f"{r.get('search_few_matches')}, many {r.get('search_many_matches')}")
    for r in results:
        if r.get("baseline_window"):
            before, after = window_figures(r["baseline_window"]), window_figures(r["window"])
            print(f"\nN={r['N']:,}, the main window in the same run: {args.baseline} beside this build\n")
            print("| figure | goal | baseline | this build |\n|---|---|---|---|")
            for name, key, goal in WINDOW_ROWS:
                print(f"| {name} | {goal} | {show(before.get(key))} | {show(after.get(key))} |")
            for name, goal, key in (("text copy before opening the window, CPU ms over all threads", "< 2", "text"),
                                    ("5 MB PNG copy, CPU ms over all threads", "< 40", "png")):
                copied = {"baseline": r.get(f"baseline_{key}"), "this build": r[key]}
                print(f"| {name} | {goal} | "
                      + " | ".join(show(figure([x["cpu_ms"] for x in copied[k]])) if copied[k] else "-"
                                   for k in ("baseline", "this build")) + " |")
            for name, goal, key in (("idle resident memory under X11, MiB", "< 60", "idle_rss_kb"),
                                    ("resident memory after the text and PNG copies, MiB", "", "rss_after_copies_kb")):
                before, after = r.get(f"baseline_{key}"), r.get(key)
                print(f"| {name} | {goal} | {show(before / 1024 if before else None)} | "
                      f"{show(after / 1024 if after else None)} |")
    print(f"\nmedian (worst) of repeated runs, {args.font} the default font; raw figures in "
          "/tmp/quorvane-bench-results.json")


if __name__ == "__main__":
    main()
