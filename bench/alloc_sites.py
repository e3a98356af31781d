#!/usr/bin/env python3
"""Groups the backtraces a benchmark prints under VOSKARA_ALLOC_TRACE=N by the innermost frame of
the game's own code, so the places that allocate inside measured frames read as a short list.

  VOSKARA_ALLOC_TRACE=200 build/bench/bench_scene 2> trace.txt
  bench/alloc_sites.py build/bench/bench_scene trace.txt
"""
import collections
import re
import subprocess
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, trace = sys.argv[1], sys.argv[2]
    blocks = []
    for line in open(trace, errors="replace"):
        if line.startswith("-- allocation"):
            blocks.append([])
        elif blocks and "(+0x" in line and binary.split("/")[-1] in line:
            blocks[-1].append(re.search(r"\(\+(0x[0-9a-f]+)\)", line).group(1))
    # One addr2line for every address at once; a process per backtrace takes minutes.
    unique = sorted({o for offsets in blocks for o in offsets})
    out = subprocess.run(["addr2line", "-f", "-C", "-e", binary] + unique,
                         capture_output=True, text=True).stdout.split("\n")
    name_of = dict(zip(unique, out[0::2]))
    sites = collections.Counter()
    for offsets in blocks:
        names = [name_of.get(o, "?") for o in offsets]
        ours = [n for n in names if n.startswith("vk::") and "Trace" not in n]
        # The innermost two of the game's own frames say where, and from what.
        sites[" <- ".join(n[:90] for n in ours[:2]) or (names[1] if len(names) > 1 else "?")] += 1
    for site, count in sites.most_common():
        print(f"{count:6d}  {site}")


if __name__ == "__main__":
    main()
