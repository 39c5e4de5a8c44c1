#!/usr/bin/env python3
"""Peer test of the message scanner against Python's email package (policy default).

For every message of Python's own e-mail test corpus (msg_*.txt) and for messages composed here
with email, the scanner's list (through scan_peer_tool) must hold the attachments that Python's
walk() gives under the scanner's rules, with the same path, type, file name, decoded size,
Content-ID and SHA-256. The Python side applies the rules itself: IMAP section numbers, which
leaves are attachments, the Content-ID rule, the display names (get_filename(), the Subject of
an enclosed message, "part-" + path + the extension from Mimes.ini) made unique, and the content
of get_payload(decode=True).

The defects both name must agree too: the scanner's X-ZU-Defects against the defects Python's
parser keeps on each part (a missing start or close delimiter, no boundary, a missing blank
line after a header, a first header line that begins with white space).

Fields where Python's reading is a known quirk, or where the scanner decides otherwise on
purpose, are left out of the comparison; each is in DIFFERENCES, with its reason.

Usage: scan_peer_test.py SCAN_PEER_TOOL MIMES_INI CORPUS_FOLDER
Without the corpus folder the test is skipped (exit 77), except under CI=true, where it fails.
"""

import base64
import email
import email.policy
import glob
import hashlib
import os
import re
import subprocess
import sys
from email.message import EmailMessage

SKIPPED = 77
TOOL, MIMES_INI, CORPUS = sys.argv[1:4]
HASHES, ENCLOSED = 1, 2
MAX_DEPTH = 64

# Where the fields of a part are left out, and why.
DIFFERENCES = {
    "base64-one-left": "size and hash: a base64 body whose alphabet count leaves one character "
                       "over; the scanner drops it, Python's decode_b gives up and returns the "
                       "encoded text",
    "both-filename-forms": "file name: a part giving both the plain and the RFC 2231 form of "
                           "its file name; the scanner takes the RFC 2231 one",
    "qp-quirk": "size and hash: quoted-printable with '==' or '=' CR not followed by LF, which "
                "Python's quopri reads differently",
    "uuencode": "size and hash: uuencode without begin line or with empty lines, or named "
                "'uue', which the scanner does not know as an encoding",
    "enclosed-body": "size and hash: a part of another message/* type than rfc822 and global, "
                     "and every message/* part: Python parses it as a message and has no "
                     "decoded payload",
    "enclosed-single-part": "size and hash: the single part of an enclosed message ends, for "
                            "the scanner, before the line break in front of the delimiter that "
                            "ends the enclosing part; Python keeps that line break",
    "encoded-enclosed": "everything below, and the display name of, a message/rfc822 in base64 "
                        "or quoted-printable: the scanner decodes it, Python parses the encoded "
                        "text as a message",
    "tspecial-boundary": "the whole message: an unquoted parameter value with tspecials "
                         "(boundary=----=_Part_1), which the scanner keeps whole and Python "
                         "cuts at the '='",
    "consecutive-delimiters": "the whole message: a close delimiter right after a delimiter, "
                              "which Python reads as one more delimiter line",
    "repeated-boundary": "the whole message: a multipart inside another with the same boundary "
                         "(msg_15, msg_39); the scanner takes a delimiter line for the innermost "
                         "multipart open, Python ends the inner one at its first",
}

NEVER_ATTACHMENTS = {
    "application/pgp-signature", "application/pkcs7-signature",
    "application/x-pkcs7-signature", "application/pgp-encrypted", "message/external-body",
}
ENCLOSING = {"message/rfc822", "message/global"}
BASE64_ALPHABET = re.compile(rb"[A-Za-z0-9+/]")

failures = []
skipped_fields = {}
compared = {"fields": 0, "defects": 0}


def fail(what, detail):
    failures.append(what)
    print(f"FAIL {what}\n{detail}\n", file=sys.stderr)


def note(reason):
    skipped_fields[reason] = skipped_fields.get(reason, 0) + 1


def as_utf8(text):
    """A str from email as the scanner reads its bytes: UTF-8, U+FFFD per bad sequence."""
    return text.encode("utf-8", "surrogateescape").decode("utf-8", "replace")


def clean(text):
    """The scanner's value rule: trimmed, each C0 control and DEL replaced by U+FFFD."""
    text = as_utf8(text).strip(" \t\r\n\v\f")
    return "".join("\ufffd" if ord(c) < 0x20 or ord(c) == 0x7F else c for c in text)


