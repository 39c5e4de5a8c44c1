"""zuattach.scan_paths reads what `zuattach scan --json` reads, in its order, with the same
messages and failures: message files, Maildirs with Maildir++ folders, mboxes, folders with and
without recursion, standard input, on the calling thread and on worker threads; and
json_object gives the tool's line for each."""

import json
import os
import pathlib
import pickle
import subprocess
import sys
import threading

import pytest

import zuattach

from conftest import SOURCE, compose_messages

EXAMPLES = os.path.join(SOURCE, "examples")

# Damaged: a multipart that ends before its close delimiter.
TRUNCATED = (b"Message-ID: <cut@example.org>\nSubject: cut short\nMIME-Version: 1.0\n"
             b"Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\n"
             b"body\n--b\nContent-Type: application/pdf; name=a.pdf\n"
             b"Content-Transfer-Encoding: base64\n\nJVBERi0x\n")


def mbox_of(messages, linesep=b"\n"):
    """An mbox of the messages, each after a "From " line, "From " lines in them escaped."""
    out = b""
    for number, message in enumerate(messages, 1):
        body = message.replace(b"\r\n", b"\n").replace(b"\nFrom ", b"\n>From ")
        out += b"From sender@example.org Mon Jan  %d 00:00:00 2024\n" % number + body
        out += b"" if body.endswith(b"\n") else b"\n"
        out += b"\n"
    return out.replace(b"\n", linesep)


@pytest.fixture(scope="module")
def tree(tmp_path_factory):
    """A folder of every kind of input; returns its path. Its top holds `Maildir` (with a
    Maildir++ folder, a dot file and a file in tmp/), `inbox.mbox`, `crlf.mbox`, `one.eml`,
    `notmail.txt`, `plain` (a folder with files and a Maildir below it), and a file whose name
    is not UTF-8."""
    root = tmp_path_factory.mktemp("tree")
    composed = [message for _, message, _ in compose_messages()]

    def put(path, data):
        path = root / path
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)

    for number, message in enumerate(composed):
        put("Maildir/%s/17000000%02d.M%dP1.host:2,S" % ("cur" if number % 2 else "new", number,
                                                          number), message)
    put("Maildir/cur/.hidden", composed[0])
    put("Maildir/tmp/1700000099.M99P1.host", composed[0])
    (root / "Maildir/.Sent/tmp").mkdir(parents=True)
    put("Maildir/.Sent/cur/1700000100.M100P1.host:2,S", composed[1])
    put("Maildir/.Sent/new/1700000101.M101P1.host", TRUNCATED)
    put("Maildir/new/1700000102.M102P1.host", b"\x00 not mail\n")
    put("inbox.mbox", mbox_of(composed[:3] + [TRUNCATED]))
    put("crlf.mbox", mbox_of(composed[3:], b"\r\n"))
    put("one.eml", composed[0])
    put("notmail.txt", b"plain words, no header\n")
    put("plain/a/b.eml", composed[2])
    put("plain/a/skipped.bin", b"\x89PNG\r\n")
    put("plain/c.mbox", mbox_of(composed[:2]))
    put("plain/d/Maildir/cur/1700000200.M200P1.host", composed[4])
    (root / "plain/d/Maildir/new").mkdir()
    put(os.fsdecode(b"plain/name-\xff.eml"), composed[1])
    return root


def tool_lines(tool, arguments, cwd, flags=(), stdin=None):
    done = subprocess.run([tool, "scan", "--json", "-q", *flags, *arguments], cwd=cwd,
                          input=stdin, capture_output=True, check=False)
    assert done.returncode in (0, 3, 4), done.stderr.decode(errors="replace")
    return [json.loads(line) for line in done.stdout.splitlines()]


ARGUMENTS = {
    "a Maildir": (["Maildir"], False),
    "a Maildir's folder as the argument": (["Maildir/.Sent"], False),
    "mboxes, LF and CR LF": (["inbox.mbox", "crlf.mbox"], False),
    "files by name, one not mail, one missing": (["one.eml", "notmail.txt", "missing.eml"],
                                                 False),
    "a folder without recursion": (["plain"], False),
    "a folder, recursive": (["plain"], True),
    "everything, recursive": (["."], True),
    "everything, a path with a slash at its end": (["./"], True),
    "paths in an order of their own": (["one.eml", "Maildir", "inbox.mbox", "one.eml"], False),
    "many batches between the messages of mboxes": (["Maildir", "inbox.mbox", "one.eml"] * 15,
                                                    False),
}


@pytest.mark.parametrize("jobs", [1, 3, 0])
@pytest.mark.parametrize("label", ARGUMENTS)
def test_the_tools_messages_in_its_order(tool, tree, label, jobs, monkeypatch):
    arguments, recursive = ARGUMENTS[label]
    monkeypatch.chdir(tree)
    expected = tool_lines(tool, arguments + (["-r"] if recursive else []), tree)
    got = [zuattach.json_object(source, result)
           for source, result in zuattach.scan_paths(*arguments, recursive=recursive,
                                                     jobs=jobs)]
    assert got == expected
    assert len(got) > 0


