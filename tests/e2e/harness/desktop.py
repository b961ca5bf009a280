"""A private desktop for one journey: an X server (Xvfb), a real window manager (openbox),
the accessibility bus, a tray host when asked for, and a sandboxed HOME and XDG folders.

The runner starts inside its own pid and network namespaces and its own D-Bus session
(run_journey.sh), so programs that look for running instances by process name, lock
files or broadcasts see only what this journey started."""

import ctypes
import re
import fcntl
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from . import ui

BIN = os.environ.get("WAYFOLD_BIN", "")
FIXTURES_BIN = os.environ.get("WAYFOLD_FIXTURES_BIN", "")
SOURCE = os.environ.get("WAYFOLD_SOURCE", "")
ARTIFACTS = os.environ.get("WAYFOLD_E2E_ARTIFACTS", tempfile.gettempdir())


class DesktopError(RuntimeError):
    pass


# Letters journeys type that the server's US keymap has no key for. xdotool would lend each
# of them a spare key for the moment of the key press and take it back at once; a program
# that fetches the changed keymap only after that sees a key without a letter, and the
# letter is lost. Keys of their own, given before any program starts, leave nothing to
# race.
TYPED_LETTERS = ("odiaeresis", "adiaeresis", "udiaeresis", "ssharp", "eacute", "Cyrillic_ES",
                 "Cyrillic_ie", "Cyrillic_er", "Cyrillic_ve")


def _give_letters_keys(display, letters):
    """Binds each keysym in `letters` to a key code the keymap leaves unused."""
    keymap = subprocess.run(["xkbcomp", "-xkb", display, "-"], capture_output=True,
                            text=True, check=True).stdout
    codes = re.search(r"xkb_keycodes[^{]*\{(.*?)\n\};", keymap, re.S).group(1)
    names = {m.group(1): int(m.group(2)) for m in re.finditer(r"<(\w+)>\s*=\s*(\d+);", codes)}
    symbols = re.search(r"xkb_symbols[^{]*\{(.*?)\n\};", keymap, re.S)
    used = set(re.findall(r"key\s+<(\w+)>", symbols.group(1)))
    free = sorted((code, name) for name, code in names.items()
                  if name not in used and 8 <= code <= 255)
    if len(free) < len(letters):
        raise DesktopError(f"the keymap has {len(free)} free keys for {len(letters)} letters")
    added = "".join(f"\n    key <{name}> {{ [ {letter} ] }};"
                    for (_, name), letter in zip(reversed(free), letters))
    keymap = keymap[:symbols.end(1)] + added + keymap[symbols.end(1):]
    subprocess.run(["xkbcomp", "-", display], input=keymap, text=True, check=True,
                   capture_output=True)

def _switch_to_input_keyboard():
    """Sends one key press through XTEST, the keyboard every key of a journey comes from,
    before any other client runs. The first key of that keyboard makes the server take
    over its keymap, and every client is told the keyboard map changed: the window
    manager then drops and makes again all its key grabs, and a key that arrives in
    between (the Alt+F4 of a journey whose first key it is) goes to the window instead,
    which does nothing with it. Taken over here, the keymap stays as it is for the
    journey."""
    subprocess.run(["xdotool", "key", "shift"], capture_output=True, check=True, timeout=60)


def _wait(check, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.1)
    raise DesktopError(f"the desktop did not come up: {what}")


def _quiet(*args, **kwargs):
    return _output(*args, **kwargs) is not None


def _output(*args, timeout=10, **kwargs):
    """A short X or bus query's output, or None when it failed or hung (a busy machine
    can stall one; the caller asks again)."""
    try:
        result = subprocess.run(args, capture_output=True, text=True, timeout=timeout,
                                **kwargs)
    except subprocess.TimeoutExpired:
        return None
    return result.stdout if result.returncode == 0 else None