def read_extensions(path):
    """MIMEToExtension of Mimes.ini, keys in lower case."""
    extensions, section = {}, None
    with open(path, encoding="latin-1") as ini:
        for line in ini:
            line = line.strip()
            if line.startswith("[") and "]" in line:
                section = line[1:line.rindex("]")].strip().lower()
            elif section == "mimetoextension" and "=" in line:
                key, value = line.split("=", 1)
                extensions.setdefault(key.strip().lower(), value.strip())
    return extensions


EXTENSIONS = read_extensions(MIMES_INI)


def extension_of(ctype):
    value = EXTENSIONS.get(ctype, "")
    if not value:
        return ".bin"
    return value if value.startswith(".") else "." + value


def unique_names(names):
    """The scanner's rule: a later equal name gets " (N)" before its last extension, with the
    lowest N from 2 that gives a name equal to none as given and none given out before."""
    taken, kept, out = set(names), set(), []
    for name in names:
        if name not in kept:
            kept.add(name)
            out.append(name)
            continue
        dot = name.rfind(".")
        stem, extension = (name[:dot], name[dot:]) if dot > 0 else (name, "")
        number = 2
        while stem + " (%d)" % number + extension in taken:
            number += 1
        candidate = stem + " (%d)" % number + extension
        taken.add(candidate)
        out.append(candidate)
    return out


# --- The scanner's side ----------------------------------------------------------------------

def scan(data, options):
    done = subprocess.run([TOOL, str(options)], input=data, capture_output=True, check=False)
    if done.returncode != 0:
        raise RuntimeError("scan failed: " + done.stderr.decode(errors="replace"))
    tags, records = {}, []
    unhex = lambda h: "" if h == "-" else bytes.fromhex(h).decode("utf-8")
    for line in done.stdout.decode().splitlines():
        words = line.split(" ")
        if words[0] == "list":
            tags[unhex(words[1])] = unhex(words[2])
        elif words[0] == "record":
            records.append({})
        else:
            records[-1][unhex(words[1])] = unhex(words[2])
    return tags, records


# --- Python's side ---------------------------------------------------------------------------

def raw_field(part, name):
    values = part.get_all(name)
    return None if not values else str(values[0])


def both_filename_forms(part):
    for field, param in (("content-disposition", "filename"), ("content-type", "name")):
        raw = raw_field(part, field) or ""
        plain = re.search(r"(?i);\s*%s\s*=" % param, raw)
        extended = re.search(r"(?i);\s*%s\*" % param, raw)
        if plain and extended:
            return True
        if plain or extended:
            return False
    return False


def content_quirk(part):
    """The reason Python's decoded content differs from the scanner's, or None."""
    cte = (part.get("content-transfer-encoding") or "").strip().lower()
    body = part.get_payload(decode=False)
    if not isinstance(body, str):
        return None
    raw = body.encode("ascii", "surrogateescape")
    if cte == "base64":
        alphabet = BASE64_ALPHABET.findall(raw)
        if len(alphabet) % 4 == 1:
            return "base64-one-left"
    if cte == "quoted-printable" and (b"==" in raw or re.search(rb"=\r(?!\n)", raw)):
        return "qp-quirk"
    if cte in ("x-uuencode", "uuencode", "x-uue", "uue"):
        if cte == "uue" or not re.search(rb"(?m)^begin [0-7]+ ", raw) or re.search(
                rb"\n\r?\n", raw.split(b"\nend", 1)[0]):
            return "uuencode"
    return None


def whole_message_quirk(data):
    if re.search(rb'(?i)boundary=(?!")[^;\s]*[()<>@,:\\/\[\]?=]', data):
        return "tspecial-boundary"
    boundaries = re.findall(rb'(?i)boundary="?([^";\r\n]+)', data)
    if len(set(boundaries)) < len(boundaries):
        return "repeated-boundary"
    for boundary in boundaries:
        if re.search(rb"(?m)^--" + re.escape(boundary) + rb"[ \t]*\r?\n--" +
                     re.escape(boundary) + rb"--", data):
            return "consecutive-delimiters"
    return None


