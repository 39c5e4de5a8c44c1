"""The shipped example mail: scripts/make_examples.py writes exactly the committed files, and
Python's email reads every message back with the attachments, texts and flags the script put in.

  examples_test.py MAKE_EXAMPLES_PY EXAMPLES_DIR
"""
import email
import email.policy
import mailbox
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

SCRIPT, EXAMPLES = sys.argv.pop(1), sys.argv.pop(1)
# The folders and files the script owns, below the examples folder.
OWNED = ("mail", "Maildir", "mail.mbox")


sys.dont_write_bytecode = True  # nothing left beside the script in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(SCRIPT)))
import make_examples as MAKE  # noqa: E402  (found through the path given)


def tree(root):
    """{relative path with '/': bytes} of every file the script owns below root."""
    found = {}
    for owned in OWNED:
        top = os.path.join(root, owned)
        if os.path.isfile(top):
            found[owned] = top
        for folder, _, names in os.walk(top):
            for name in names:
                path = os.path.join(folder, name)
                found[os.path.relpath(path, root).replace(os.sep, "/")] = path
    contents = {}
    for relative, path in found.items():
        with open(path, "rb") as source:
            contents[relative] = source.read()
    return contents


def parse(data):
    return email.message_from_bytes(data, policy=email.policy.default)


def named_parts(message):
    """(file name, type, decoded bytes or None for an enclosed message) of every part that has
    a file name, in walk order."""
    return [(part.get_filename(), part.get_content_type(),
             None if part.is_multipart() else part.get_payload(decode=True))
            for part in message.walk() if part.get_filename()]


def expected_parts(example):
    parts = [(example.inline.filename, example.inline.content_type, example.inline.content)
             ] if example.inline else []
    for item in example.attachments:
        if isinstance(item, MAKE.Example):
            parts.append((item.subject + ".eml", "message/rfc822", None))
            parts.extend(expected_parts(item))
        else:
            parts.append((item.filename, item.content_type, item.content))
    return parts


def mboxrd_messages(data):
    """The messages of an mboxrd text: split at "From " lines that start the text or follow an
    empty line, the empty line before the next one dropped, one '>' taken from ">+From "."""
    messages, current = [], None
    lines = data.split(b"\n")
    for number, line in enumerate(lines[:-1]):
        if line.startswith(b"From ") and (number == 0 or lines[number - 1] == b""):
            if current is not None:
                messages.append(current[:-1])
            current = []
        elif current is not None:
            current.append(line[1:] if re.match(rb">+From ", line) else line)
    if current is not None:
        messages.append(current[:-1])
    return [b"\n".join(message) + b"\n" for message in messages]


def png_checks(test, data):
    """Chunk CRCs, and image data of the size the header gives."""
    test.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
    at, chunks = 8, {}
    while at < len(data):
        length, = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        test.assertEqual(crc, zlib.crc32(kind + body), kind)
        chunks[kind] = body
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    test.assertEqual((depth, colour), (8, 3))
    test.assertEqual(len(zlib.decompress(chunks[b"IDAT"])), height * (width + 1))
    test.assertIn(b"IEND", chunks)


def pdf_checks(test, data):
    """The cross-reference table points at each object, startxref at the table."""
    test.assertTrue(data.startswith(b"%PDF-1."), data[:8])
    startxref = int(re.search(rb"startxref\n(\d+)\n%%EOF\n$", data).group(1))
    test.assertEqual(data[startxref:startxref + 5], b"xref\n")
    entries = re.findall(rb"(\d{10}) 00000 n \n", data[startxref:])
    test.assertGreater(len(entries), 0)
    for number, offset in enumerate(entries, 1):
        start = int(offset)
        test.assertEqual(data[start:start + len(b"%d 0 obj" % number)], b"%d 0 obj" % number)
    length = int(re.search(rb"/Length (\d+) >>\nstream\n", data).group(1))
    stream_start = re.search(rb"/Length \d+ >>\nstream\n", data).end()
    test.assertEqual(data[stream_start + length:stream_start + length + 9], b"endstream")


