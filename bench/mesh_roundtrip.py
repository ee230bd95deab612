#!/usr/bin/env python3
"""Times `dravix mesh` on a generated mesh of about 100 MB of text.

Usage: bench/mesh_roundtrip.py path/to/dravix [--lean path/to/lean_mesh] [--megabytes N] [--pairs N] [--keep DIR]

A sphere mesh (a latitude-longitude grid: vertices, two triangles per grid
cell, a few materials and points) is written in the binary encoding with
exact floats, then put in canonical form by dravix itself: to text (six
decimals), to binary (the cached lists rebuilt from those values), and to
text again. That text is the benchmark's source.

Each direction is timed in pairs, back to back: dravix, then `cp` of the
same text. The copy alone moves by several times between runs on a shared
machine, so each pair gives its own ratio and the median of the ratios is
the figure (with the lowest and highest, and the load average). With
--lean, each pair also runs the lean reference converter
(bench/lean/LeanMeshConverter.cpp, built as `lean_mesh`) on the same
source, and dravix is also given as a multiple of it. Each conversion's
peak memory (the child's maximum resident set) is given as a multiple of
the binary file's size. The script then checks that text -> binary -> text
is exact, that the lean reference wrote the same bytes, and that both files
are those recorded below for the mesh sizes benchmarked so far.

Goals: each direction within 3x the copy of the text; peak memory within
1.5x the binary size.
"""

import argparse
import filecmp
import hashlib
import math
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time


def pack_string(text):
    units = text.encode("utf-16-le")
    return struct.pack("<i", len(units) // 2) + units


def write_binary_mesh(path, rings):
    """A sphere of `rings` latitude rings with 2 * rings longitude steps."""
    radius = 100.0
    segments = 2 * rings
    # Written a ring at a time: this process stays small, since a child's
    # peak memory is only seen when it exceeds the parent's (see run).
    f = open(path, "wb")
    out = bytearray(b"BIN\n")
    out += struct.pack("<?f", True, radius)
    out += struct.pack("<3f", radius, radius, radius)
    out += struct.pack("<3f", -radius, -radius, -radius)
    materials = [("Hull.dds", "TeamLogo.dds"), ("Panels.dds", ""), ("Engine.dds", "")]
    out += struct.pack("<i", len(materials))
    for diffuse, team in materials:
        for name in (diffuse, "Glow.dds", "Bump.dds", "", team):
            out += pack_string(name)
        for colour in ((0.8, 0.8, 0.8, 1.0), (0.2, 0.2, 0.2, 1.0), (1.0, 1.0, 1.0, 1.0), (0.0, 0.0, 0.0, 0.0)):
            out += struct.pack("<4f", *colour)
        out += struct.pack("<f", 0.5)
    points = ["Hangar", "Weapon:0", "Weapon:1", "Weapon:2", "Exhaust:0"]
    out += struct.pack("<i", len(points))
    for i, name in enumerate(points):
        out += pack_string(name)
        out += struct.pack("<3f", float(i), -radius, 0.0)
        out += struct.pack("<9f", 1, 0, 0, 0, 1, 0, 0, 0, 1)
    vertex_count = (rings + 1) * (segments + 1)
    out += struct.pack("<i", vertex_count)
    vertex = struct.Struct("<3f3f3f4f4f")
    for ring in range(rings + 1):
        f.write(out)
        out.clear()
        theta = math.pi * ring / rings
        for step in range(segments + 1):
            phi = 2.0 * math.pi * step / segments
            nx = math.sin(theta) * math.cos(phi)
            ny = math.cos(theta)
            nz = math.sin(theta) * math.sin(phi)
            u = step / segments
            v = ring / rings
            out += vertex.pack(radius * nx, radius * ny, radius * nz, nx, ny, nz, -math.sin(phi), 0.0,
                               math.cos(phi), 0.0, 0.0, 0.0, 0.0, u, v, u * 4.0, v * 4.0)
    triangle = struct.Struct("<4i")
    out += struct.pack("<i", 2 * rings * segments)
    for ring in range(rings):
        f.write(out)
        out.clear()
        for step in range(segments):
            a = ring * (segments + 1) + step
            b = a + segments + 1
            material = ring * len(materials) // rings
            out += triangle.pack(a, b, a + 1, material)
            out += triangle.pack(a + 1, b, b + 1, material)
    out += struct.pack("<6i", 0, 0, 0, 0, 0, 0)
    f.write(out)
    f.close()
    return vertex_count


# The SHA-256 of the generated seed and of the canonical text and binary,
# by the number of rings (--megabytes 10, 50 and 100): what dravix made of
# them when they were recorded. A different seed (another Python or C
# library) is reported and not compared.
RECORDED = {
    112: {"seed": "4484ff9c31e00b6fa348e0ee9ec857aae443683e9c99ed3c671fc7e53a1516ee",
          "text": "9c556e6c0be18b2b66102f8ad7d4dd6e4455f7c6ec0f9a580e612741599e562c",
          "binary": "4d24bdbc4ae93e08179d8e3e62b5de87af74654534b805465a8ff7f898ab7e42"},
    251: {"seed": "dc77da91e1d6166cbcf2a0c08ad16801e47d14e27846868fb626e88028fe9b42",
          "text": "9545642860438ab07b58eebb6eea1a97c6f2b76c01b4b64bf831091ba54287b8",
          "binary": "45129ea3544cdf172e6443378f70b490028dd7d900c3f695831c3ef49f0aa796"},
    355: {"seed": "b6f14b511b031cdf33eeda1be58e8dc464ec6436314e2dee1444598fc2acf2ab",
          "text": "702bfa62761cc449dd4c036be6d6d3f1c93402f7091d9f76409534aa0b802a9d",
          "binary": "12eca64dd0d9af6d8ff3c761546c52f95863dde19d9387e28d2e727847af1919"},
}


def run(arguments):
    """Runs a command; returns (seconds, peak resident bytes of the child).

    The kernel counts the forked child's memory before it runs the command,
    so a peak below this process's own size reads as this process's size."""
    start = time.perf_counter()
    process = subprocess.Popen(arguments)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"failed ({process.returncode}): {' '.join(arguments)}")
    return seconds, usage.ru_maxrss * 1024


