#!/usr/bin/env python3
"""Installs the suite into an empty temporary prefix and checks what lands there.

- The layout: the five programs in bin/, the modules they load while they run in
  lib/wayfold/ (the folder the build names), their data files in share/wayfold/, the
  application-menu entries, the pictures in the hicolor theme, the file types and the
  metainfo; nothing else.
- The desktop entries and the file types name installed programs and pictures.
- desktop-file-validate and appstreamcli validate --no-net pass.
- An installed program started from the prefix (offscreen, in a sandboxed home) reads
  its data files from share/wayfold: the test watches that folder with inotify and waits
  until the program opens them.
"""
import argparse
import configparser
import ctypes
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

PROGRAMS = ["Wayfold", "Wayfoldc", "Wayfoldv", "ZYSEdit", "Kestrum"]
DATA_FILES = ["KeyFile.ini", "SynComp.pro", "zymacro.tpl", "Wayfold.chm"]
ENTRIES = ["wayfold.desktop", "zysedit.desktop", "kestrum.desktop"]
APP_ICONS = ["wayfold", "wayfoldc", "wayfoldv", "zysedit", "kestrum"]
MIME_ICONS = ["application-x-wayfold-wfx", "text-x-zys"]
METAINFO = "example.wayfold.Wayfold.metainfo.xml"
MODULES = ["libwayfold-proxy-probe.so"]
MIME_NS = "{http://www.freedesktop.org/standards/shared-mime-info}"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)
    return condition


def expected_layout(module_dir):
    files = {"bin/" + p for p in PROGRAMS}
    files |= {module_dir + "/" + m for m in MODULES}
    files |= {"share/wayfold/" + f for f in DATA_FILES}
    files |= {"share/applications/" + e for e in ENTRIES}
    files |= {"share/icons/hicolor/scalable/apps/%s.svg" % i for i in APP_ICONS}
    files |= {"share/icons/hicolor/scalable/mimetypes/%s.svg" % i for i in MIME_ICONS}
    files |= {"share/mime/packages/wayfold.xml", "share/metainfo/" + METAINFO}
    return files


def installed_files(prefix):
    found = set()
    for root, _dirs, names in os.walk(prefix):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), prefix))
    return found


def installed_icon_names(prefix):
    names = set()
    for context in ("apps", "mimetypes"):
        folder = os.path.join(prefix, "share/icons/hicolor/scalable", context)
        if os.path.isdir(folder):
            names |= {os.path.splitext(n)[0] for n in os.listdir(folder)}
    return names


def check_entries(prefix):
    icons = installed_icon_names(prefix)
    for entry in ENTRIES:
        path = os.path.join(prefix, "share/applications", entry)
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(path, encoding="utf-8")
        group = parser["Desktop Entry"]
        program = group.get("Exec", "").split()[0]
        check(os.access(os.path.join(prefix, "bin", program), os.X_OK),
              "%s starts %s, which is not installed" % (entry, program))
        check(group.get("Icon") in icons, "%s names the missing icon %s" % (entry, group.get("Icon")))
        result = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
        check(result.returncode == 0 and "error" not in result.stdout.lower(),
              "desktop-file-validate %s: %s%s" % (entry, result.stdout, result.stderr))

    package = os.path.join(prefix, "share/mime/packages/wayfold.xml")
    types = ET.parse(package).getroot().findall(MIME_NS + "mime-type")
    globs = {g.get("pattern") for t in types for g in t.findall(MIME_NS + "glob")}
    check({"*.wfx", "*.WFX", "*.zys"} <= globs, "file types miss a pattern: %s" % sorted(globs))
    for t in types:
        icon = t.find(MIME_NS + "icon")
        name = icon.get("name") if icon is not None else t.get("type").replace("/", "-")
        check(name in icons, "file type %s names the missing icon %s" % (t.get("type"), name))
    if shutil.which("update-mime-database"):
        mime = tempfile.mkdtemp()
        shutil.copytree(os.path.join(prefix, "share/mime/packages"), os.path.join(mime, "packages"))
        result = subprocess.run(["update-mime-database", mime], capture_output=True, text=True)
        # It always notes that the temporary folder is not among the desktop's folders;
        # anything about the package itself is a fault.
        complaint = [line for line in (result.stdout + result.stderr).splitlines()
                     if any(word in line.lower() for word in ("error", "warning", "unknown",
                                                               "invalid"))]
        check(result.returncode == 0 and not complaint,
              "update-mime-database: " + result.stdout + result.stderr)
        with open(os.path.join(mime, "globs2"), encoding="utf-8") as globs2:
            known = globs2.read()
        for pattern in ("application/x-wayfold-wfx:*.wfx", "application/x-zentyr-macro:*.zys"):
            check(pattern in known, "the file-type database lacks " + pattern)
        shutil.rmtree(mime)

    metainfo = os.path.join(prefix, "share/metainfo", METAINFO)
    result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo],
                            capture_output=True, text=True)
    check(result.returncode == 0, "appstreamcli validate: %s%s" % (result.stdout, result.stderr))


