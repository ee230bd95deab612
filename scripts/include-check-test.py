#!/usr/bin/env python3
"""Checks the include check on a small tree of its own: every header or
source that does not compile on its own must fail it, wherever its
compile comes from (its own, or that of a file that begins with it), and
the files that do compile must not.

Usage: include-check-test.py <scratch folder>
"""
import json
import os
import re
import subprocess
import sys

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "include-check.py")

# name -> (contents, whether it compiles on its own). Each file that does
# not uses a type of its own that only some other file declares.
FILES = {
    "src/Base.h": ("#pragma once\nstruct Base {};\n", True),
    # Included by nothing: compiled on its own.
    "src/Lone.h": ("#pragma once\n// Lacks Base.h.\ninline Base MakeLone() { return {}; }\n", False),
    # Begun with by a header that nothing includes: that header's compile.
    "src/Inner.h": ("#pragma once\ninline Base MakeInner() { return {}; }\n", False),
    "src/Outer.h": ('#pragma once\n\n#include "Inner.h"\n#include "Base.h"\n', True),
    # Included second, after what it lacks: a compile of its own.
    "src/Shadowed.h": ("#pragma once\ninline Base MakeShadowed() { return {}; }\n", False),
    "src/Masking.h": ('#pragma once\n#include "Base.h"\n#include "Shadowed.h"\n', True),
    # Included first, but after code that declares what it lacks.
    "src/Late.h": ("#pragma once\ninline Widget MakeLate() { return {}; }\n", False),
    "src/Prefixed.h": ('#pragma once\nstruct Widget {};\n#include "Late.h"\n', True),
    # Two deep in a source's leading headers: the source's compile.
    "src/Deep.h": ("#pragma once\ninline Base MakeDeep() { return {}; }\n", False),
    "src/Mid.h": ('#pragma once\n#include "Deep.h"\n', True),
    "src/Mid.cpp": ('#include "Mid.h"\n#include "Base.h"\n', True),
    # A source that builds only after what a unit-mate would bring.
    "src/Loose.cpp": ("Base loose;\n", False),
    "src/Fine.cpp": ('#include "Masking.h"\nBase fine;\n', True),
}
ERROR = re.compile(r"^(\S+?):\d+:\d+: error:", re.MULTILINE)


def main():
    scratch = os.path.abspath(sys.argv[1])
    for name, (text, _) in FILES.items():
        os.makedirs(os.path.dirname(os.path.join(scratch, name)), exist_ok=True)
        with open(os.path.join(scratch, name), "w") as out:
            out.write(text)
    sources = [name for name in FILES if name.endswith(".cpp")]
    with open(os.path.join(scratch, "compile_commands.json"), "w") as out:
        json.dump([{"directory": scratch, "file": name,
                    "command": f"clang++ -std=c++20 -I{scratch}/src -c {name}"} for name in sources], out)
    os.makedirs(os.path.join(scratch, "pch"), exist_ok=True)
    listing = subprocess.run([sys.executable, SCRIPT, os.path.join(scratch, "compile_commands.json"), scratch,
                              os.path.join(scratch, "pch")], capture_output=True, text=True, check=True).stdout
    commands = os.path.join(scratch, "commands.txt")
    with open(commands, "w") as out:
        out.write(listing)
    run = subprocess.run([sys.executable, SCRIPT, "--run", "2", commands], capture_output=True, text=True)

    failed = {os.path.relpath(path, scratch) for path in ERROR.findall(run.stderr)}
    expected = {name for name, (_, alone) in FILES.items() if not alone}
    if run.returncode == 0 or failed != expected:
        sys.exit(f"The include check failed {sorted(failed)} (exit {run.returncode}), "
                 f"where it should fail {sorted(expected)}:\n{run.stderr}")
    print(f"The include check fails each of the {len(expected)} files of its test that do not compile on their own")


if __name__ == "__main__":
    main()