def paired(count, conversion, copy, lean=None):
    """Runs the conversion, the lean one if given, and the copy back to
    back `count` times; returns the conversion's times, the copy's times,
    their ratios, the peak, and the lean times (empty without one)."""
    converted, copied, peaks, leaned = [], [], [], []
    for _ in range(count):
        seconds, peak = run(conversion)
        converted.append(seconds)
        peaks.append(peak)
        if lean:
            leaned.append(run(lean)[0])
        copied.append(run(copy)[0])
    ratios = [a / b for a, b in zip(converted, copied)]
    return converted, copied, ratios, max(peaks), leaned


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def spread(ratios):
    return f"median {statistics.median(ratios):5.2f} x (lowest {min(ratios):5.2f}, highest {max(ratios):5.2f})"


def report(name, converted, copied, ratios, peak, leaned, binary_size):
    print(f"{name}  median {statistics.median(converted):6.3f} s, copy {statistics.median(copied):6.3f} s;"
          f"  dravix / cp {spread(ratios)}"
          f"   peak {peak / 1e6:6.1f} MB = {peak / binary_size:.2f} x binary size")
    if leaned:
        print(f"{' ' * len(name)}  lean   {statistics.median(leaned):6.3f} s;"
              f"  lean / cp {spread([a / b for a, b in zip(leaned, copied)])};"
              f"  dravix / lean {spread([a / b for a, b in zip(converted, leaned)])}")


def check_recorded(rings, seed, text, binary):
    """True unless a recorded output differs."""
    recorded = RECORDED.get(rings)
    found = {"seed": sha256(seed), "text": sha256(text), "binary": sha256(binary)}
    if not recorded:
        print(f"outputs: nothing recorded for {rings} rings; to record them:")
        print(f"    {rings}: {found},")
        return True
    if recorded["seed"] != found["seed"]:
        print("outputs: the generated seed differs from the recorded one (another Python or C library?); not compared")
        return True
    same = recorded == found
    print("outputs:", "as recorded" if same else f"DIFFER from those recorded ({found})")
    return same


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dravix")
    parser.add_argument("--lean", help="the lean reference converter, timed in the same pairs")
    parser.add_argument("--megabytes", type=float, default=100.0, help="size of the text mesh, roughly")
    parser.add_argument("--pairs", type=int, default=21, help="timed pairs per direction (at least 15 for the figures)")
    parser.add_argument("--keep", help="folder to keep the files in")
    options = parser.parse_args()
    dravix = os.path.abspath(options.dravix)
    lean = os.path.abspath(options.lean) if options.lean else None

    folder = options.keep or tempfile.mkdtemp(prefix="mesh-bench-")
    os.makedirs(folder, exist_ok=True)
    seed = os.path.join(folder, "seed.mesh")
    rounded = os.path.join(folder, "rounded.mesh")
    text = os.path.join(folder, "mesh.txt")
    binary = os.path.join(folder, "mesh.bin")
    back = os.path.join(folder, "back.txt")
    copy = os.path.join(folder, "copy")
    lean_binary = os.path.join(folder, "lean.bin")
    lean_text = os.path.join(folder, "lean.txt")
    try:
        # About 790 bytes of text per grid cell.
        rings = max(4, int(math.sqrt(options.megabytes * 1e6 / 790)))
        vertices = write_binary_mesh(seed, rings)
        # Canonical form: the cached lists rebuilt from the six-decimal values.
        run([dravix, "mesh", seed, text, "txt"])
        run([dravix, "mesh", text, rounded])
        run([dravix, "mesh", rounded, text, "txt"])

        load = os.getloadavg()[0]
        to_binary = paired(options.pairs, [dravix, "mesh", text, binary], ["cp", text, copy],
                           lean and [lean, "mesh", text, lean_binary])
        to_text = paired(options.pairs, [dravix, "mesh", binary, back, "txt"], ["cp", text, copy],
                         lean and [lean, "mesh", binary, lean_text, "txt"])
        load_after = os.getloadavg()[0]
        exact = filecmp.cmp(text, back, shallow=False) and filecmp.cmp(binary, rounded, shallow=False)
        lean_same = not lean or (filecmp.cmp(lean_binary, binary, shallow=False) and
                                 filecmp.cmp(lean_text, back, shallow=False))

        text_size = os.path.getsize(text)
        binary_size = os.path.getsize(binary)
        print(f"mesh: {vertices} vertices, {4 * rings * rings} triangles; "
              f"text {text_size / 1e6:.1f} MB, binary {binary_size / 1e6:.1f} MB")
        print(f"{options.pairs} pairs per direction, each dravix{', lean' if lean else ''} then cp of the text;"
              f" load average {load:.1f} before, {load_after:.1f} after")
        report("text -> bin", *to_binary, binary_size)
        report("bin -> text", *to_text, binary_size)
        _, floor = run(["true"])
        print(f"(a peak below {floor / 1e6:.1f} MB, this script's own size, would read as that)")
        print("round trip text -> bin -> text:", "exact" if exact else "DIFFERS")
        if lean:
            print("lean reference's outputs:", "the same" if lean_same else "DIFFER")
        recorded = check_recorded(rings, seed, text, binary)
        return 0 if exact and lean_same and recorded else 1
    finally:
        if not options.keep:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
