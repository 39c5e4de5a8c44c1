"""A Dask cluster on 127.0.0.1 for the cluster test and the benchmark: a scheduler and worker
processes started with Debian's `dask` command (its /usr/bin/python3), without nannies, so
that a worker killed stays dead; ports are the free ones the system gives (port 0), the
scheduler's read from its scheduler file. The workers take PYTHONPATH from this process."""

import json
import subprocess
import time

DASK = "/usr/bin/dask"


class Cluster:
    """A scheduler and workers, each a process of its own; stop() ends every one of them."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.workers = []
        self.log = None

    def start(self, count, threads):
        """Starts the scheduler and `count` workers of `threads` threads each; the scheduler's
        address is then in `address`."""
        scheduler_file = self.work / "scheduler.json"
        self.log = log = open(self.work / "cluster.log", "ab")
        self.processes.append(subprocess.Popen(
            [DASK, "scheduler", "--host", "127.0.0.1", "--port", "0", "--no-dashboard",
             "--scheduler-file", str(scheduler_file)],
            cwd=self.work, stdout=log, stderr=log))
        self.address = self.wait_for_address(scheduler_file)
        for number in range(count):
            worker = subprocess.Popen(
                [DASK, "worker", self.address, "--no-nanny", "--nthreads", str(threads), "--host",
                 "127.0.0.1", "--no-dashboard", "--memory-limit", "0", "--death-timeout", "60",
                 "--local-directory", str(self.work / ("worker-%d" % number))],
                cwd=self.work, stdout=log, stderr=log)
            self.processes.append(worker)
            self.workers.append(worker)

    def wait_for_address(self, scheduler_file):
        """The scheduler's address once its file is written whole."""
        deadline = time.monotonic() + 60
        while True:
            try:
                return json.loads(scheduler_file.read_text())["address"]
            except (OSError, ValueError, KeyError):
                if time.monotonic() > deadline or self.processes[0].poll() is not None:
                    raise RuntimeError("the scheduler did not start: see %s" % self.log.name)
                time.sleep(0.1)

    def stop(self):
        """Ends every process started, those that still run."""
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in self.processes:
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self.log is not None:
            self.log.close()