# --- watching the data folder -------------------------------------------------------------
IN_OPEN = 0x20
IN_NONBLOCK = os.O_NONBLOCK


class FolderWatch:
    def __init__(self, folder):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(IN_NONBLOCK)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        if self.libc.inotify_add_watch(self.fd, folder.encode(), IN_OPEN) < 0:
            raise OSError(ctypes.get_errno(), "inotify_add_watch")

    def opened(self, timeout):
        """Names of the files opened in the folder within `timeout` seconds."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return []
        data = os.read(self.fd, 65536)
        names, offset = [], 0
        while offset + 16 <= len(data):
            _wd, _mask, _cookie, length = struct.unpack_from("iIII", data, offset)
            raw = data[offset + 16:offset + 16 + length]
            names.append(raw.split(b"\0", 1)[0].decode(errors="replace"))
            offset += 16 + length
        return names

    def close(self):
        os.close(self.fd)


def sandbox_environment(sandbox):
    env = dict(os.environ)
    home = os.path.join(sandbox, "home")
    runtime = os.path.join(sandbox, "runtime")
    for folder in (home, runtime):
        os.makedirs(folder, mode=0o700, exist_ok=True)
    env.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local/share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_RUNTIME_DIR": runtime,
        "TMPDIR": sandbox,
        "WAYFOLD_REGISTRY_FILE": os.path.join(sandbox, "registry.db"),
        "QT_QPA_PLATFORM": "offscreen",
    })
    env.pop("WAYFOLD_PROGRAM_DIR", None)
    env.pop("DISPLAY", None)
    return env


def check_program_finds_its_data(prefix, sandbox):
    """The installed editor reads the key-word file and the completion list from
    share/wayfold when it starts; nothing lies beside it in bin/."""
    data = os.path.join(prefix, "share/wayfold")
    wanted = {"KeyFile.ini", "SynComp.pro"}
    watch = FolderWatch(data)
    log_path = os.path.join(sandbox, "ZYSEdit.log")
    log = open(log_path, "wb")
    program = subprocess.Popen([os.path.join(prefix, "bin/ZYSEdit")],
                               env=sandbox_environment(sandbox), cwd=sandbox,
                               stdout=log, stderr=subprocess.STDOUT)
    seen = set()
    deadline = time.monotonic() + 120
    try:
        while not wanted <= seen and time.monotonic() < deadline:
            if program.poll() is not None:
                break
            seen |= set(watch.opened(1.0)) & wanted
        check(wanted <= seen, "the installed ZYSEdit opened only %s of %s in %s"
              % (sorted(seen), sorted(wanted), data))
        if not check(program.poll() is None, "the installed ZYSEdit ended early"):
            with open(log_path, encoding="utf-8", errors="replace") as output:
                print(output.read())
    finally:
        watch.close()
        log.close()
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(30)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--build", required=True)
    parser.add_argument("--module-dir", required=True)
    args = parser.parse_args()

    for tool in ("desktop-file-validate", "appstreamcli"):
        if not shutil.which(tool):
            print("FAIL: %s is not installed (scripts/setup.sh installs it)" % tool)
            return 1

    with tempfile.TemporaryDirectory(prefix="wayfold-install-") as work:
        prefix = os.path.join(work, "prefix")
        os.makedirs(prefix)
        result = subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix],
                                capture_output=True, text=True)
        if not check(result.returncode == 0, "cmake --install: " + result.stdout + result.stderr):
            return 1

        found = installed_files(prefix)
        expected = expected_layout(args.module_dir)
        check(not (expected - found), "missing from the prefix: %s" % sorted(expected - found))
        check(not (found - expected), "not expected in the prefix: %s" % sorted(found - expected))
        for program in PROGRAMS:
            check(os.access(os.path.join(prefix, "bin", program), os.X_OK),
                  "%s is not executable" % program)
        if not failures:
            check_entries(prefix)
            sandbox = os.path.join(work, "sandbox")
            os.makedirs(sandbox)
            check_program_finds_its_data(prefix, sandbox)

    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("installed layout, desktop files and data files: OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
