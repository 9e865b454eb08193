# Plays the control bar's pages of the real program in a virtual display as
# a person would: the pointer opens each page by its tab, the keyboard types
# a saved game's name, the page's buttons save, load and delete it, and the
# sound page turns the music off and on again. Every point comes from the
# test's layout (the argument's JSON); every step checks what the window
# shows, what the program wrote or what the sound device was given, and the
# walk stops at the first step that fails, saying which.
import gzip
import json
import os
import pathlib
import subprocess
import sys
import time

import numpy as np
from PIL import Image, ImageGrab

cfg = json.loads(pathlib.Path(sys.argv[1]).read_text())
home = pathlib.Path(cfg["home"])
saves = pathlib.Path(cfg["world"]) / "saves"
program = None
window = None
geometry = {}


def say(text):
    print(text, flush=True)


def fail(text):
    say("FAILED: " + text)
    if program is not None and program.poll() is None:
        program.kill()
        program.wait()
    sys.exit(1)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                          timeout=60).stdout


def move(point):
    xdotool("mousemove", "--window", window, round(point[0]), round(point[1]))
    time.sleep(0.15)


def click(point):
    move(point)
    xdotool("click", 1)
    time.sleep(0.3)


def key(*names):
    for name in names:
        xdotool("key", "--window", window, name)
        time.sleep(0.4)


def grab():
    box = (geometry["X"], geometry["Y"], geometry["X"] + geometry["WIDTH"],
           geometry["Y"] + geometry["HEIGHT"])
    image = ImageGrab.grab(bbox=box, xdisplay=os.environ["DISPLAY"]).convert("RGB")
    return np.asarray(image, dtype=np.int32)


def save_png(array, name):
    Image.fromarray(array.astype(np.uint8)).save(home / f"{name}.png")


def region(array, box):
    x0, y0, x1, y1 = box
    return array[y0:y1, x0:x1]


def same(a, b):
    return float((a == b).all(axis=2).mean()) if a.shape == b.shape else 0.0


def read_save(path):
    data = path.read_bytes()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return json.loads(data)


def wait_for(test, seconds, what):
    end = time.monotonic() + seconds
    while not test():
        if time.monotonic() > end:
            fail(what)
        time.sleep(0.1)


def quick_ticks():
    """The tick count of a quick save taken now."""
    quick = saves / "quick.json"
    before = quick.stat().st_mtime_ns if quick.exists() else None
    key("ctrl+s")
    wait_for(lambda: quick.exists() and quick.stat().st_mtime_ns != before, 10,
             "ctrl+s wrote no quick save")
    time.sleep(0.3)
    return read_save(quick)["ticks"]


def start():
    global program, window
    program = subprocess.Popen(
        [cfg["program"], *cfg["arguments"]], stdin=subprocess.DEVNULL,
        stdout=open(home / "stdout", "wb"), stderr=open(home / "stderr", "wb"))
    found = subprocess.run(["timeout", "60", "xdotool", "search", "--sync", "--pid",
                            str(program.pid)], capture_output=True, text=True).stdout.split()
    if not found:
        fail("the program opened no window")
    window = found[0]
    for line in xdotool("getwindowgeometry", "--shell", window).split():
        name, _, value = line.partition("=")
        if name in ("X", "Y", "WIDTH", "HEIGHT"):
            geometry[name] = int(value)
    if [geometry.get("WIDTH"), geometry.get("HEIGHT")] != cfg["size"]:
        fail(f"the window is {geometry}, not {cfg['size']}")
    # The game screen is up once the bar is drawn and stays drawn.
    wait_for(lambda: region(grab(), cfg["bar"]).any(), 60, "the control bar was never drawn")
    time.sleep(1.5)
    subprocess.run(["timeout", "5", "xdotool", "windowfocus", "--sync", window])
    # A press on the map begins the mission.
    click(cfg["field"])


def answer(yes):
    """Presses the question box's Yes or No where the box draws it."""
    time.sleep(0.5)
    click(cfg["yes" if yes else "no"])


def finish():
    key("alt+q")
    answer(True)
    try:
        code = program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("Alt+Q and Yes did not end the program")
    if code != 0:
        fail(f"the program ended with {code}")


def pages_walk():
    bar = cfg["bar"]
    tabs = cfg["tabs"]
    move(cfg["field"])
    time.sleep(0.5)
    closed = grab()
    save_png(closed, "closed")
    seen = {}
    for page in ("file", "settings", "sound", "help"):
        click(tabs[page])
        move(cfg["field"])
        drawn = np.asarray(Image.open(cfg["shots"][page]).convert("RGB"), dtype=np.int32)
        # A loaded machine draws late: the page has ten seconds to show.
        end = time.monotonic() + 10
        while True:
            time.sleep(0.3)
            shown = grab()
            kept = same(region(shown, bar), region(drawn, bar))
            if kept >= 0.995 or time.monotonic() > end:
                break
        save_png(shown, page)
        if kept < 0.995:
            fail(f"{page}: the window's bar keeps {kept:.2%} of the page as drawn")
        changed = 1.0 - same(region(shown, bar), region(closed, bar))
        if changed < 0.01:
            fail(f"{page}: the bar changed {changed:.2%} from the closed bar")
        for other, picture in seen.items():
            if same(region(shown, bar), picture) == 1.0:
                fail(f"{page} shows the same bar as {other}")
        seen[page] = region(shown, bar)
        say(f"{page}: {kept:.2%} as drawn, {changed:.2%} changed")
    click(tabs["object"])