@pytest.mark.parametrize("flags, options", [
    (["--hash"], {"hashes": True}),
    (["--nested"], {"nested": True}),
    (["--hash", "--nested"], {"hashes": True, "nested": True}),
])
def test_hashes_and_nested_as_the_tool(tool, tree, flags, options, monkeypatch):
    monkeypatch.chdir(tree)
    expected = tool_lines(tool, ["-r", "."], tree, flags)
    got = [zuattach.json_object(*item)
           for item in zuattach.scan_paths(".", recursive=True, jobs=4, **options)]
    assert got == expected


def test_results_are_messages_and_failures_with_their_sources(tree, monkeypatch):
    monkeypatch.chdir(tree)
    results = dict(zuattach.scan_paths("inbox.mbox", "notmail.txt", "missing.eml", "plain"))
    assert sorted(results) == [("inbox.mbox", 1), ("inbox.mbox", 2), ("inbox.mbox", 3),
                               ("inbox.mbox", 4), ("missing.eml", 0), ("notmail.txt", 0),
                               ("plain", 0)]
    first = results[("inbox.mbox", 1)]
    assert isinstance(first, zuattach.Message)
    assert first.message_id == "<composed.1@example.org>"
    assert [a.name for a in first.attachments][:2] == ["Bericht.pdf", "notizen.txt"]
    assert results[("inbox.mbox", 4)].tags["X-ZU-Defects"].startswith("truncated@")
    failures = {source.file: (result.status, str(result)) for source, result in results.items()
                if isinstance(result, zuattach.ScanFailure)}
    assert failures == {
        "missing.eml": (4, "cannot read: No such file or directory"),
        "notmail.txt": (3, "not a message: its first line is neither a header field nor a "
                           "\"From \" line"),
        "plain": (3, "it is a folder but not a Maildir (-r reads every message below a folder)"),
    }


def test_paths_as_str_bytes_and_pathlib(tree):
    expected = [(source.file, result)
                for source, result in zuattach.scan_paths(str(tree / "one.eml"))]
    for path in (os.fsencode(tree / "one.eml"), pathlib.Path(tree / "one.eml")):
        assert [(source.file, result) for source, result in zuattach.scan_paths(path)] == expected
    assert expected[0][0] == str(tree / "one.eml")


def test_a_file_name_that_is_not_utf8(tool, tree, monkeypatch):
    monkeypatch.chdir(tree)
    name = os.fsdecode(b"plain/name-\xff.eml")
    [(source, result)] = zuattach.scan_paths(name)
    assert source.file == name and isinstance(result, zuattach.Message)
    assert zuattach.json_object(source, result) == tool_lines(tool, [name], tree)[0]
    assert zuattach.json_object(source, result)["file"] == {"base64": "cGxhaW4vbmFtZS3/LmVtbA=="}


def test_standard_input(tool, tree):
    mbox = (tree / "inbox.mbox").read_bytes()
    script = ("import json, zuattach\n"
              "for item in zuattach.scan_paths('-', jobs=2):\n"
              "    print(json.dumps(zuattach.json_object(*item)))\n")
    done = subprocess.run([sys.executable, "-c", script], input=mbox, capture_output=True,
                          check=True)
    got = [json.loads(line) for line in done.stdout.splitlines()]
    assert got == tool_lines(tool, ["-"], tree, stdin=mbox)
    assert [line["index"] for line in got] == [1, 2, 3, 4]


@pytest.mark.parametrize("call, error", [
    (lambda: zuattach.scan_paths("-", "-"), ValueError),
    (lambda: zuattach.scan_paths("x", jobs=-1), ValueError),
    (lambda: zuattach.scan_paths("x", jobs=1025), ValueError),
    (lambda: zuattach.scan_paths("x", jobs=2.0), ValueError),
    (lambda: zuattach.scan_paths(17), TypeError),
])
def test_refused_arguments(call, error):
    with pytest.raises(error):
        call()


def test_no_paths_no_messages():
    assert list(zuattach.scan_paths()) == []


@pytest.mark.parametrize("jobs", [1, 4])
def test_close_ends_the_iteration(tree, jobs):
    with zuattach.scan_paths(tree, recursive=True, jobs=jobs) as scan:
        first = next(scan)
        assert isinstance(first[0], zuattach.Source)
    with pytest.raises(StopIteration):
        next(scan)
    scan.close()  # again: nothing to do


def test_threads_share_one_scan(tree):
    expected = [source for source, _ in zuattach.scan_paths(tree, recursive=True, jobs=1)]
    scan = zuattach.scan_paths(*[tree] * 20, recursive=True, jobs=4)
    taken = [[] for _ in range(4)]

    def take(into):
        for source, _ in scan:
            into.append(source)

    threads = [threading.Thread(target=take, args=(into,)) for into in taken]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert sorted(source for into in taken for source in into) == sorted(expected * 20)


def test_sources_and_failures_pickle(tree):
    results = list(zuattach.scan_paths(tree / "notmail.txt", tree / "one.eml"))
    again = pickle.loads(pickle.dumps(results))
    assert [source for source, _ in again] == [source for source, _ in results]
    assert again[0][1] == results[0][1] and again[0][1].status == 3
    assert again[1][1] == results[1][1]


@pytest.mark.parametrize("jobs", [1, 3])
def test_rest_gives_every_message_left(tree, jobs):
    expected = list(zuattach.scan_paths(tree, recursive=True, jobs=1))
    scan = zuattach.scan_paths(tree, recursive=True, jobs=jobs)
    first = next(scan)
    assert [first] + scan.rest() == expected
    assert list(scan) == [] and scan.rest() == []