class ExamplesTest(unittest.TestCase):
    def check_message(self, data, example, linesep):
        message = parse(data)
        self.assertEqual(message["Message-ID"], example.message_id)
        self.assertEqual(message["Subject"], example.subject)
        text = next(part for part in message.walk() if part.get_content_type() == "text/plain")
        self.assertEqual(text.get_content(), example.text.replace("\n", linesep))
        got, want = named_parts(message), expected_parts(example)
        self.assertEqual([(name, kind) for name, kind, _ in got],
                         [(name, kind) for name, kind, _ in want])
        for (name, kind, content), (_, _, made) in zip(got, want):
            with self.subTest(attachment=name):
                self.assertEqual(content, made)
                if kind == "image/png":
                    png_checks(self, content)
                elif kind == "application/pdf":
                    pdf_checks(self, content)

    def test_script_writes_the_committed_files(self):
        with tempfile.TemporaryDirectory() as out:
            run = subprocess.run([sys.executable, SCRIPT, out], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            made = tree(out)
        committed = tree(EXAMPLES)
        self.assertEqual(sorted(committed), sorted(made))
        for path in made:
            with self.subTest(path=path):
                self.assertEqual(committed[path], made[path],
                                 "run scripts/make_examples.py and commit what it writes")

    def test_report(self):
        with open(os.path.join(EXAMPLES, "mail", "report.eml"), "rb") as source:
            data = source.read()
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))
        self.check_message(data, MAKE.report(), "\r\n")
        self.assertIn(b"filename*=utf-8''Tafel%20%C3%9Cbersicht.txt", data)
        self.assertIn(b'filename="=?utf-8?q?Zahlen_M=C3=A4rz=2Ecsv?="', data)

    def test_maildir(self):
        root = os.path.join(EXAMPLES, "Maildir")
        examples = dict(MAKE.maildir())
        self.assertEqual(len(examples), 5)
        for path, example in examples.items():
            with self.subTest(path=path):
                with open(os.path.join(EXAMPLES, *path.split("/")), "rb") as source:
                    self.check_message(source.read(), example, "\n")
        # Python's own Maildir reader, told of the '!' separator, finds the messages where
        # they lie, with their flags.
        box = mailbox.Maildir(root, create=False)
        box.colon = "!"
        archive = box.get_folder("Archive")
        archive.colon = "!"
        self.assertEqual(box.list_folders(), ["Archive"])
        found = {}
        for folder, name in ((box, "Maildir"), (archive, "Maildir/.Archive")):
            for key in folder.keys():
                message = folder.get_message(key)
                found[message["Message-ID"]] = (name, message.get_subdir(), message.get_flags())
        want = {}
        for path, example in examples.items():
            folder, subdir, file_name = path.rsplit("/", 2)
            flags = file_name.split("!2,")[1] if "!2," in file_name else ""
            want[example.message_id] = (folder, subdir, flags)
        self.assertEqual(found, want)
        for tmp in ("tmp", os.path.join(".Archive", "tmp")):
            self.assertEqual(os.listdir(os.path.join(root, tmp)), [".gitkeep"])

    def test_mbox(self):
        with open(os.path.join(EXAMPLES, "mail.mbox"), "rb") as source:
            data = source.read()
        lines = data.split(b"\n")
        self.assertEqual([line for line in lines if re.match(rb">+From ", line)],
                         [b">From the minutes of last week: the room is booked.",
                          b">>From the minutes of last week: the room is booked."])
        self.assertEqual([line for line in lines if line.startswith(b"Fromage")],
                         [b"Fromage for the party is ordered too."])
        texts = mboxrd_messages(data)
        examples = MAKE.mbox()
        self.assertEqual(len(texts), len(examples))
        for number, (text, example) in enumerate(zip(texts, examples), 1):
            with self.subTest(message=number):
                self.check_message(text, example, "\n")


if __name__ == "__main__":
    unittest.main()