def file_walk():
    tabs, page = cfg["tabs"], cfg["file"]
    alpha = saves / "alpha.json"

    def row(index):
        return [page["row"][0], page["row"][1] + index * page["row_step"]]

    click(tabs["file"])
    move(cfg["field"])
    key("a", "l", "p", "h", "a")
    click(page["action"])
    wait_for(alpha.exists, 10, "Save wrote no saves/alpha.json")
    time.sleep(0.5)
    saved = read_save(alpha)["ticks"]
    say(f"alpha saved at tick {saved}")
    if saved == 0:
        fail("the mission never ticked before the save")

    # A quick save joins the list only when a tab is pressed again: its row
    # can be loaded then, and the scene is the quick save's.
    time.sleep(3)
    quick = quick_ticks()
    say(f"quick-saved at tick {quick}")
    if quick <= saved:
        fail(f"the quick save holds tick {quick}, not past {saved}")
    time.sleep(4)
    click(tabs["file"])
    names = sorted(p.stem for p in saves.glob("*.json"))

    def load(name):
        click(page["modes"][1])
        click(row(names.index(name)))
        click(page["action"])
        answer(True)
        time.sleep(2)
        return quick_ticks()

    loaded = load("quick")
    say(f"quick loaded, then quick-saved at tick {loaded}")
    if not quick <= loaded < quick + 100:
        fail(f"after loading the quick save the scene is at tick {loaded}, not near {quick}")
    # The saved game under the typed name: the scene goes back to its tick.
    click(tabs["file"])
    loaded = load("alpha")
    say(f"alpha loaded, then quick-saved at tick {loaded}")
    if not saved <= loaded < quick:
        fail(f"after loading alpha the scene is at tick {loaded}, not from {saved} before {quick}")

    # Delete: No keeps the file, Yes deletes it.
    click(tabs["file"])
    names = sorted(p.stem for p in saves.glob("*.json"))
    click(page["modes"][2])
    click(row(names.index("alpha")))
    click(page["action"])
    answer(False)
    time.sleep(1)
    if not alpha.exists():
        fail("No deleted the saved game")
    click(page["action"])
    answer(True)
    wait_for(lambda: not alpha.exists(), 10, "Yes did not delete the saved game")
    say("deleted")


def sound_walk():
    audio = pathlib.Path(cfg["audio"])
    click(cfg["tabs"]["sound"])
    move(cfg["field"])
    time.sleep(4)
    settings = pathlib.Path(cfg["settings"])

    def chosen():
        return json.loads(settings.read_text())["panels"].get("music")

    # The device's file grows as the sound is played: its size when a box
    # is pressed is where that press falls in the sound.
    marks = [audio.stat().st_size]
    click(cfg["sound"]["none"])
    move(cfg["field"])
    time.sleep(3)
    # The choice is in the settings file as soon as it is made.
    if chosen() != "None":
        fail(f"the settings file holds the music {chosen()}, not None")
    marks.append(audio.stat().st_size)
    click(cfg["sound"]["back"])
    move(cfg["field"])
    time.sleep(4)
    if chosen() != "Cd":
        fail(f"the settings file holds the music {chosen()}, not Cd")
    samples = np.frombuffer(audio.read_bytes(), dtype="<f4").reshape(-1, 2).astype(np.float64)
    second = 44100
    block = second // 10

    def loudest(begin, end):
        part = samples[begin:end]
        rms = [float(np.sqrt(np.mean(part[i:i + block] ** 2)))
               for i in range(0, len(part) - block + 1, block)]
        return max(rms) if rms else 0.0

    off, on = (m // 8 for m in marks)
    say(f"frames at the presses {off}, {on} of {len(samples)}")
    if on - off < 2 * second or len(samples) - on < 2 * second:
        fail("the device's file did not grow with the time played")
    say("rms by half second: " + " ".join(
        f"{float(np.sqrt(np.mean(samples[i:i + second // 2] ** 2))):.4f}"
        for i in range(0, len(samples), second // 2)))
    playing = loudest(max(off - 3 * second, 0), off)
    silent = loudest(off + second, on)
    back = loudest(on, len(samples))
    say(f"music {playing:.5f}, after None {silent:.6f}, back {back:.5f}")
    if playing < 1e-3:
        fail(f"no music before None: {playing}")
    if silent > 1e-4:
        fail(f"the music was still heard a second after None: {silent}")
    if back < 1e-3:
        fail(f"the music did not come back: {back}")


start()
if cfg["walk"] == "pages":
    pages_walk()
    file_walk()
else:
    sound_walk()
finish()
say("walked")
