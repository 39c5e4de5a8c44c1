#!/usr/bin/env python3
"""Python threads calling zuattach.scan at once against one thread, over the same messages.

  scan_threads.py CORPUS [--threads N] [--runs N]

CORPUS as for scan_vs_email.py. The messages are read into memory first; each run scans every
message once, in one thread, then shared among N threads (a thread pool started before the
runs; each thread scans the next message not yet taken in a loop of its own, as a program's
threads would, so that the pool's own cost per task, which holds the GIL, is not what is
measured), without hashes and with them. The scanner releases the GIL, so the threads scan at once: the
target is 5 times one thread's rate with 8 threads, where 8 cores are free, so the load average
is printed beside the figures. Prints the median of the runs.
"""
import argparse
import statistics
import sys
import time
from concurrent.futures import ThreadPoolExecutor

import zuattach
from bench_corpus import load, read_messages

TARGET = 5


def run(messages, pool, threads, hashes):
    """Seconds to scan every message, in this thread (no pool) or in the pool's threads."""
    def scan(queue):
        return sum(len(zuattach.scan(data, hashes=hashes, nested=True).attachments)
                   for data in queue)

    start = time.perf_counter()
    if pool is None:
        found = scan(messages)
    else:
        # One iterator shared by the threads: each takes the next message when it is done with
        # one (the GIL makes next() safe), so that large messages do not leave threads idle.
        queue = iter(messages)
        found = sum(pool.map(scan, [queue] * threads))
    return time.perf_counter() - start, found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("corpus")
    parser.add_argument("--threads", type=int, default=8)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    messages = read_messages(arguments.corpus)
    size = sum(len(data) for data in messages)
    averages, cores = load()
    print("%d messages, %.1f MB; %d cores, load average before %s" % (
        len(messages), size / 1e6, cores, " ".join("%.2f" % value for value in averages)))
    with ThreadPoolExecutor(arguments.threads) as pool:
        for hashes in (False, True):
            medians = {}
            for threads, runner in ((1, None), (arguments.threads, pool)):
                times = []
                for _ in range(arguments.runs):
                    seconds, found = run(messages, runner, threads, hashes)
                    times.append(seconds)
                medians[threads] = statistics.median(times)
                print("hashes=%-5s %2d thread%s: %8.3f s  %8.1f MB/s  (%d attachments)" % (
                    hashes, threads, " " if threads == 1 else "s", medians[threads],
                    size / 1e6 / medians[threads], found))
            speedup = medians[1] / medians[arguments.threads]
            print("hashes=%-5s %d threads are %.2f times one thread (target %d with 8 free "
                  "cores)" % (hashes, arguments.threads, speedup, TARGET))
    print("load average after: %s" % " ".join("%.2f" % value for value in load()[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
