"""zuattach.scan lists what `zuattach scan --json` lists, for every message of Python's own
e-mail test corpus and for messages composed with email, under every combination of hashes
and nested: the same list tags and records, and each Attachment field the value of its tag."""

import base64
import json
import subprocess

import pytest

import zuattach

OPTIONS = {
    "plain": ([], {}),
    "hashes": (["--hash"], {"hashes": True}),
    "nested": (["--nested"], {"nested": True}),
    "hashes and nested": (["--hash", "--nested"], {"hashes": True, "nested": True}),
}


def element(value):
    """A name or value of the JSON form as the package keeps it."""
    if isinstance(value, dict):
        return base64.b64decode(value["base64"]).decode("utf-8", "surrogateescape")
    return value


def tags_of(tags):
    """The tags of the JSON form: an object, or an array of [name, value] pairs."""
    pairs = tags.items() if isinstance(tags, dict) else tags
    return {element(name): element(value) for name, value in pairs}


def tool_listing(tool, paths, flags):
    """The tool's JSON line per file, each file read as one message (--eml)."""
    done = subprocess.run([tool, "scan", "--json", "--eml", "-q", *flags, *paths],
                          capture_output=True, check=False)
    assert done.returncode == 0, done.stderr.decode(errors="replace")
    lines = [json.loads(line) for line in done.stdout.decode().splitlines()]
    assert [line["file"] for line in lines] == list(paths)
    return lines


def assert_same(what, message, listed):
    tags = tags_of(listed.get("tags", {}))
    records = [tags_of(record) for record in listed.get("records", [])]
    assert dict(message.tags) == tags, what
    assert (message.message_id, message.subject) == (tags.get("Message-ID"),
                                                     tags.get("Subject")), what
    assert [dict(attachment.tags) for attachment in message.attachments] == records, what
    for attachment, record in zip(message.attachments, records):
        assert (attachment.part, attachment.name, attachment.local_name, attachment.type,
                attachment.size, attachment.disposition, attachment.content_id,
                attachment.sha256) == (
            record["X-ZU-Part"], record["Content-Description"], record["X-ZU-Local-Name"],
            record["Content-Type"], int(record["X-ZU-Content-Size"]),
            record.get("Content-Disposition"), record.get("Content-ID"),
            record.get("CONTENTHASH")), what


@pytest.mark.parametrize("option", OPTIONS)
def test_the_corpus_lists_as_the_tool_lists_it(tool, corpus, option):
    flags, keywords = OPTIONS[option]
    listed = tool_listing(tool, [path for path, _ in corpus], flags)
    for (path, data), line in zip(corpus, listed):
        assert_same(path, zuattach.scan(data, **keywords), line)


@pytest.mark.parametrize("option", OPTIONS)
def test_composed_messages_list_as_the_tool_lists_them(tool, composed, tmp_path, option):
    flags, keywords = OPTIONS[option]
    paths = []
    for number, (_, data, _) in enumerate(composed):
        path = tmp_path / ("composed-%d.eml" % number)
        path.write_bytes(data)
        paths.append(str(path))
    for (label, data, _), line in zip(composed, tool_listing(tool, paths, flags)):
        assert_same(label, zuattach.scan(data, **keywords), line)


def test_the_comparison_sees_attachments(corpus, composed):
    """The corpus and the composed messages hold attachments of every kind compared above."""
    messages = [data for _, data in corpus] + [data for _, data, _ in composed]
    scanned = [zuattach.scan(data, hashes=True, nested=True) for data in messages]
    attachments = [attachment for message in scanned for attachment in message.attachments]
    assert {attachment.disposition for attachment in attachments} >= {"attachment", "inline",
                                                                      None}
    assert any(attachment.name != attachment.local_name for attachment in attachments)
    assert any("." in attachment.part for attachment in attachments)
    assert sum(message.subject is not None for message in scanned) > len(scanned) // 2
