#!/usr/bin/env python3
"""The slowest objects of a Ninja build, from its .ninja_log.

    tools/tu-times.py BUILD_DIR [--top N] [--limit SECONDS]

Lists the N slowest objects (default 10) of the last build of each, with
their wall-clock seconds; with --limit, ends with status 1 when any took
longer. Build from clean, without ccache (CCACHE_DISABLE=1), for times that
mean anything; on a shared machine they grow with its load.
"""
import argparse
import os
import shutil
import subprocess
import sys


def object_times(build_dir):
    path = os.path.join(build_dir, ".ninja_log")
    times = {}
    with open(path, encoding="utf-8") as log:
        header = log.readline()
        if not header.startswith("# ninja log v"):
            raise ValueError(f"{path}: not a Ninja log")
        for line in log:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4 or not fields[3].endswith(".o"):
                continue
            # a later line for the same object is its latest build
            times[fields[3]] = (int(fields[1]) - int(fields[0])) / 1000.0
    # objects the build no longer makes stay in the log
    if shutil.which("ninja"):
        listed = subprocess.run(["ninja", "-C", build_dir, "-t", "targets", "all"], capture_output=True, text=True)
        if listed.returncode == 0:
            current = {line.split(":")[0] for line in listed.stdout.splitlines()}
            times = {target: seconds for target, seconds in times.items() if target in current}
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--top", type=int, default=10)
    parser.add_argument("--limit", type=float)
    args = parser.parse_args()
    try:
        times = object_times(args.build_dir)
    except (OSError, ValueError) as err:
        print(f"tu-times: {err}", file=sys.stderr)
        return 2
    if not times:
        print(f"tu-times: {args.build_dir}: no objects in the log", file=sys.stderr)
        return 2
    ranked = sorted(times.items(), key=lambda item: item[1], reverse=True)
    for target, seconds in ranked[: args.top]:
        print(f"{seconds:8.1f} s  {target}")
    print(f"{len(times)} objects, {sum(times.values()):.0f} s in all")
    if args.limit is not None:
        over = [target for target, seconds in ranked if seconds > args.limit]
        if over:
            print(f"tu-times: {len(over)} over {args.limit:g} s", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
