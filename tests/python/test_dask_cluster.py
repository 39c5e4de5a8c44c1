"""zuattach.dask on a real distributed cluster: a scheduler and three worker processes on
127.0.0.1, started with Debian's `dask` command for Debian's Python with the built package on
their PYTHONPATH, scan a generated Maildir of a few thousand messages; the result equals
`zuattach scan --json` of the folder, in its order; and again with one worker process killed
(SIGKILL, no nanny to restart it) while the tasks run. The cluster is stopped in every case."""

import json
import os
import signal
import subprocess
import sys

import pytest

from conftest import compose_messages, missing
from local_cluster import DASK, Cluster

# Dask's client on Debian 12's Tornado warns that it makes its event loop the old way.
pytestmark = pytest.mark.filterwarnings(
    "ignore:make_current is deprecated:DeprecationWarning",
    "ignore:clear_current is deprecated:DeprecationWarning")

MESSAGES = 3000
FILES_PER_TASK = 10  # many tasks, so that the kill falls among them


@pytest.fixture(scope="module")
def maildir(tmp_path_factory):
    """A Maildir of MESSAGES messages, some in a Maildir++ folder, each a composed message
    with an id and subject of its own."""
    root = tmp_path_factory.mktemp("archive") / "Maildir"
    shapes = [message for _, message, _ in compose_messages()]
    for folder in ("cur", "new", "tmp", ".Sent/cur", ".Sent/new"):
        (root / folder).mkdir(parents=True)
    for number in range(MESSAGES):
        shape = shapes[number % len(shapes)]
        message = b"Message-ID: <generated.%d@example.org>\nSubject: number %d\n" % (
            number, number) + shape.replace(b"Message-ID:", b"X-Old-Message-ID:").replace(
                b"Subject:", b"X-Old-Subject:")
        folder = (".Sent/" if number % 7 == 0 else "") + ("cur" if number % 3 else "new")
        (root / folder / ("17%08d.M%dP%d.host:2,S" % (number, number, number % 5))).write_bytes(
            message)
    return root


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    if not os.access(DASK, os.X_OK):
        missing("no %s (Debian: python3-dask, python3-distributed)" % DASK)
    try:
        import distributed
    except ImportError:
        missing("no Dask distributed for %s (Debian: python3-distributed)" % sys.executable)
    cluster = Cluster(tmp_path_factory.mktemp("cluster"))
    try:
        cluster.start(3, threads=1)
        with distributed.Client(cluster.address, timeout=60) as connected:
            connected.wait_for_workers(3, timeout=60)
            # Which process each worker is, to kill one of them.
            pids = connected.run(os.getpid)
            connected.worker_processes = {
                address: next(worker for worker in cluster.workers if worker.pid == pid)
                for address, pid in pids.items()}
            yield connected
    finally:
        cluster.stop()


@pytest.fixture(scope="module")
def expected(tool, maildir):
    # A relative path, which the workers, in folders of their own, must still find.
    done = subprocess.run([tool, "scan", "--json", "-q", "--hash", "Maildir"],
                          cwd=maildir.parent, capture_output=True, check=True)
    lines = [json.loads(line) for line in done.stdout.splitlines()]
    assert len(lines) == MESSAGES
    return lines


def gathered(client, futures):
    import distributed

    distributed.wait(futures, timeout=240)
    return [line for part in client.gather(futures) for line in part]


def test_a_cluster_scans_the_maildir_as_the_tool(client, maildir, expected, monkeypatch):
    import zuattach.dask

    monkeypatch.chdir(maildir.parent)
    bag = zuattach.dask.scan("Maildir", hashes=True, files_per_task=FILES_PER_TASK)
    assert bag.npartitions == MESSAGES // FILES_PER_TASK
    futures = client.compute(bag.to_delayed())
    assert gathered(client, futures) == expected
    # Every worker took a share.
    holders = {address for addresses in client.who_has(futures).values()
               for address in addresses}
    assert holders == set(client.worker_processes)
    frame = zuattach.dask.to_dataframe(bag).compute()
    rows = [(line["file"], line.get("index", 0), attachment["partId"], attachment["name"],
             attachment["size"], attachment["sha256"], attachment.get("charset"))
            for line in expected for attachment in line["attachments"]]
    assert list(zip(frame["file"], frame["index"], frame["partId"], frame["name"],
                    frame["size"], frame["sha256"], frame["charset"])) == rows
    assert rows


def test_the_scan_completes_when_a_worker_is_killed(client, maildir, expected, monkeypatch):
    import distributed
    import zuattach.dask

    monkeypatch.chdir(maildir.parent)
    # A new graph, so that nothing of the first run is taken from the workers' memory.
    bag = zuattach.dask.scan("Maildir", hashes=True, files_per_task=FILES_PER_TASK + 1)
    futures = client.compute(bag.to_delayed())
    next(iter(distributed.as_completed(futures)))
    busy = [address for address, keys in client.processing().items() if keys]
    assert busy, "no worker had tasks left to run"
    done_before = sum(future.done() for future in futures)
    victim = client.worker_processes[busy[0]]
    os.kill(victim.pid, signal.SIGKILL)
    assert victim.wait(timeout=30) == -signal.SIGKILL
    assert done_before < len(futures), "the tasks had all run before the kill"
    assert gathered(client, futures) == expected
    assert len(client.scheduler_info()["workers"]) == 2
