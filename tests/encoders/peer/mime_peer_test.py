#!/usr/bin/env python3
"""Peer tests of the MIME encoder against Python's email package (policy compat32).

(a) Every text our encoders write parses in Python to the same header fields in the same order
    and the same body parts with the same fields (values compared after unfolding).
(b) Multipart messages composed by Python decode in our list Decode to what Python reports.
(c) The multipart messages of the corpus of Python's own e-mail tests decode to what Python
    reports for them.

In (b) and (c) a list tag or record tag is the last value of a field name, after unfolding, as
AddTag stores them. Usage: mime_peer_test.py PATH_TO_mime_peer_tool
"""

import email
import glob
import os
import random
import re
import subprocess
import sys
from email import policy
from email.header import Header
from email.mime.application import MIMEApplication
from email.mime.message import MIMEMessage
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText

SKIPPED = 77
TOOL = sys.argv[1]
UNFOLD = re.compile(rb"\r?\n(?=[ \t])")
failures = []


def fail(what, detail):
    failures.append(what)
    print(f"FAIL {what}\n{detail}\n", file=sys.stderr)


def run(mode, data):
    done = subprocess.run([TOOL, mode], input=data, capture_output=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{mode} failed: {done.stderr.decode(errors='replace')}")
    return done.stdout


def hexed(data):
    return data.hex() or "-"


def unhexed(text):
    return b"" if text == "-" else bytes.fromhex(text)


def unfold(value):
    return UNFOLD.sub(b"", value)


def as_bytes(text):
    return text.encode("ascii", "surrogateescape")


def parse(text):
    return email.message_from_bytes(text, policy=policy.compat32)


def fields_of(message):
    """The fields of a parsed message or part, in text order, values unfolded."""
    return [(as_bytes(name), unfold(as_bytes(value))) for name, value in message.raw_items()]


def python_view(text):
    """What Python reports: the message's fields and, for a multipart message, each part's,
    as the last value per field name."""
    message = parse(text)
    parts = []
    if message.get_content_maintype() == "multipart" and message.is_multipart():
        parts = [dict(fields_of(part)) for part in message.get_payload()]
    return dict(fields_of(message)), parts


def our_view(text):
    """What our list Decode stores: list tags and records, as dictionaries."""
    list_tags, records = {}, []
    for line in run("decode-list", text).decode("ascii").splitlines():
        kind, *rest = line.split(" ")
        if kind == "L":
            list_tags[unhexed(rest[0])] = unhexed(rest[1])
        elif kind == "R":
            records.append({})
        elif kind == "F":
            records[-1][unhexed(rest[0])] = unhexed(rest[1])
    return list_tags, records


def compare_views(what, text):
    ours, python = our_view(text), python_view(text)
    if ours != python:
        fail(what, f"ours:   {ours}\npython: {python}")


def description(list_tags, records):
    lines = [f"L {hexed(name)} {hexed(value)}" for name, value in list_tags.items()]
    for record in records:
        lines.append("R")
        lines += [f"F {hexed(name)} {hexed(value)}" for name, value in record.items()]
    return ("\n".join(lines) + "\n").encode("ascii")


def read_back(value):
    """A field body as a parser reads our "Name: value" line: white space after the colon
    goes, folds unfold."""
    return unfold(value.lstrip(b" \t"))


# (a) ---------------------------------------------------------------------------------------

FREE_NAMES = [b"X-Free", b"x-lower", b"--dash", b"A!#$%&'*+.^_`|~", b"Z{}", b"Subject",
              b"X-ZU-ReferenceID_IMAP4", b"X-ZU-ReferenceID_POP3", b"X-ZU-Content-Hash",
              b"Content-Transfer-Encoding"]
# In a record, a content type in any spelling is a field like any other.
RECORD_NAMES = [b"Content-ID", b"Content-Description", b"X-ZU-Content-Date",
                b"X-ZU-Local-Name", b"X-ZU-Content-Size", b"Content-Type",
                b"content-type"] + FREE_NAMES
# A list tag of either name, in any spelling, is the message's own field.
VERSION_NAMES = [b"MIME-Version", b"Mime-Version"]
TYPE_NAMES = [b"Content-Type", b"content-type"]
LIST_TYPES = [b"multipart/mixed; boundary=given-1", b"multipart/related",
              b'Multipart/Alternative; boundary="q b"', b"text/plain; charset=us-ascii"]


def random_word(rng):
    pool = [bytes([c]) for c in range(33, 127)] + [bytes([c]) for c in range(128, 256)]
    return b"".join(rng.choice(pool) for _ in range(rng.randint(1, 12)))


def random_value(rng):
    """A value as Encode takes it: white space at its start would not read back, so it has
    none there; a fold may stand there."""
    pieces = []
    for _ in range(rng.randint(0, 6)):
        kind = rng.random()
        if kind < 0.6:
            pieces.append(random_word(rng))
        elif kind < 0.8:
            pieces.append(rng.choice([b" ", b"\t", b"  "]))
        else:
            pieces.append(b"\r\n" + rng.choice([b" ", b"\t"]) + random_word(rng))
    return b"".join(pieces).lstrip(b" \t")


def random_record(rng):
    names = rng.sample(RECORD_NAMES, rng.randint(0, 8))
    return {name: random_value(rng) for name in names}


def random_list(rng):
    names = rng.sample(FREE_NAMES + [b"Message-ID"], rng.randint(0, 6))
    list_tags = {name: random_value(rng) for name in names}
    if rng.random() < 0.3:
        list_tags[rng.choice(VERSION_NAMES)] = rng.choice([b"1.0", b"2.0 (new)"])
    if rng.random() < 0.4:
        list_tags[rng.choice(TYPE_NAMES)] = rng.choice(LIST_TYPES)
    records = [random_record(rng) for _ in range(rng.choice([0, 1, 2, 5]))]
    return list_tags, records


def check_part(what, part, record):
    expected = [(name, read_back(value)) for name, value in sorted(record.items())]
    if fields_of(part) != expected:
        fail(what, f"fields: {fields_of(part)}\nexpected: {expected}")
    if part.get_payload() != "":
        fail(what, f"body not empty: {part.get_payload()!r}")


def check_list_text(what, text, list_tags, records):
    message = parse(text)
    fields = fields_of(message)
    owned = {name.lower(): value for name, value in list_tags.items()
             if name.lower() in (b"mime-version", b"content-type")}
    version = read_back(owned.get(b"mime-version", b"1.0"))
    list_type = owned.get(b"content-type")
    multipart_tag = list_type is not None and list_type.lower().startswith(b"multipart/")
    # The value of a Content-Type that we make or complete is checked on its own below.
    made_type = bool(records)
    expected = [(b"MIME-Version", version)]
    if records:
        expected.append((b"Content-Type", None))
    for name, value in sorted(list_tags.items()):
        # Without records, the type's field is made where its tag stands in the walk.
        if name.lower() == b"content-type" and not records:
            expected.append((b"Content-Type", read_back(value)))
        elif name.lower() not in owned:
            expected.append((name, read_back(value)))
    got = [(name, None if name == b"Content-Type" and made_type else value)
           for name, value in fields]
    if got != expected:
        fail(what, f"fields: {fields}\nexpected: {expected}\ntext: {text!r}")
        return
    ctype = dict(fields).get(b"Content-Type")
    if records and multipart_tag:
        if b"boundary" in list_type and ctype != list_type:
            fail(what, f"Content-Type {ctype!r} is not the tag's {list_type!r}")
        elif b"boundary" not in list_type and not ctype.startswith(list_type + b"; boundary="):
            fail(what, f"Content-Type {ctype!r} does not extend {list_type!r}")
    elif records and message.get_content_type() != "multipart/mixed":
        fail(what, f"content type {message.get_content_type()}")
    if made_type and not message.get_boundary():
        fail(what, f"no boundary in {ctype!r}")
    if records:
        parts = message.get_payload() if message.is_multipart() else []
        if len(parts) != len(records):
            fail(what, f"{len(parts)} parts for {len(records)} records\ntext: {text!r}")
            return
        for index, (part, record) in enumerate(zip(parts, records)):
            check_part(f"{what} part {index}", part, record)
    elif message.get_payload() != "":
        fail(what, f"body of a list without records: {message.get_payload()!r}")
    compare_views(f"{what} (our decode)", text)


def check_our_texts():
    rng = random.Random(4)
    for index in range(300):
        list_tags, records = random_list(rng)
        text = run("encode-list", description(list_tags, records))
        check_list_text(f"list {index}", text, list_tags, records)

        record = random_record(rng)
        text = run("encode-record", description({}, [record]))
        check_part(f"record {index}", parse(text), record)

    for index in range(50):
        entries = [(b"c%d %s" % (i, random_word(rng).replace(b"<", b"").replace(b">", b"")
                                 .replace(b":", b"")), b"name %d.doc" % i)
                   for i in range(rng.randint(0, 4))]
        block = b" <<ZUBEGIN>> <<UID:m%d@example.com>>" % index
        block += b"".join(b"<<" + cid + b"::" + name + b">>" for cid, name in entries)
        block += b" <<ZUEND>> "
        text = run("tags-to-mime", b"Body text." + block)
        records = [{b"Content-ID": cid, b"Content-Description": name} for cid, name in entries]
        check_list_text(f"tag string {index}", text,
                        {b"Message-ID": b"m%d@example.com" % index}, records)


# (b) ---------------------------------------------------------------------------------------

def composed_messages():
    rng = random.Random(7)
    for index in range(60):
        outer = MIMEMultipart(rng.choice(["mixed", "related", "alternative"]))
        outer["Message-ID"] = f"<{index}.{rng.randint(0, 10**9)}@example.com>"
        outer["Subject"] = " ".join(f"word{rng.randint(0, 999)}" for _ in range(rng.randint(1, 30)))
        outer["X-ZU-ReferenceID_IMAP4"] = str(rng.randint(0, 99999))
        outer["X-Unicode"] = Header("r\u00e9sum\u00e9 \u00fcber alles", "utf-8")
        if rng.random() < 0.5:
            outer.preamble = "This is a multi-part message in MIME format.\n--not-the-boundary"
        if rng.random() < 0.5:
            outer.epilogue = "epilogue text"
        for number in range(rng.randint(1, 5)):
            kind = rng.random()
            if kind < 0.4:
                part = MIMEText(f"text {number}\n--\nmore\n", "plain",
                                rng.choice(["us-ascii", "utf-8"]))
            elif kind < 0.6:
                part = MIMEApplication(bytes(rng.randrange(256) for _ in range(200)))
                part.add_header("Content-Disposition", "attachment",
                                filename=f"file {number}.bin")
            elif kind < 0.8:
                part = MIMEMultipart("alternative")
                part.attach(MIMEText("plain"))
                part.attach(MIMEText("<p>html</p>", "html"))
            else:
                inner = MIMEText("inner message")
                inner["Subject"] = "inner"
                part = MIMEMessage(inner)
            part["Content-ID"] = f"<c{number}@example.com>"
            part["Content-Description"] = f"part {number} " + "long " * rng.randint(0, 20)
            outer.attach(part)
        yield f"composed {index} (LF)", outer.as_bytes()
        yield f"composed {index} (CRLF)", outer.as_bytes(policy=outer.policy.clone(linesep="\r\n"))


def check_composed():
    for what, text in composed_messages():
        compare_views(what, text)


# (c) ---------------------------------------------------------------------------------------

def corpus_directory():
    try:
        import test  # noqa: F401  (the package of Python's own tests)
    except ImportError:
        return None
    directory = os.path.join(os.path.dirname(test.__file__), "test_email", "data")
    return directory if glob.glob(os.path.join(directory, "msg_*.txt")) else None


def check_corpus(directory):
    checked = 0
    for path in sorted(glob.glob(os.path.join(directory, "msg_*.txt"))):
        with open(path, "rb") as file:
            text = file.read()
        if parse(text).get_content_maintype() != "multipart":
            continue
        compare_views(os.path.basename(path), text)
        checked += 1
    if checked == 0:
        fail("corpus", f"no multipart message in {directory}")
    print(f"corpus: {checked} multipart messages compared")


def main():
    check_our_texts()
    check_composed()
    directory = corpus_directory()
    if directory is None:
        if os.environ.get("CI") == "true":
            fail("corpus", "the e-mail test corpus of Python's test package is missing")
        else:
            print("corpus of Python's e-mail tests not found: (c) skipped")
    else:
        check_corpus(directory)
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    return 0 if directory is not None else SKIPPED


if __name__ == "__main__":
    sys.exit(main())
