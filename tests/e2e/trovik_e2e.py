"""Plays the real program on the sample world, as a child would.

Each Session has its own X server (Xvfb), its own temporary state, data,
documents and print folders, and its own run folder: a folder of links to
the world's files, so that the program's file list ("FileList=1") and
anything else it writes stay apart from other tests. Input goes through
xdotool; screenshots come from ImageMagick's `import`.

Environment:
  TROVIK_E2E_PROGRAM      the program (build/app/trovik)
  TROVIK_E2E_WORLD        the sample world folder (its archive is WORLD.pak)
  TROVIK_E2E_SCREENSHOTS  where screenshots are kept (build/e2e-screenshots)
  TROVIK_E2E_UPDATE=1     rewrite the reference pictures instead of comparing
"""

import ctypes
import ctypes.util
import functools
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCE = os.path.join(HERE, "reference")
WIDTH, HEIGHT = 640, 480
# Names without an extension are tried with each of these in turn.
PICTURE_EXTENSIONS = (".jpg", ".jpeg", ".png", ".bmp", ".dib")
# The language folders of the sample world.
LANGUAGES = ("POLISH", "ENGLISH")
# Reference pictures are kept this small.
REFERENCE_SIZE = (160, 120)


class Failure(AssertionError):
    pass


@functools.lru_cache(maxsize=None)
def _xlib():
    """The few calls of Xlib that the harness makes itself."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


class Image:
    """An RGB picture: width, height and rows of bytes."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @staticmethod
    def from_ppm(blob):
        parts, at = [], 0
        while len(parts) < 4:
            while blob[at:at + 1].isspace():
                at += 1
            if blob[at:at + 1] == b"#":
                at = blob.index(b"\n", at) + 1
                continue
            end = at
            while not blob[end:end + 1].isspace():
                end += 1
            parts.append(blob[at:end])
            at = end
        if parts[0] != b"P6" or parts[3] != b"255":
            raise Failure("not an 8-bit PPM picture")
        width, height = int(parts[1]), int(parts[2])
        return Image(width, height, blob[at + 1:at + 1 + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def find(self, colour, tolerance=24, region=None):
        """The centre of the pixels of about this colour, or None."""
        x0, y0, x1, y1 = region or (0, 0, self.width, self.height)
        sx = sy = n = 0
        r, g, b = colour
        for y in range(y0, y1, 2):
            row = y * self.width * 3
            for x in range(x0, x1, 2):
                i = row + x * 3
                if (abs(self.data[i] - r) <= tolerance and abs(self.data[i + 1] - g) <= tolerance
                        and abs(self.data[i + 2] - b) <= tolerance):
                    sx += x
                    sy += y
                    n += 1
        if n < 6:
            return None
        return sx // n, sy // n

    def count(self, colour, tolerance=24, region=None):
        x0, y0, x1, y1 = region or (0, 0, self.width, self.height)
        r, g, b = colour
        n = 0
        for y in range(y0, y1):
            row = y * self.width * 3
            for x in range(x0, x1):
                i = row + x * 3
                if (abs(self.data[i] - r) <= tolerance and abs(self.data[i + 1] - g) <= tolerance
                        and abs(self.data[i + 2] - b) <= tolerance):
                    n += 1
        return n

    def difference(self, other, region=None):
        """Mean absolute difference of the channels (0..1) over a region."""
        x0, y0, x1, y1 = region or (0, 0, self.width, self.height)
        total = 0
        for y in range(y0, y1):
            a = self.data[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            b = other.data[(y * other.width + x0) * 3:(y * other.width + x1) * 3]
            total += sum(abs(p - q) for p, q in zip(a, b))
        return total / (255.0 * 3 * (x1 - x0) * (y1 - y0))


def _convert(args, data=None):
    return subprocess.run(["convert"] + args, input=data, stdout=subprocess.PIPE, check=True).stdout


class Session:
    """One run of the program in its own X server and folders."""

    def __init__(self, test_name, mount=False, args=()):
        self.name = test_name
        self.program = os.path.abspath(os.environ["TROVIK_E2E_PROGRAM"])
        self.world = os.path.abspath(os.environ["TROVIK_E2E_WORLD"])
        self.shots = os.path.join(os.environ.get("TROVIK_E2E_SCREENSHOTS", tempfile.gettempdir()), test_name)
        self.update = os.environ.get("TROVIK_E2E_UPDATE") == "1"
        self.mount = mount
        self.tmp = tempfile.mkdtemp(prefix="trovik-e2e-%s-" % test_name)
        self.folders = {}
        for key in ("state", "data", "documents", "run"):
            self.folders[key] = os.path.join(self.tmp, key)
            os.mkdir(self.folders[key])
        self.print_to = os.path.join(self.tmp, "printed.pdf")
        self.audio_file = os.path.join(self.tmp, "audio.raw")
        self.log = open(os.path.join(self.tmp, "program.log"), "wb")
        self.xvfb = self.program_process = None
        self.display = None
        self.shot_count = 0
        self.bound_letters = set()
        os.makedirs(self.shots, exist_ok=True)
        for old in os.listdir(self.shots):
            os.remove(os.path.join(self.shots, old))
        self.args = list(args)

    # --- lifetime ----------------------------------------------------------
    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None:
            try:
                self.screenshot("failure")
            except Exception:
                pass
            sys.stderr.write("temporary folder kept: %s\n" % self.tmp)
        self.close(keep=kind is not None)
        return False

    def start(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT), "-nolisten", "tcp",
             "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()

        run = self.folders["run"]
        args = list(self.args)
        if self.mount:
            args.append('Mount="%s"' % (self.world + ".pak"))
        else:
            # The run folder shows the world through links, and keeps the
            # program's file list to itself.
            for entry in os.listdir(self.world):
                os.symlink(os.path.join(self.world, entry), os.path.join(run, entry))
            args.append("FileList=1")
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "SDL_AUDIODRIVER": "disk",
            "SDL_DISKAUDIOFILE": self.audio_file,
            "SDL_DISKAUDIODELAY": "10",
            "TROVIK_STATE_DIR": self.folders["state"],
            "TROVIK_DATA_DIR": self.folders["data"],
            "TROVIK_DOCUMENTS_DIR": self.folders["documents"],
            "TROVIK_PRINT_TO": self.print_to,
        })
        env.pop("XDG_RUNTIME_DIR", None)
        self.env = env
        self.program_process = subprocess.Popen([self.program] + args, cwd=run, env=env, stdout=self.log,
                                                stderr=subprocess.STDOUT, start_new_session=True)

    def running(self):
        return self.program_process is not None and self.program_process.poll() is None

    def close(self, keep=False):
        for process in (self.program_process, self.xvfb):
            if process is None or process.poll() is not None:
                continue
            try:
                os.killpg(process.pid, signal.SIGTERM)
                process.wait(timeout=5)
            except (subprocess.TimeoutExpired, ProcessLookupError):
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()
        self.program_process = self.xvfb = None
        self.log.close()
        if not keep:
            shutil.rmtree(self.tmp, ignore_errors=True)

    # --- input ---------------------------------------------------------------
    def _xdotool(self, *args):
        # A UTF-8 locale lets xdotool read letters outside ASCII.
        subprocess.run(["xdotool"] + [str(a) for a in args],
                       env={"DISPLAY": self.display, "PATH": os.environ["PATH"], "LC_ALL": "C.UTF-8"}, check=True)

    def _bind_letters(self, text):
        """Gives each letter of text outside ASCII a key of its own on the X
        server for the rest of the session. xdotool would otherwise map a
        spare key for each such letter and restore it straight after; a
        program that reads the keyboard map late, under load, then gets
        nothing for the letter."""
        letters = sorted({ch.lower() for ch in text if ord(ch) > 0x7E} - self.bound_letters)
        if not letters:
            return
        x = _xlib()
        display = x.XOpenDisplay(self.display.encode())
        if not display:
            raise Failure("cannot open the X display %s" % self.display)
        try:
            low, high = ctypes.c_int(), ctypes.c_int()
            x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
            per = ctypes.c_int()
            count = high.value - low.value + 1
            table = x.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
            free = [low.value + i for i in range(count)
                    if all(table[i * per.value + j] == 0 for j in range(per.value))]
            x.XFree(table)
            if len(free) < len(letters):
                raise Failure("no spare keys for %s" % "".join(letters))
            for code, letter in zip(free, letters):
                syms = (ctypes.c_ulong * 2)(*(x.XStringToKeysym(b"U%04X" % ord(ch))
                                              for ch in (letter, letter.upper())))
                x.XChangeKeyboardMapping(display, code, 2, syms, 1)
            x.XSync(display, 0)
        finally:
            x.XCloseDisplay(display)
        self.bound_letters.update(letters)

    def move(self, x, y):
        self._xdotool("mousemove", "--sync", x, y)
        time.sleep(0.05)

    def click(self, x, y, button=1):
        self.move(x, y)
        self._xdotool("mousedown", button)
        time.sleep(0.08)
        self._xdotool("mouseup", button)
        time.sleep(0.05)

    def key(self, name):
        self._xdotool("key", "--delay", "60", name)

    def type(self, text):
        self._bind_letters(text)
        self._xdotool("type", "--delay", "80", text)

    # --- looking -----------------------------------------------------------
    def grab(self):
        blob = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        return Image.from_ppm(blob)

    def screenshot(self, label=None):
        """A screenshot, also kept as a PNG in the screenshots folder."""
        image = self.grab()
        self.shot_count += 1
        name = "%02d-%s.png" % (self.shot_count, label or "shot")
        _convert(["ppm:-", os.path.join(self.shots, name)], self._ppm(image))
        return image

    @staticmethod
    def _ppm(image):
        return b"P6\n%d %d\n255\n" % (image.width, image.height) + bytes(image.data)

    def wait_until(self, predicate, what, timeout=20.0, interval=0.2):
        """Takes screenshots until predicate(image) holds; gives the image."""
        deadline = time.time() + timeout
        while True:
            if not self.running():
                raise Failure("the program ended while waiting for %s (exit %s)" %
                              (what, self.program_process.returncode))
            image = self.grab()
            if predicate(image):
                return image
            if time.time() > deadline:
                self.screenshot("timeout")
                raise Failure("timed out waiting for %s" % what)
            time.sleep(interval)

    def wait_for_colour(self, colour, what, tolerance=24, region=None, timeout=20.0):
        """Waits until the colour shows (in the region) and gives its centre."""
        image = self.wait_until(lambda i: i.find(colour, tolerance, region) is not None, what, timeout)
        return image.find(colour, tolerance, region)

    def wait_for_change(self, before, what, region=None, threshold=0.02, timeout=20.0):
        return self.wait_until(lambda i: i.difference(before, region) > threshold, what, timeout)

    def compare_with_reference(self, name, image, tolerance=0.04, ignore=()):
        """Compares the picture, made small, with tests/e2e/reference/NAME.png;
        the rectangles in ignore (full-size coordinates) are blanked in both."""
        image = self._blank(image, ignore)
        self.shot_count += 1
        _convert(["ppm:-", os.path.join(self.shots, "%02d-%s.png" % (self.shot_count, name))], self._ppm(image))
        small = Image.from_ppm(_convert(["ppm:-", "-depth", "8", "-filter", "box", "-resize", "%dx%d!" % REFERENCE_SIZE, "ppm:-"],
                                        self._ppm(image)))
        path = os.path.join(REFERENCE, name + ".png")
        if self.update or not os.path.exists(path):
            if not self.update:
                raise Failure("no reference picture %s (run with TROVIK_E2E_UPDATE=1 to make it)" % path)
            os.makedirs(REFERENCE, exist_ok=True)
            _convert(["ppm:-", "-strip", "-define", "png:exclude-chunks=date,time", "PNG24:" + path],
                     self._ppm(small))
            return
        reference = Image.from_ppm(_convert([path, "-depth", "8", "ppm:-"]))
        difference = small.difference(reference)
        if difference > tolerance:
            raise Failure("%s differs from its reference by %.3f (tolerance %.3f)" % (name, difference, tolerance))

    @staticmethod
    def _blank(image, rectangles):
        if not rectangles:
            return image
        data = bytearray(image.data)
        for x0, y0, x1, y1 in rectangles:
            for y in range(max(0, y0), min(image.height, y1)):
                data[(y * image.width + x0) * 3:(y * image.width + x1) * 3] = bytes(3 * (x1 - x0))
        return Image(image.width, image.height, bytes(data))

    # --- outcomes ----------------------------------------------------------
    def sound_heard(self, level=1000):
        """Whether the disk audio file holds sound above the level (16-bit)."""
        try:
            with open(self.audio_file, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            return False
        count = len(data) // 2
        loudest = 0
        for i in range(0, count, 7):
            (sample,) = struct.unpack_from("<h", data, i * 2)
            loudest = max(loudest, abs(sample))
            if loudest > level:
                return True
        return False

    def registry_file(self):
        """The program's registry values, as text (empty when none written)."""
        text = ""
        for folder, _, files in os.walk(self.folders["data"]):
            for name in files:
                with open(os.path.join(folder, name), "rb") as f:
                    text += f.read().decode("latin-1")
        return text

    def missing_files(self):
        """Names the program asked for that the world lacks. The file list
        holds every name tried, a failed one in brackets; a failed try of a
        picture extension counts only when no extension found the picture."""
        path = os.path.join(self.folders["run"], "filelist.txt")
        if not os.path.exists(path):
            raise Failure("the program wrote no file list")
        prefix = "\\RUN\\"
        found, failed, order = set(), [], []
        with open(path, "rb") as f:
            lines = f.read().split(b"\n")
        # The log is written through a buffer while the program runs: its
        # last line may be cut, and a try of the extensions at its very end
        # may not show the name that was found yet.
        for line in lines[:-1]:
            text = line.decode("latin-1").strip()
            if not text:
                continue
            bracketed = text.startswith("(") and text.endswith(")")
            name = text[1:-1] if bracketed else text
            name = name[name.upper().find(prefix) + len(prefix):] if prefix in name.upper() else name
            if bracketed:
                failed.append(name)
            else:
                found.add(name.upper())
            order.append(name)
        tail = os.path.splitext(order[-1].upper())[0] if order else ""
        missing = []
        for name in failed:
            base, extension = os.path.splitext(name.upper())
            if extension.lower() in PICTURE_EXTENSIONS and (
                    any(base + e.upper() in found for e in PICTURE_EXTENSIONS) or base == tail):
                continue
            # A file is looked for in the module's folder, then in the language's.
            if any(language + "\\" + name.upper() in found for language in LANGUAGES):
                continue
            missing.append(name)
        return sorted(set(missing))

    def check_outcome(self, allowed=()):
        """Sound reached the audio device, and the program asked for no file
        the world lacks (see check_files)."""
        if not self.sound_heard():
            raise Failure("no sound reached the audio device")
        self.check_files(allowed)

    def check_files(self, allowed=()):
        """The program asked for no file the world lacks but those whose
        names (in any language's folder) start with one of allowed."""

        def allowed_name(name):
            name = name.upper()
            for language in LANGUAGES:
                if name.startswith(language + "\\"):
                    name = name[len(language) + 1:]
            return any(name.startswith(a.upper()) for a in allowed)

        missing = [m for m in self.missing_files() if not allowed_name(m)]
        if missing:
            raise Failure("the program asked for files the world lacks: %s" % ", ".join(missing))


# --- the sample world's way in ------------------------------------------------
# Colours of the sample world's buttons (tools/sample-data/main.sh).
POLISH = (214, 40, 40)
ENGLISH = (0, 48, 73)
MAIN_MENU = {
    "games_a": (209, 73, 91), "games_b": (237, 174, 73), "creative": (241, 91, 181),
    "music": (58, 134, 255), "learn_a": (6, 167, 125), "learn_b": (131, 56, 236),
    "info": (255, 123, 0), "about": (109, 89, 122), "exit": (0, 121, 140),
}
# The main menu's grass along its bottom edge, over the buttons.
MAIN_MENU_GRASS = (45, 106, 79)
# The main menu's band where no button ever passes: its title.
MAIN_MENU_TITLE = (0, 0, 640, 40)


def to_language_choice(session):
    """Waits through the logos (a click ends the film) to the language choice."""
    image = session.wait_until(lambda i: i.find(POLISH, 20, (60, 180, 320, 340)) is not None
                               or i.find((255, 214, 10), 30) is not None, "the film logo or the language choice")
    if image.find(POLISH, 20, (60, 180, 320, 340)) is None:
        session.click(320, 240)
    session.wait_for_colour(POLISH, "the language choice", 20, (60, 180, 320, 340), timeout=30)


def to_main_menu(session, language=POLISH):
    to_language_choice(session)
    x, y = session.wait_for_colour(language, "the language button", 20)
    session.click(x, y)
    return session.wait_for_colour(MAIN_MENU["exit"], "the main menu", 20, timeout=30)


def drag(session, start, end, steps=6):
    """Presses at start, moves in steps to end and lets go there."""
    session.move(*start)
    session._xdotool("mousedown", 1)
    time.sleep(0.08)
    for k in range(1, steps + 1):
        session.move(start[0] + (end[0] - start[0]) * k // steps, start[1] + (end[1] - start[1]) * k // steps)
    time.sleep(0.08)
    session._xdotool("mouseup", 1)
    time.sleep(0.1)


def choose(session, colour, what, tolerance=20, region=None, left=None):
    """Clicks the (possibly moving) button of this colour until the screen
    shows that it was taken (left(image); by default: the main menu's band
    of grass has gone)."""
    left = left or (lambda i: not colour_near(i, 5, 470, MAIN_MENU_GRASS, 12))
    for attempt in range(4):
        x, y = session.wait_for_colour(colour, what, tolerance, region)
        session.click(x, y)
        try:
            session.wait_until(left, "%s to be taken" % what, timeout=4)
            return
        except Failure:
            if not session.running():
                raise
    raise Failure("%s could not be clicked" % what)


def main_test(test):
    """Runs test(session) in a fresh session named after the script."""
    name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    try:
        with Session(name) as session:
            test(session)
    except Failure as failure:
        sys.stderr.write("FAILED: %s\n" % failure)
        sys.exit(1)
    print("passed")


def colour_near(image, x, y, colour, tolerance=28):
    return max(abs(a - b) for a, b in zip(image.pixel(x, y), colour)) <= tolerance


def to_section_menu(session, button, colour):
    """From the main menu into a section menu whose background starts with
    colour at its top; gives the screen once its entries have arrived."""
    choose(session, MAIN_MENU[button], "the %s button" % button)
    session.wait_until(lambda i: colour_near(i, 320, 2, colour), "the %s menu" % button, timeout=30)
    # The entries slide in from below; the exit lands last, at (490, 390).
    return session.wait_until(lambda i: colour_near(i, 505, 440, (198, 40, 40), 40), "the %s menu's entries" % button)


def section_entry(i):
    """The centre of entry i of a section menu (tools/sample-data/lib.sh)."""
    return 40 + 150 * (i % 4) + 65, 150 + 120 * (i // 4) + 45
