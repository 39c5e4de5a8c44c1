#!/usr/bin/env python3
"""zuattach.dask on a cluster of this machine against the tool, over the generated Maildir.

  dask_scan.py MAILDIR TOOL [--workers 1,4] [--runs N] [--work DIR]

For each count of workers a cluster is started (a scheduler and that many `dask worker`
processes of one thread each on 127.0.0.1, as the cluster test starts them), not timed; then
each run times zuattach.dask.scan(MAILDIR, hashes=True) with its results gathered on the
client, and the Dask overhead alone: a bag of as many tasks handing back as many empty dicts,
gathered the same way. The tool is timed as `zuattach scan --json --hash -q -j 1` and `-j 4`
of the same folder, its output read by this process. Each figure is the median of the runs,
after one run not counted (it reads the files into the page cache and imports the package on
the workers). The targets: 4 workers at least 2.5 times one worker, and 4 workers within twice
the tool at -j 4 plus the overhead measured. The machine's load is printed before and after.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import dask.bag
import distributed

import zuattach.dask

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "python"))
from local_cluster import Cluster  # noqa: E402  (the cluster test's)


def median_seconds(job, runs):
    """The median of `runs` timings of job(), after one that is not counted; and its result."""
    result = job()
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = job()
        times.append(time.perf_counter() - start)
    return statistics.median(times), result


def empty_results(partitions, per_partition):
    """A bag of `partitions` tasks, each handing back `per_partition` empty dicts."""
    return dask.bag.from_sequence(range(partitions), npartitions=partitions).map_partitions(
        lambda numbers: [{} for _ in range(per_partition)])


def load():
    return " ".join("%.2f" % value for value in os.getloadavg())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("maildir")
    parser.add_argument("tool")
    parser.add_argument("--workers", default="1,4")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work", default=None)
    arguments = parser.parse_args()
    print("%d cores; load average before: %s" % (os.cpu_count(), load()))

    tool = {}
    for jobs in (1, 4):
        command = [arguments.tool, "scan", "--json", "--hash", "-q", "-j", str(jobs),
                   arguments.maildir]
        seconds, output = median_seconds(
            lambda: subprocess.run(command, capture_output=True, check=True).stdout,
            arguments.runs)
        tool[jobs] = seconds
        messages = output.count(b"\n")
        print("zuattach scan --hash -j %d: %7.3f s  (%d messages)" % (jobs, seconds, messages))

    dask_seconds = {}
    overhead = {}
    for workers in [int(count) for count in arguments.workers.split(",")]:
        with tempfile.TemporaryDirectory(dir=arguments.work) as work:
            cluster = Cluster(Path(work))
            try:
                cluster.start(workers, threads=1)
                with distributed.Client(cluster.address, timeout=60) as client:
                    client.wait_for_workers(workers, timeout=60)
                    bag = zuattach.dask.scan(arguments.maildir, hashes=True)
                    seconds, lines = median_seconds(lambda: bag.compute(), arguments.runs)
                    assert len(lines) == messages and not any("error" in line for line in lines)
                    empty = empty_results(bag.npartitions, messages // bag.npartitions)
                    idle, _ = median_seconds(lambda: empty.compute(), arguments.runs)
            finally:
                cluster.stop()
        dask_seconds[workers] = seconds
        overhead[workers] = idle
        print("zuattach.dask.scan, %d worker%s: %7.3f s  (%d tasks; %d empty results alone "
              "%.3f s)" % (workers, " " if workers == 1 else "s", seconds, bag.npartitions,
                           messages, idle))
    if 1 in dask_seconds and 4 in dask_seconds:
        print("4 workers are %.2f times one worker (target 2.5)" % (
            dask_seconds[1] / dask_seconds[4]))
        bound = 2 * tool[4] + overhead[4]
        print("4 workers: %.3f s against 2 x %.3f s (the tool at -j 4) + %.3f s (overhead) = "
              "%.3f s: %s" % (dask_seconds[4], tool[4], overhead[4], bound,
                              "within" if dask_seconds[4] <= bound else "over"))
    print("load average after: %s" % load())


if __name__ == "__main__":
    main()
