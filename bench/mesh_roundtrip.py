#!/usr/bin/env python3
"""Times `dravix mesh` on a generated mesh of about 100 MB of text.

Usage: bench/mesh_roundtrip.py path/to/dravix [--megabytes N] [--keep DIR]

A sphere mesh (a latitude-longitude grid: vertices, two triangles per grid
cell, a few materials and points) is written in the binary encoding, then
turned into the canonical text by dravix itself. The benchmark then times,
through the real binary, text -> binary and binary -> text, next to the time
of copying the same text file and the binary file, and prints each ratio
and the peak memory of each conversion (the child's maximum resident set)
as a multiple of the binary file's size. It also checks that the round trip
reproduces the text byte for byte.

Goals: each direction within 10x the copy of its source; peak memory within
3x the binary size.
"""

import argparse
import filecmp
import math
import os
import shutil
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


def best_of(count, arguments):
    runs = [run(arguments) for _ in range(count)]
    return min(seconds for seconds, _ in runs), max(peak for _, peak in runs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dravix")
    parser.add_argument("--megabytes", type=float, default=100.0, help="size of the text mesh, roughly")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--keep", help="folder to keep the files in")
    options = parser.parse_args()
    dravix = os.path.abspath(options.dravix)

    folder = options.keep or tempfile.mkdtemp(prefix="mesh-bench-")
    os.makedirs(folder, exist_ok=True)
    seed = os.path.join(folder, "seed.mesh")
    text = os.path.join(folder, "mesh.txt")
    binary = os.path.join(folder, "mesh.bin")
    back = os.path.join(folder, "back.txt")
    copy = os.path.join(folder, "copy")
    try:
        # About 790 bytes of text per grid cell.
        rings = max(4, int(math.sqrt(options.megabytes * 1e6 / 790)))
        vertices = write_binary_mesh(seed, rings)
        run([dravix, "mesh", seed, text, "txt"])

        to_binary, to_binary_peak = best_of(options.repeat, [dravix, "mesh", text, binary])
        to_text, to_text_peak = best_of(options.repeat, [dravix, "mesh", binary, back, "txt"])
        copy_text, _ = best_of(options.repeat, ["cp", text, copy])
        copy_binary, _ = best_of(options.repeat, ["cp", binary, copy])
        exact = filecmp.cmp(text, back, shallow=False)

        text_size = os.path.getsize(text)
        binary_size = os.path.getsize(binary)
        print(f"mesh: {vertices} vertices, {4 * rings * rings} triangles; "
              f"text {text_size / 1e6:.1f} MB, binary {binary_size / 1e6:.1f} MB")
        print(f"copy text   {copy_text:8.3f} s    copy binary {copy_binary:8.3f} s")
        print(f"text -> bin {to_binary:8.3f} s  = {to_binary / copy_text:6.1f} x copy of the text"
              f"   peak {to_binary_peak / 1e6:7.1f} MB = {to_binary_peak / binary_size:.2f} x binary size")
        print(f"bin -> text {to_text:8.3f} s  = {to_text / copy_binary:6.1f} x copy of the binary"
              f" ({to_text / copy_text:.1f} x copy of the text)"
              f"   peak {to_text_peak / 1e6:7.1f} MB = {to_text_peak / binary_size:.2f} x binary size")
        _, floor = run(["true"])
        print(f"(a peak below {floor / 1e6:.1f} MB, this script's own size, would read as that)")
        print("round trip text -> bin -> text:", "exact" if exact else "DIFFERS")
        return 0 if exact else 1
    finally:
        if not options.keep:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
