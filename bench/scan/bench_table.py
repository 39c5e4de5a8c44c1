#!/usr/bin/env python3
"""Times whole runs of programs over one corpus and prints a table: the median wall time of
several runs of each (time.perf_counter around the process, start-up included), the throughput
in GB/s of input (10^9 bytes of message files per second), the time as a multiple of the first
program's (the line count, the floor), and the summary line each printed.

  bench_table.py [--runs N] [--ratio 'LABEL/LABEL' ...] TITLE PATH 'LABEL=COMMAND' ...

COMMAND is split as a shell would split it, and PATH is appended as its last argument. Every
program reads the files once untimed first, so that all of them find the corpus in the page
cache. A program whose first run takes over 10 s runs 3 times instead of N. The summary line is
the last line a program writes to standard error, or to standard output when it writes nothing
there; summaries of the form "messages M attachments A decoded D input I" are compared, and
each field on which a program differs from the first one that printed it is named. Each
--ratio prints the median time of its first row divided by that of its second.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time

SLOW_RUN_SECONDS = 10.0
SLOW_RUNS = 3


def corpus_bytes(path):
    if not os.path.isdir(path):
        return 1, os.path.getsize(path)
    files = size = 0
    for folder, _, names in os.walk(path):
        for name in names:
            files += 1
            size += os.path.getsize(os.path.join(folder, name))
    return files, size


def run_once(command):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("%s: exit status %d\n%s" % (shlex.join(command), done.returncode,
                                              done.stderr.decode(errors="replace")))
    lines = (done.stderr or done.stdout).decode(errors="replace").strip().splitlines()
    return elapsed, lines[-1] if lines else ""


def measure(command, runs):
    first, summary = run_once(command)
    times = [first]
    wanted = SLOW_RUNS if first > SLOW_RUN_SECONDS else runs
    while len(times) < wanted:
        times.append(run_once(command)[0])
    return statistics.median(times), len(times), summary


def summary_fields(summary):
    words = summary.split()
    if len(words) != 8 or words[0::2] != ["messages", "attachments", "decoded", "input"]:
        return None
    return dict(zip(words[0::2], words[1::2]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--ratio", action="append", default=[], metavar="LABEL/LABEL")
    parser.add_argument("title")
    parser.add_argument("path")
    parser.add_argument("rows", nargs="+", metavar="LABEL=COMMAND")
    args = parser.parse_args()
    rows = []
    for row in args.rows:
        label, _, command = row.partition("=")
        rows.append((label, shlex.split(command) + [args.path]))
    files, size = corpus_bytes(args.path)
    print("\n%s: %s, %d files, %.1f MB" % (args.title, args.path, files, size / 1e6))
    run_once(rows[0][1])
    print("%-26s %9s %5s %8s %12s  %s" % ("program", "median s", "runs", "GB/s", "x floor",
                                          "summary"))
    floor = None
    reference = None
    notes = []
    medians = {}
    for label, command in rows:
        seconds, count, summary = measure(command, args.runs)
        medians[label] = seconds
        floor = floor or seconds
        print("%-26s %9.3f %5d %8.3f %12.1f  %s" % (label, seconds, count, size / seconds / 1e9,
                                                    seconds / floor, summary))
        fields = summary_fields(summary)
        if fields and reference is None:
            reference = (label, fields)
        elif fields:
            differing = [name for name in fields if fields[name] != reference[1][name]]
            if differing:
                notes.append("%s differs from %s in: %s" % (label, reference[0],
                                                            ", ".join(differing)))
    for note in notes:
        print("  note: " + note)
    for ratio in args.ratio:
        first, _, second = ratio.partition("/")
        if first in medians and second in medians:
            print("  %s / %s: %.2fx" % (first, second, medians[first] / medians[second]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
