"""Adds up the test binaries' results (GoogleTest XML files in the folder
given) into one closing line: "tests: N passed, N failed, N skipped"."""

import pathlib
import sys
import xml.etree.ElementTree as ElementTree

passed = failed = skipped = 0
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.xml")):
    for case in ElementTree.parse(path).iter("testcase"):
        if case.find("failure") is not None:
            failed += 1
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            skipped += 1
        elif case.get("status", "run") == "run":
            passed += 1
print(f"tests: {passed} passed, {failed} failed, {skipped} skipped")