def leaves(message, nested, entities=None):
    """(path, part, in_alternative, depth, inner_single) of every leaf, in walk order; with
    `entities`, also (own path, header path, entity) of every entity walked, the scanner's
    paths for its defects: a message's own header and multipart have the message's path (""
    or that of the part enclosing it)."""
    out = []

    def visit(entity, path, depth, root, in_alternative, inner_single=False):
        message_path = path[:-1] if root and path.endswith(".") else path
        if entity.get_content_maintype() == "multipart":
            if entities is not None:
                entities.append((message_path, message_path, entity))
            if not entity.is_multipart() or depth >= MAX_DEPTH:
                return  # no parts
            prefix = path if root else path + "."
            alternative = entity.get_content_type() == "multipart/alternative"
            for number, child in enumerate(entity.get_payload(), 1):
                visit(child, prefix + str(number), depth + 1, False, alternative)
            return
        own = path + "1" if root else path
        if entities is not None:
            entities.append((own, message_path if root else own, entity))
        out.append((own, entity, in_alternative, depth, inner_single))
        cte = (entity.get("content-transfer-encoding") or "7bit").strip().lower()
        if (nested and entity.get_content_type() in ENCLOSING and depth < MAX_DEPTH
                and entity.is_multipart()):
            if cte in ("base64", "quoted-printable"):
                note("encoded-enclosed")
                return
            inner = entity.get_payload(0)
            visit(inner, own + ".", depth + 1, True, False,
                  inner_single=inner.get_content_maintype() != "multipart")

    visit(message, "", 0, True, False)
    return out


# Python's defects that the scanner reports too: the scanner's name, and whether the defect is
# of the entity's header (else of the entity).
PYTHON_DEFECTS = {
    "StartBoundaryNotFoundDefect": ("no-parts", False),
    "NoBoundaryInMultipartDefect": ("no-parts", False),
    "CloseBoundaryNotFoundDefect": ("close", False),
    "MissingHeaderBodySeparatorDefect": ("missing-blank-line", True),
    "FirstHeaderLineIsContinuationDefect": ("header-continuation-first", True),
}
OUR_DEFECTS_PYTHON_HAS = {"no-parts", "missing-close-delimiter", "truncated",
                          "missing-blank-line", "header-continuation-first"}


def under(path, multipart):
    return multipart == "" or path == multipart or path.startswith(multipart + ".")


def compare_defects(what, ours_tag, entities):
    """Python's defects of `entities` against the scanner's X-ZU-Defects: each that both know
    is reported by both. A multipart Python finds without its close delimiter is one the scanner
    reports missing-close-delimiter, or one that a text ends inside (truncated at a part below
    it)."""
    ours = set()
    for entry in ours_tag.split(",") if ours_tag else []:
        if entry.startswith("+"):
            return  # cut short
        name, _, part = entry.partition("@")
        ours.add((name, part))
    theirs = set()
    for own, header, entity in entities:
        for defect in entity.defects:
            mapped = PYTHON_DEFECTS.get(type(defect).__name__)
            if mapped:
                theirs.add((mapped[0], header if mapped[1] else own))
    expected = set()
    for name, part in theirs:
        if name != "close":
            expected.add((name, part))
        elif ("missing-close-delimiter", part) not in ours and not any(
                n == "truncated" and under(p, part) for n, p in ours):
            fail(what + ": defects", "python finds no close delimiter of %r; ours: %r" %
                 (part, sorted(ours)))
    closes = {part for name, part in theirs if name == "close"}
    for name, part in ours:
        if name in ("missing-close-delimiter", "truncated"):
            if not any(under(part, m) for m in closes):
                fail(what + ": defects", "ours: %s at %r, python: %r" % (name, part,
                                                                       sorted(theirs)))
        elif name in OUR_DEFECTS_PYTHON_HAS and (name, part) not in expected:
            fail(what + ": defects", "ours: %s at %r, python: %r" % (name, part, sorted(theirs)))
    missing = {d for d in expected if d not in ours}
    if missing:
        fail(what + ": defects", "python: %r, ours: %r" % (sorted(missing), sorted(ours)))
    compared["defects"] += len(theirs)


def python_view(data, nested, entities=None):
    message = email.message_from_bytes(data, policy=email.policy.default)
    tags = {}
    for name, field in (("Message-ID", "message-id"), ("Subject", "subject")):
        value = raw_field(message, field)
        if value is not None and clean(value):
            tags[name] = clean(value)
    records, seen_ids = [], set()
    for path, part, in_alternative, depth, inner_single in leaves(message, nested, entities):
        ctype = part.get_content_type()
        name = part.get_filename()
        name = clean(name) if name else ""
        disposition = part.get_content_disposition()
        if ctype in NEVER_ATTACHMENTS:
            continue
        if not name and disposition != "attachment":
            if ctype in ("text/plain", "text/html"):
                continue
            if in_alternative and ctype.startswith("text/"):
                continue
        record = {"X-ZU-Part": path, "Content-Type": ctype}
        content_id = re.sub(r"[ \t\r\n<>]", "", raw_field(part, "content-id") or "")
        content_id = clean(content_id)
        if not content_id or content_id.startswith("zu-part-") or content_id in seen_ids:
            content_id = "zu-part-" + path
        else:
            seen_ids.add(content_id)
        record["Content-ID"] = content_id
        cte = (part.get("content-transfer-encoding") or "").strip().lower()
        if name:
            display = name
        elif ctype in ENCLOSING:
            display = None
            if cte in ("base64", "quoted-printable"):
                note("encoded-enclosed")
            elif part.is_multipart():
                subject = raw_field(part.get_payload(0), "subject")
                display = (clean(subject) if subject and clean(subject) else "message") + ".eml"
        else:
            display = "part-" + path + extension_of(ctype)
        record["Content-Description"] = display
        if both_filename_forms(part):
            note("both-filename-forms")
            record["name-left-out"] = True
        if part.get_content_maintype() == "message":
            note("enclosed-body")
        elif inner_single:
            note("enclosed-single-part")
        else:
            quirk = content_quirk(part)
            if quirk:
                note(quirk)
            else:
                content = part.get_payload(decode=True) or b""
                record["X-ZU-Content-Size"] = str(len(content))
                record["CONTENTHASH"] = hashlib.sha256(content).hexdigest()
        records.append(record)
    # Names are made unique over the whole list, left-out ones included as the scanner has them.
    return tags, records