def _tray_selection_owned(display):
    """Whether a notification area owns the tray selection of the display's screen. A
    program that starts before then finds no tray, and its icon is docked again once the
    tray comes: a click on the first icon lands on nothing."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        return False
    try:
        selection = x11.XInternAtom(connection, b"_NET_SYSTEM_TRAY_S0", 0)
        return x11.XGetSelectionOwner(connection, selection) != 0
    finally:
        x11.XCloseDisplay(connection)


class _Started:
    """A process that a program of the suite started (found by name in /proc), with the
    part of Popen's interface that Program uses."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            state = "X"
        if state in ("Z", "X"):
            self.returncode = 0 if self.returncode is None else self.returncode
            return self.returncode
        return None

    def wait(self, timeout=None):
        deadline = None if timeout is None else time.monotonic() + timeout
        while self.poll() is None:
            if deadline is not None and time.monotonic() > deadline:
                raise subprocess.TimeoutExpired(str(self.pid), timeout)
            time.sleep(0.1)
        return self.returncode

    def terminate(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except OSError:
            pass

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except OSError:
            pass


def _pids_named(executable):
    """This desktop's processes of `executable` (those started in its process scope)."""
    scope = f"WAYFOLD_PROCESS_SCOPE={os.environ.get('WAYFOLD_PROCESS_SCOPE', '')}\0".encode()
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            exe = os.path.basename(os.readlink(f"/proc/{entry}/exe"))
            if exe != executable:
                continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                environment = b"\0" + f.read()
        except OSError:
            continue
        if b"\0" + scope in environment and _Started(int(entry)).poll() is None:
            pids.append(int(entry))
    return sorted(pids)


def active_x_window():
    """The X window the window manager holds active (_NET_ACTIVE_WINDOW), or None."""
    out = _output("xprop", "-root", "_NET_ACTIVE_WINDOW") or ""
    found = re.search(r"window id # (0x[0-9a-f]+)", out)
    return int(found.group(1), 16) if found else None


def x_windows(pid):
    """[(window id, title, map state)] of the titled X windows of a process (by the
    _NET_WM_PID that Qt sets), mapped or not; the state as xwininfo says it: "IsViewable",
    "IsUnMapped" or "IsUnviewable" (mapped inside an unmapped parent)."""
    ids = (_output("xdotool", "search", "--pid", str(pid)) or "").split()
    found = []
    for window in ids:
        info = _output("xwininfo", "-id", window) or ""
        title = re.search(r'^xwininfo: Window id: \S+ "(.*)"$', info, re.M)
        state = re.search(r"Map State: (\w+)", info)
        if title and state:
            found.append((int(window), title.group(1), state.group(1)))
    return found


def x_focus_report(pid):
    """One line on what the window manager and the X server hold: the active window, the
    window with the input focus, and each titled window of the process with its map
    state."""
    active = active_x_window()
    focus = (_output("xdotool", "getwindowfocus") or "").strip()
    windows = ", ".join(f"0x{w:x} {title!r} {state}" for w, title, state in x_windows(pid))
    return (f"_NET_ACTIVE_WINDOW {hex(active) if active is not None else 'none'}, "
            f"input focus {hex(int(focus)) if focus.isdigit() else focus or 'none'}, "
            f"windows of pid {pid}: {windows or 'none'}")


class Program:
    """A program started on the desktop; `app` is its accessible application."""

    def __init__(self, desktop, name, proc, log):
        self.desktop = desktop
        self.name = name
        self.proc = proc
        self.log = log
        self._app = None

    @property
    def pid(self):
        return self.proc.pid

    def running(self):
        return self.proc.poll() is None

    @property
    def app(self):
        """The program's application node on the accessibility bus (waits for it)."""
        if self._app is None or not ui.alive(self._app):
            self._app = ui.wait_for(lambda: ui.application(self.pid),
                                    what=f"{self.name} on the accessibility bus",
                                    check_alive=self)
        return self._app

    def window(self, name=None, role=None, timeout=None):
        """A showing top-level window (frame or dialog) of the program, by title."""
        return ui.window(self, name, role, timeout)

    def wait_exit(self, timeout=30):
        # Scaled as every other wait of the harness is: a program that closes saves its
        # settings and files, which takes longer on a busy machine.
        timeout = timeout * ui.TIMEOUT / 30.0
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            # Whether the close could have reached the program: which window the window
            # manager holds active (a key such as Alt+F4 closes that one) and whether the
            # program's windows are mapped at all.
            state = x_focus_report(self.pid)
            path = os.path.join(self.desktop.artifacts, f"{self.name}-not-ended.txt")
            try:
                with open(path, "w") as f:
                    f.write(state + "\n")
            except OSError:
                pass
            raise ui.JourneyFailed(f"{self.name} did not end within {timeout:.0f} s; "
                                   f"{state}") from None

    def output(self):
        """What the program wrote to stdout and stderr so far."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        if self.running():
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Desktop:
    """with Desktop(tray=True) as desk: prog = desk.start("Wayfold") ...
    (the runner brings the desktop up and hands it to the journey)."""

    def __init__(self, width=1280, height=800, tray=False, artifacts=None):
        self.width = width
        self.height = height
        self.tray = tray
        self.artifacts = artifacts or ARTIFACTS
        self.programs = []
        self._helpers = []
        self._stop_reaper = threading.Event()

    # Folders --------------------------------------------------------------------------
    def path(self, *parts):
        """A path inside the journey's sandbox."""
        return os.path.join(self.root, *parts)

    @property
    def home(self):
        return self.path("home")

    def bin(self, program):
        """A program of the suite in the build folder."""
        return os.path.join(BIN, program)

    def fixture_bin(self, relative):
        """A test rig built under tests/fixtures (path relative to that build folder)."""
        return os.path.join(FIXTURES_BIN, relative)

    def source(self, relative):
        """A file of the source tree (fixtures, data)."""
        return os.path.join(SOURCE, relative)

    # Start and stop -------------------------------------------------------------------
    def __enter__(self):
        self.bring_up()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def bring_up(self):
        os.makedirs(self.artifacts, exist_ok=True)
        self.root = tempfile.mkdtemp(prefix="wayfold-e2e-")
        self._sandbox_environment()
        self._become_subreaper()
        _output("ip", "link", "set", "lo", "up")
        self._start_x()
        self._start_window_manager()
        self._start_accessibility_bus()
        if self.tray:
            self.start_tray_host()
        ui.attach(self)

    def _sandbox_environment(self):
        env = {
            "HOME": "home",
            "XDG_CONFIG_HOME": "home/.config",
            "XDG_DATA_HOME": "home/.local/share",
            "XDG_CACHE_HOME": "home/.cache",
            "XDG_STATE_HOME": "home/.local/state",
            "XDG_RUNTIME_DIR": "run",
            "TMPDIR": "tmp",
        }
        for name, sub in env.items():
            path = self.path(sub)
            os.makedirs(path, exist_ok=True)
            os.environ[name] = path
        os.chmod(self.path("run"), 0o700)
        # The programs count only each other as running, never another desktop's, also
        # where the journey shares the machine's processes.
        os.environ["WAYFOLD_PROCESS_SCOPE"] = self.root
        # The programs find their data files and modules as built, beside themselves.
        for name in ("WAYFOLD_REGISTRY_FILE", "WAYFOLD_LOCAL_APPDATA", "WAYFOLD_PROGRAM_DIR",
                     "WAYFOLD_MODULE_DIR", "QT_QPA_PLATFORM", "SESSION_MANAGER",
                     "XDG_CURRENT_DESKTOP"):
            os.environ.pop(name, None)
        os.environ["XDG_DATA_DIRS"] = "/usr/local/share:/usr/share"
        os.environ["XDG_CONFIG_DIRS"] = "/etc/xdg"
        tempfile.tempdir = self.path("tmp")

    def _become_subreaper(self):
        # Programs that start others detached leave orphans; they come to this process,
        # which reaps them so that no zombie looks like a running instance.
        PR_SET_CHILD_SUBREAPER = 36
        try:
            ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        except (OSError, AttributeError):
            return
        threading.Thread(target=self._reap, daemon=True).start()

    def _known_pids(self):
        procs = [p.proc for p in self.programs] + self._helpers
        return {p.pid: p for p in procs}

    def _reap(self):
        while not self._stop_reaper.wait(0.2):
            known = self._known_pids()
            for proc in known.values():
                proc.poll()
            while True:
                try:
                    info = os.waitid(os.P_ALL, 0, os.WEXITED | os.WNOHANG | os.WNOWAIT)
                except ChildProcessError:
                    break
                if info is None:
                    break
                if info.si_pid in known:
                    known[info.si_pid].poll()
                    break
                try:
                    os.waitpid(info.si_pid, 0)
                except ChildProcessError:
                    break

    def _log(self, name):
        return open(os.path.join(self.artifacts, name + ".log"), "ab")

    def helper(self, args, name=None, **kwargs):
        """Starts a helper process (peer, server, tray host) that ends with the desktop."""
        name = name or os.path.basename(args[0])
        log = self._log(name)
        kwargs.setdefault("stdout", log)
        kwargs.setdefault("stderr", subprocess.STDOUT)
        proc = subprocess.Popen(args, **kwargs)
        log.close()
        self._helpers.append(proc)
        return proc

    def _claim_display(self):
        # Xvfb takes a display number by its lock file in /tmp, and treats a lock whose
        # process it cannot see as stale: across pid namespaces it would take a number in
        # use. Journeys therefore claim numbers among themselves with a held file lock.
        folder = os.path.join("/tmp", "wayfold-e2e-displays")
        os.makedirs(folder, exist_ok=True)
        try:
            os.chmod(folder, 0o1777)
        except OSError:
            pass
        first = 100 + os.getpid() % 800 + int(time.time() * 1000) % 97
        for offset in range(900):
            number = 100 + (first + offset) % 900
            fd = os.open(os.path.join(folder, str(number)), os.O_CREAT | os.O_RDWR, 0o666)
            try:
                fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except OSError:
                os.close(fd)
                continue
            if (os.path.exists(f"/tmp/.X{number}-lock")
                    or os.path.exists(f"/tmp/.X11-unix/X{number}")):
                os.close(fd)  # a server that is no journey's, or one that died unclean
                continue
            self._display_lock = fd
            return number
        raise DesktopError("no free display number")

    def _start_x(self):
        number = self._claim_display()
        self.display = f":{number}"
        # Without -noreset the server starts over each time its last client leaves: the
        # check below is such a client, and the window manager connecting during that
        # reset is refused.
        self._helpers.append(subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", f"{self.width}x{self.height}x24",
             "-nolisten", "tcp", "-dpi", "96", "-noreset"],
            stdout=self._log("xvfb"), stderr=subprocess.STDOUT))
        os.environ["DISPLAY"] = self.display
        _wait(lambda: _quiet("xdpyinfo"), 60, "X server")
        _switch_to_input_keyboard()
        _give_letters_keys(self.display, TYPED_LETTERS)

    def _start_window_manager(self):
        self._helpers.append(subprocess.Popen(
            ["openbox", "--sm-disable"], stdout=self._log("openbox"),
            stderr=subprocess.STDOUT))

        def managed():
            return "window id" in (_output("xprop", "-root", "_NET_SUPPORTING_WM_CHECK") or "")

        _wait(managed, 60, "openbox")

    def _start_accessibility_bus(self):
        # The accessibility bus is started here, with the desktop's environment (display,
        # runtime folder); the session bus would start one with its own if asked for the
        # address first, so the address is asked only once this one owns the name.
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise DesktopError("no D-Bus session: start the journey through run_journey.sh")
        _output("dbus-update-activation-environment", "--all")
        self._helpers.append(subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            stdout=self._log("at-spi"), stderr=subprocess.STDOUT))
        _wait(lambda: "true" in (_output("dbus-send", "--session", "--dest=org.freedesktop.DBus",
                                         "--print-reply", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus.NameHasOwner",
                                         "string:org.a11y.Bus") or ""), 90,
              "accessibility bus launcher")

        def address():
            out = _output("dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                          "/org/a11y/bus", "org.a11y.Bus.GetAddress", timeout=20)
            if not out or '"' not in out:
                return None
            return out.split('"')[1]

        deadline = time.monotonic() + 90
        bus = None
        while bus is None and time.monotonic() < deadline:
            bus = address()
            if bus is None:
                time.sleep(0.2)
        if bus is None:
            raise DesktopError("the accessibility bus did not come up")
        # The registry is started here too, and waited for by its name alone: a request
        # to the name before it is owned makes the bus start a second registry, and that
        # start now and then never answered.
        self._helpers.append(subprocess.Popen(
            ["/usr/libexec/at-spi2-registryd"], stdout=self._log("at-spi-registry"),
            stderr=subprocess.STDOUT, env=dict(os.environ, AT_SPI_BUS_ADDRESS=bus)))
        _wait(lambda: "true" in (_output("dbus-send", f"--bus={bus}",
                                         "--dest=org.freedesktop.DBus", "--print-reply",
                                         "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus.NameHasOwner",
                                         "string:org.a11y.atspi.Registry") or ""), 90,
              "accessibility registry")

    def start_tray_host(self):
        """A notification area (trayer) at the screen's top right."""
        self.helper(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                     "--height", "24", "--SetDockType", "true", "--SetPartialStrut", "true",
                     "--transparent", "false", "--tint", "0xc0c0c0"], name="trayer")

        def docked():
            return (bool((_output("xdotool", "search", "--classname", "trayer") or "").strip())
                    and _tray_selection_owned(self.display))

        _wait(docked, 60, "tray host")

    def start(self, program, *args, env=None, cwd="/", path=None):
        """Starts a program of the suite (or `path`) as the desktop does: from "/" with
        the accessibility bridge on."""
        full_env = dict(os.environ)
        full_env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        if env:
            full_env.update(env)
        executable = path or self.bin(program)
        name = os.path.basename(executable)
        log_name = f"{name}-{len(self.programs)}"
        log = os.path.join(self.artifacts, log_name + ".log")
        with open(log, "ab") as out:
            proc = subprocess.Popen([executable, *args], env=full_env, cwd=cwd, stdout=out,
                                    stderr=subprocess.STDOUT, start_new_session=True)
        prog = Program(self, name, proc, log)
        self.programs.append(prog)
        return prog

    def started(self, executable, timeout=None, exclude=()):
        """A program of the suite that another one started (the launcher starting the
        utility or the viewer), once its process exists: a Program for it."""
        known = {p.pid for p in self.programs} | set(exclude)

        def look():
            fresh = [pid for pid in _pids_named(executable) if pid not in known]
            return fresh[0] if fresh else None

        pid = ui.wait_for(look, timeout, f"a process of {executable}")
        prog = Program(self, executable, _Started(pid), os.path.join(self.artifacts,
                                                                      "(started by another)"))
        self.programs.append(prog)
        return prog

    def running(self, executable):
        """The pids of the running processes of an executable (zombies do not count)."""
        return _pids_named(executable)

    def stop(self):
        for prog in reversed(self.programs):
            prog.stop()
        self._stop_reaper.set()
        for proc in reversed(self._helpers):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        if getattr(self, "root", None):
            shutil.rmtree(self.root, ignore_errors=True)
        if getattr(self, "_display_lock", None) is not None:
            os.close(self._display_lock)
            self._display_lock = None

    # Pictures -------------------------------------------------------------------------
    def screenshot(self, path, window=None):
        """Saves the screen (or one X window by id) as a PNG."""
        target = str(window) if window is not None else "root"
        _output("import", "-display", self.display, "-window", target, path, timeout=60)
        return path
