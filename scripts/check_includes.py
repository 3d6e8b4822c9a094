"""Fails when an include points up the layers, closes a cycle inside the engine, or brings the desktop into the core."""

import graphlib
import re
import sys
from pathlib import Path

SOURCES = Path(__file__).resolve().parent.parent / "src"

# What each layer may include, besides itself.
BELOW = {
    "base": set(),
    "net": {"base"},
    "css": {"base"},
    "html": {"base"},
    "image": {"base"},
    "mime": {"base", "html"},
    "platform": {"base"},
    "platform/linux": {"base", "platform"},
    "engine": {"base", "net", "css", "html", "image", "mime", "platform"},
    "commands": {"base", "net", "css", "html", "image", "mime", "platform", "engine"},
    "app": {"base", "net", "platform", "engine", "commands"},
}

DESKTOP_HEADER = re.compile(r"(sys|netinet|arpa|gtk|gdk|gio|glib|webkit2?|libsecret)/|(unistd|fcntl|poll|netdb|glib.*)\.h")
MAY_USE_DESKTOP = ("platform/linux/", "net/socket.cpp")


def layer_of(path):
    return "platform/linux" if path.startswith("platform/linux/") else path.split("/")[0]


def engine_unit_of(path):
    """An area is its folder; each file at the engine's top stands alone."""
    return path.split("/")[1]


def faults():
    engine_uses = {}
    for file in sorted(SOURCES.rglob("*.[ch]pp")):
        path = file.relative_to(SOURCES).as_posix()
        for bracket, included in re.findall(r'^#include ([<"])(.+?)[>"]', file.read_text(), re.MULTILINE):
            if bracket == "<":
                if DESKTOP_HEADER.match(included) and not path.startswith(MAY_USE_DESKTOP):
                    yield f"{path} includes <{included}>, which belongs to one desktop"
            elif layer_of(included) not in {layer_of(path), *BELOW[layer_of(path)]}:
                yield f"{path} includes {included}, which is not below it"
            elif layer_of(included) == layer_of(path) == "engine" and engine_unit_of(included) != engine_unit_of(path):
                engine_uses.setdefault(engine_unit_of(path), set()).add(engine_unit_of(included))
    try:
        graphlib.TopologicalSorter(engine_uses).prepare()
    except graphlib.CycleError as error:
        yield "a cycle in the engine: " + " <- ".join(error.args[1])


sys.exit("\n".join(faults()) or 0)