def compare(what, data, options):
    quirk = whole_message_quirk(data)
    if quirk:
        note(quirk)
        return
    ours_tags, ours = scan(data, options)
    entities = []
    theirs_tags, theirs = python_view(data, bool(options & ENCLOSED), entities)
    compare_defects(what, ours_tags.pop("X-ZU-Defects", ""), entities)
    if ours_tags != theirs_tags:
        fail(what + ": list tags", "ours:   %r\npython: %r" % (ours_tags, theirs_tags))
    if [r["X-ZU-Part"] for r in ours] != [r["X-ZU-Part"] for r in theirs]:
        fail(what + ": attachments",
             "ours:   %r\npython: %r" % ([(r["X-ZU-Part"], r["Content-Type"]) for r in ours],
                                         [(r["X-ZU-Part"], r["Content-Type"]) for r in theirs]))
        return
    # The display names Python's side expects, made unique as the scanner makes them; where a
    # name is left out, the scanner's own stands in.
    names = [t["Content-Description"] if t["Content-Description"] is not None
             and not t.get("name-left-out") else o["Content-Description"]
             for o, t in zip(ours, theirs)]
    for theirs_record, name in zip(theirs, unique_names(names)):
        if theirs_record["Content-Description"] is not None and not theirs_record.get(
                "name-left-out"):
            theirs_record["Content-Description"] = name
    for o, t in zip(ours, theirs):
        for field in ("Content-Type", "Content-ID", "Content-Description", "X-ZU-Content-Size",
                      "CONTENTHASH"):
            if field not in t or t[field] is None or (field == "Content-Description"
                                                      and t.get("name-left-out")):
                continue
            compared["fields"] += 1
            if o.get(field) != t[field]:
                fail("%s: part %s %s" % (what, t["X-ZU-Part"], field),
                     "ours:   %r\npython: %r" % (o.get(field), t[field]))


# --- Messages composed with email ------------------------------------------------------------

def data_file(name):
    with open(os.path.join(CORPUS, name), "rb") as f:
        return f.read()


