"""zuattach.dask without a cluster, on Dask's own schedulers: the bag's tasks and objects, its
order across tasks with mboxes, files that cannot be read, the data frame, and what scan()
refuses. The distributed cluster is test_dask_cluster.py's."""

import json
import subprocess

import pytest

from conftest import compose_messages

dask = pytest.importorskip("dask")
import zuattach.dask  # noqa: E402  (needs dask)


@pytest.fixture(scope="module")
def folder(tmp_path_factory):
    root = tmp_path_factory.mktemp("mail")
    messages = [message for _, message, _ in compose_messages()]
    for number, message in enumerate(messages):
        (root / ("m%02d.eml" % number)).write_bytes(message)
    mbox = b"".join(b"From a@example.org Mon Jan  1 00:00:00 2024\n" +
                    message.replace(b"\nFrom ", b"\n>From ") + b"\n\n" for message in messages)
    (root / "box.mbox").write_bytes(mbox)
    (root / "empty.eml").write_bytes(b"")
    (root / "sub").mkdir()
    (root / "sub" / "n.eml").write_bytes(messages[0])
    return root


def tool_objects(tool, cwd, *arguments):
    done = subprocess.run([tool, "scan", "--json", "-q", *arguments], cwd=cwd,
                          capture_output=True, check=False)
    return [json.loads(line) for line in done.stdout.splitlines()]


@pytest.mark.parametrize("scheduler", ["sync", "threads", "processes"])
@pytest.mark.parametrize("files_per_task", [1, 3, 200])
def test_the_bag_holds_the_tools_objects_in_its_order(tool, folder, monkeypatch, scheduler,
                                                      files_per_task):
    monkeypatch.chdir(folder.parent)
    bag = zuattach.dask.scan(folder.name, hashes=True, files_per_task=files_per_task)
    files = len(list(folder.rglob("*.*")))
    assert bag.npartitions == -(-files // files_per_task)
    got = bag.compute(scheduler=scheduler)
    assert got == tool_objects(tool, folder.parent, "--hash", "-r", folder.name)
    assert [item.get("index") for item in got if item["file"].endswith("box.mbox")] == list(
        range(1, len(list(compose_messages())) + 1))


def test_paths_one_or_many_and_without_recursion(tool, folder, monkeypatch):
    monkeypatch.chdir(folder)
    one = zuattach.dask.scan("box.mbox").compute(scheduler="sync")
    assert [item["index"] for item in one] == list(range(1, len(one) + 1))
    arguments = ["m00.eml", "sub", "missing.eml", "empty.eml"]
    many = zuattach.dask.scan(arguments, recursive=False).compute(scheduler="sync")
    assert many == tool_objects(tool, folder, *arguments)
    assert [item.get("error") for item in many] == [
        None, {"status": 3, "message": "it is a folder but not a Maildir (-r reads every message "
                                       "below a folder)"},
        {"status": 4, "message": "cannot read: No such file or directory"},
        {"status": 3, "message": "empty file"}]
    assert zuattach.dask.scan([]).compute(scheduler="sync") == []


def test_the_data_frame_has_a_row_per_attachment(folder):
    bag = zuattach.dask.scan(folder, files_per_task=2)
    objects = bag.compute(scheduler="sync")
    frame = zuattach.dask.to_dataframe(bag).compute(scheduler="sync")
    assert list(frame.columns) == ["file", "index", "partId", "name", "type", "charset",
                                   "disposition", "cid", "size", "sha256", "localName"]
    rows = [(item["file"], item.get("index", 0), attachment["partId"], attachment["size"],
             attachment.get("charset"), attachment.get("cid"))
            for item in objects for attachment in item.get("attachments", ())]
    assert list(zip(frame["file"], frame["index"], frame["partId"], frame["size"],
                    frame["charset"], frame["cid"])) == rows
    assert len(rows) > 20 and any(row[5] for row in rows) and any(row[4] for row in rows)
    assert frame["size"].dtype == "int64" and frame["sha256"].isna().all()


@pytest.mark.parametrize("arguments, error", [
    ((["-"],), ValueError),
    (("x",), None),
    ((["x"],), None),
])
def test_what_scan_refuses(arguments, error):
    if error is None:
        assert zuattach.dask.scan(*arguments).npartitions == 1
        return
    with pytest.raises(error):
        zuattach.dask.scan(*arguments)


@pytest.mark.parametrize("files_per_task", [0, -1, 2.5, "3"])
def test_files_per_task_is_a_positive_int(files_per_task):
    with pytest.raises(ValueError):
        zuattach.dask.scan("x", files_per_task=files_per_task)
