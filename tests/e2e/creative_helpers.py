"""The way into the Creative section menu and what its activities' tests
share: dragging, pictures of saved pages (headless Chromium) and of printed
pages (pdftoppm), and the file list check."""
import os
import subprocess
import tempfile

import trovik_e2e as e

SECTION = (241, 91, 181)
EXIT = (198, 40, 40)


def to_entry(s, i, language=e.POLISH):
    """From the start to entry i of the Creative menu."""
    e.to_main_menu(s, language)
    e.to_section_menu(s, "creative", SECTION)
    s.click(*e.section_entry(i))


def wait_menu(s, what="the Creative menu again"):
    s.wait_until(lambda i: e.colour_near(i, 320, 2, SECTION) and e.colour_near(i, 505, 440, EXIT, 40), what,
                 timeout=30)


def _ppm_to_image(path):
    blob = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE, check=True).stdout
    return e.Image.from_ppm(blob)


def browse(s, html, size=(800, 600), label="page"):
    """The page as headless Chromium shows it, kept with the screenshots."""
    shot = os.path.join(s.shots, "%s.png" % label)
    profile = tempfile.mkdtemp(prefix="chromium-", dir=s.tmp)
    subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--user-data-dir=" + profile, "--screenshot=" + shot,
                    "--window-size=%d,%d" % size, "file://" + os.path.abspath(html)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=60)
    if not os.path.exists(shot):
        raise e.Failure("Chromium made no screenshot of %s" % html)
    return _ppm_to_image(shot)


def printed_pages(s, resolution=50):
    """The pages printed to TROVIK_PRINT_TO (a PDF), as pictures."""
    if not os.path.exists(s.print_to):
        raise e.Failure("nothing was printed to %s" % s.print_to)
    prefix = os.path.join(s.tmp, "printed")
    subprocess.run(["pdftoppm", "-r", str(resolution), "-png", s.print_to, prefix], check=True)
    names = sorted(n for n in os.listdir(s.tmp) if n.startswith("printed-") and n.endswith(".png"))
    pages = []
    for k, name in enumerate(names):
        path = os.path.join(s.tmp, name)
        e._convert([path, os.path.join(s.shots, "printed-%d.png" % (k + 1))])
        pages.append(_ppm_to_image(path))
    return pages


def wait_printed(s, timeout=20):
    """Waits until the print file is there and no longer grows."""
    deadline = e.time.time() + timeout
    last = -1
    while e.time.time() < deadline:
        size = os.path.getsize(s.print_to) if os.path.exists(s.print_to) else -1
        if size > 0 and size == last:
            return
        last = size
        e.time.sleep(0.5)
    raise e.Failure("nothing was printed")


def picture_box(page, background=(255, 255, 255), tolerance=8):
    """The bounding box (x0, y0, x1, y1) of what is not paper on a page."""
    xs, ys = [], []
    for y in range(0, page.height, 2):
        for x in range(0, page.width, 2):
            if max(abs(a - b) for a, b in zip(page.pixel(x, y), background)) > tolerance:
                xs.append(x)
                ys.append(y)
    if not xs:
        raise e.Failure("the printed page is blank")
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def dark_pixels(image, region, level=90):
    x0, y0, x1, y1 = region
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if max(image.pixel(x, y)) < level)