def composed_messages():
    png, gif, jpg = data_file("python.png"), data_file("python.gif"), data_file("python.jpg")
    text = ("Zeile mit Umlauten: äöü ß – und = Zeichen\n" * 40).encode()

    mixed = EmailMessage()
    mixed["Subject"] = "Dateien für dich"
    mixed["Message-ID"] = "<composed.1@example.org>"
    mixed.set_content("Hallo,\nanbei die Dateien.\n")
    mixed.add_attachment(png, maintype="image", subtype="png", filename="python.png")
    mixed.add_attachment(gif, maintype="image", subtype="gif", filename="Tafel Übersicht.gif")
    mixed.add_attachment(text, maintype="text", subtype="plain", filename="notizen.txt",
                         cte="quoted-printable")
    mixed.add_attachment(jpg, maintype="image", subtype="jpeg",
                         filename="Ein sehr langer Dateiname mit Ümläuten, der in mehrere "
                                  "Abschnitte geteilt wird.jpg")
    mixed.add_attachment(b"%PDF-1.4\n" * 100, maintype="application", subtype="pdf",
                         filename="python.png")
    mixed.add_attachment(b"\x00\x01\x02" * 300, maintype="application",
                         subtype="octet-stream")
    yield "mixed with files", mixed

    related = EmailMessage()
    related["Subject"] = "=?utf-8?q?Gr=C3=BC=C3=9Fe?="
    related["Message-ID"] = "<composed.2@example.org>"
    related.set_content("Text version\n")
    related.add_alternative('<p>HTML with <img src="cid:logo@example.org"></p>\n',
                            subtype="html")
    related.get_payload()[1].add_related(png, maintype="image", subtype="png",
                                         cid="<logo@example.org>", filename="logo.png")
    related.get_payload()[1].add_related(gif, maintype="image", subtype="gif",
                                         cid="<logo@example.org>")
    related.add_attachment(b"BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", maintype="text",
                           subtype="calendar")
    yield "inline images in a related part", related

    forwarded = EmailMessage()
    forwarded["Subject"] = "Fwd: Dateien für dich"
    forwarded["Message-ID"] = "<composed.3@example.org>"
    forwarded.set_content("Weitergeleitet.\n")
    forwarded.add_attachment(mixed)
    single = EmailMessage()
    single["Subject"] = "only a picture"
    single.set_content(gif, maintype="image", subtype="gif")
    forwarded.add_attachment(single)
    untitled = EmailMessage()
    untitled.set_content("no subject here\n")
    forwarded.add_attachment(untitled)
    yield "a forwarded message", forwarded

    words = EmailMessage()
    words["Subject"] = "encoded words"
    words.set_content("Names in RFC 2047 form.\n")
    for name in ("Grüße aus Köln.pdf", "見積書.xlsx", "plain.txt"):
        part = words.add_attachment(b"x" * 10, maintype="application",
                                    subtype="octet-stream", filename="placeholder")
        part = words.get_payload()[-1]
        encoded = "=?utf-8?b?%s?=" % base64.b64encode(name.encode()).decode()
        part.replace_header("Content-Disposition", 'attachment; filename="%s"' % encoded)
    yield "RFC 2047 names", words

    # Damage that Python reads as the scanner does.
    yield "base64 with data after its padding", (
        b'Message-ID: <damaged.1@example.org>\nContent-Type: multipart/mixed; boundary="b"\n\n'
        b'--b\nContent-Type: text/plain\n\nhi\n--b\n'
        b'Content-Type: application/octet-stream; name="abcd.bin"\n'
        b'Content-Transfer-Encoding: base64\n\nYWJj\nZA==\nZWY=\n--b\n'
        b'Content-Type: image/png; name="cut.png"\nContent-Transfer-Encoding: base64\n\n'
        b'iVBORw0KGgo=\n--b-->\nmangled close delimiter and text after it\n')
    yield "cut short in a base64 attachment, a part without blank line", (
        b' From: a@example.org\nMessage-ID: <damaged.2@example.org>\n'
        b'Content-Type: multipart/mixed; boundary="b"\n\n--b\nContent-Type: text/plain\n\nhi\n'
        b'--b\nContent-Type: application/pdf; name="a.pdf"\nJVBERi0xLjQK\n--b\n'
        b'Content-Type: application/pdf; name="b.pdf"\nContent-Transfer-Encoding: base64\n\n'
        b'JVBERi0xLjQKJeLjz9MKMSAwIG9iago8PC9UeXBlL0NhdGFsb2cvUGFnZXMgMiAwIFI+PgplbmRv\n'
        b'YmoKMiAwIG9iago8PC9UeXBlL1BhZ2VzL0tpZHNbMyAwIFJdL0')

    for subject, message in (("mixed with files", mixed), ("a forwarded message", forwarded)):
        yield subject + ", CR LF", message.as_bytes(policy=email.policy.SMTP)


def main():
    if not os.path.isdir(CORPUS):
        print("no corpus at %s (Debian: libpython3.11-testsuite)" % CORPUS, file=sys.stderr)
        return 1 if os.environ.get("CI") == "true" else SKIPPED
    checked = 0
    for path in sorted(glob.glob(os.path.join(CORPUS, "msg_*.txt"))):
        with open(path, "rb") as f:
            data = f.read()
        for options in (HASHES, HASHES | ENCLOSED):
            compare("%s (options %d)" % (os.path.basename(path), options), data, options)
            checked += 1
    for what, message in composed_messages():
        data = message if isinstance(message, bytes) else message.as_bytes()
        for options in (HASHES, HASHES | ENCLOSED):
            compare("composed: %s (options %d)" % (what, options), data, options)
            checked += 1
    for reason, count in sorted(skipped_fields.items()):
        print("left out %d times: %s" % (count, DIFFERENCES[reason]))
    if failures:
        print("%d of %d scans differ" % (len(set(f.split(":")[0] for f in failures)), checked),
              file=sys.stderr)
        return 1
    print("%d scans agree with Python's email, %d fields and %d defects compared" % (
        checked, compared["fields"], compared["defects"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
