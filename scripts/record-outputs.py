#!/usr/bin/env python3
"""Records what dravix makes of every example and fixture.

Usage: scripts/record-outputs.py path/to/dravix

Each source (examples/ and the fixtures of tests/data/media, particles and
entity) is converted to both encodings, as tests/convert/OutputRecordTest
does: copied alone into a scratch folder under its own name and converted
there, so the reports name it the same way wherever it is run. One line
per conversion goes to tests/data/outputs.record:

    type source format exit destination-hash stderr-hash stdout-hash

format is "txt" or "bin" (no format argument); a hash is the FNV-1a 64
of the bytes, "-" for a destination that was not written. Run it when a
conversion is meant to change, and say in the commit what changed.
"""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECORD = os.path.join(ROOT, "tests", "data", "outputs.record")
FOLDERS = ["examples", "tests/data/media", "tests/data/particles", "tests/data/entity"]
TYPES = {".mesh": "mesh", ".brushes": "brushes", ".particle": "particle", ".entity": "entity"}


def fnv1a(data):
    value = 0xCBF29CE484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return f"{value:016x}"


def type_of(folder, name):
    extension = os.path.splitext(name)[1]
    if extension == ".bin" and folder.endswith("entity"):
        return "entity"
    return TYPES.get(extension)


def sources():
    for folder in FOLDERS:
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            kind = type_of(folder, name)
            if kind and os.path.isfile(os.path.join(ROOT, folder, name)):
                yield kind, f"{folder}/{name}"


def convert(dravix, kind, source, text):
    with tempfile.TemporaryDirectory(prefix="record-") as folder:
        name = os.path.basename(source)
        shutil.copyfile(os.path.join(ROOT, source), os.path.join(folder, name))
        arguments = [dravix, kind, name, "out"] + (["txt"] if text else [])
        done = subprocess.run(arguments, cwd=folder, capture_output=True)
        out = os.path.join(folder, "out")
        written = fnv1a(open(out, "rb").read()) if os.path.exists(out) else "-"
        return done.returncode, written, fnv1a(done.stderr), fnv1a(done.stdout)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    dravix = os.path.abspath(sys.argv[1])
    lines = []
    for kind, source in sources():
        for text in (True, False):
            status, written, err, out = convert(dravix, kind, source, text)
            lines.append(f"{kind} {source} {'txt' if text else 'bin'} {status} {written} {err} {out}\n")
    with open(RECORD, "w", newline="\n") as record:
        record.writelines(lines)
    print(f"{len(lines)} conversions recorded in {os.path.relpath(RECORD, ROOT)}")


if __name__ == "__main__":
    main()
