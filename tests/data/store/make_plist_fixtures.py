#!/usr/bin/env python3
"""Writes the property-list fixtures with Python's standard encoder (plistlib).

Run from this folder; the outputs are committed, so the tests do not need Python.
"""
import plistlib

BINARY = plistlib.FMT_BINARY


def write(name, value):
    with open(name, "wb") as out:
        plistlib.dump(value, out, fmt=BINARY, sort_keys=False)


# Every scalar kind the preferences use, and the corners of each.
write("scalars.bplist", {
    "yes": True,
    "no": False,
    "zero": 0,
    "byte": 255,
    "wide": 65536,
    "large": 2**40,
    "negative": -1,
    "half": 1.5,
    "ascii": "plain text",
    "unicode": "Caf\u00e9 \u2615 \U0001F3A8 \u65e5\u672c",
    "empty": "",
    "bytes": b"\x00\x01\xfe\xff",
    "list": [1, "two", 3.0],
    "nested": {"inner": [True, {"deep": "value"}]},
})

# A stored prompt history, newest first, as another writer would leave it.
history = [
    {"id": 1700000100, "prompt": "a red fox in the snow", "timeStamp": 1700000100.75},
    {"id": 1700000050, "prompt": "Caf\u00e9 \U0001F3A8 at dusk", "timeStamp": 1700000050.25},
]
write("prompt_history.bplist", history)

# The same history with one entry lacking its time stamp: the whole list is unreadable.
write("prompt_history_missing_key.bplist", [
    history[0],
    {"id": 1700000050, "prompt": "no time stamp"},
])

# A whole preferences file: list values are themselves binary property lists, kept as data.
write("preferences.bplist", {
    "SelectedTheme": 1,
    "AppTourCompleted": True,
    "totalAppSessionCount": 3,
    "promptHistoryData": plistlib.dumps(history, fmt=BINARY, sort_keys=False),
    "randomPromptFromAPI": plistlib.dumps(["a castle", "a lighthouse"], fmt=BINARY),
})

# Cut in the middle of its offset table, as a half-written file would be.
full = plistlib.dumps(history, fmt=BINARY, sort_keys=False)
with open("truncated.bplist", "wb") as out:
    out.write(full[: len(full) - 20])
