"""What the tests of the package zuattach share: the source tree, the built tool, Python's own
e-mail test corpus, and messages composed with email.

The package comes from PYTHONPATH (the build's python/ folder). ZU_TOOL names the built
zuattach for the tests that compare with `zuattach scan --json`. What is missing skips the
tests that need it, and fails them under CI=true.
"""

import base64
import email.policy
import os
import sysconfig
from email.message import EmailMessage

import pytest

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CORPUS = os.path.join(sysconfig.get_path("stdlib"), "test", "test_email", "data")


def missing(what):
    if os.environ.get("CI") == "true":
        pytest.fail(what)
    pytest.skip(what)


@pytest.fixture(scope="session")
def tool():
    path = os.environ.get("ZU_TOOL")
    if not path or not os.access(path, os.X_OK):
        missing("ZU_TOOL names no built zuattach")
    return path


@pytest.fixture(scope="session")
def corpus():
    """(path, bytes) of each message of Python's own e-mail tests, msg_*.txt."""
    if not os.path.isdir(CORPUS):
        missing("no e-mail test corpus at %s (Debian: libpython3.11-testsuite)" % CORPUS)
    paths = sorted(os.path.join(CORPUS, name) for name in os.listdir(CORPUS)
                   if name.startswith("msg_") and name.endswith(".txt"))
    messages = []
    for path in paths:
        with open(path, "rb") as message:
            messages.append((path, message.read()))
    return messages


@pytest.fixture(scope="session")
def report():
    """examples/mail/report.eml: five attachments, one of them an enclosed message."""
    with open(os.path.join(SOURCE, "examples", "mail", "report.eml"), "rb") as message:
        return message.read()


# Contents put into the composed messages, by file name, to compare what comes out with.
PDF = b"%PDF-1.4\n" + bytes(range(256)) * 40
TEXT = ("Zeile mit Umlauten: äöü ß – und = Zeichen\n" * 40).encode()
BINARY = b"\x00\x01\x02\xff" * 300
PNG = b"\x89PNG\r\n\x1a\n" + bytes(range(200)) * 3


def compose_messages():
    """(label, bytes, {part path: content}) of messages composed with email: the parts each
    holds, with the content of the attachments whose content is compared."""
    mixed = EmailMessage()
    mixed["Subject"] = "Dateien für dich"
    mixed["Message-ID"] = "<composed.1@example.org>"
    mixed.set_content("Hallo,\nanbei die Dateien.\n")
    mixed.add_attachment(PDF, maintype="application", subtype="pdf", filename="Bericht.pdf")
    mixed.add_attachment(TEXT, maintype="text", subtype="plain", filename="notizen.txt",
                         cte="quoted-printable")
    mixed.add_attachment(PNG, maintype="image", subtype="png", filename="Bericht.pdf")
    mixed.add_attachment(BINARY, maintype="application", subtype="octet-stream")
    mixed.add_attachment(b"unsafe", maintype="application", subtype="octet-stream",
                         filename="a:b?<c>.txt")
    yield "mixed", mixed.as_bytes(), {"2": PDF, "3": TEXT, "4": PNG, "5": BINARY}

    related = EmailMessage()
    related["Subject"] = "=?utf-8?q?Gr=C3=BC=C3=9Fe?="
    related["Message-ID"] = "<composed.2@example.org>"
    related.set_content("Text version\n")
    related.add_alternative('<p><img src="cid:logo@example.org"></p>\n', subtype="html")
    related.get_payload()[1].add_related(PNG, maintype="image", subtype="png",
                                         cid="<logo@example.org>", filename="logo.png")
    related.get_payload()[1].add_related(PNG, maintype="image", subtype="png",
                                         cid="<logo@example.org>")
    related.add_attachment(b"BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", maintype="text",
                           subtype="calendar")
    yield "related", related.as_bytes(), {"1.2.2": PNG}

    forwarded = EmailMessage()
    forwarded["Subject"] = "Fwd: Dateien"
    forwarded["Message-ID"] = "<composed.3@example.org>"
    forwarded.set_content("Weitergeleitet.\n")
    forwarded.add_attachment(mixed)
    untitled = EmailMessage()
    untitled.set_content("no subject here\n")
    forwarded.add_attachment(untitled)
    yield "forwarded", forwarded.as_bytes(), {"2.2": PDF, "2.3": TEXT}

    words = EmailMessage()
    words["Subject"] = "encoded words"
    words.set_content("Names in RFC 2047 and RFC 2231 form, and raw bytes.\n")
    for name in ("Grüße aus Köln.pdf", "見積書.xlsx"):
        words.add_attachment(b"x" * 10, maintype="application", subtype="octet-stream",
                             filename="placeholder")
        encoded = "=?utf-8?b?%s?=" % base64.b64encode(name.encode()).decode()
        words.get_payload()[-1].replace_header("Content-Disposition",
                                               'attachment; filename="%s"' % encoded)
    words.add_attachment(b"y" * 10, maintype="application", subtype="octet-stream",
                         filename=("utf-8", "", "Übersicht.txt"))
    words.add_attachment(b"z" * 10, maintype="application", subtype="octet-stream",
                         filename="placeholder")
    # A name in raw ISO 8859-1 bytes, as some mailers write it: read as UTF-8, U+FFFD each.
    raw = words.as_bytes().replace(b'filename="placeholder"', b'filename="Gr\xfc\xdfe.txt"')
    yield "names", raw, {}

    yield "mixed, CR LF", mixed.as_bytes(policy=email.policy.SMTP), {"2": PDF, "5": BINARY}

    single = EmailMessage()
    single["Subject"] = "only a document"
    single.set_content(PDF, maintype="application", subtype="pdf", filename="solo.pdf")
    yield "single part", single.as_bytes(), {"1": PDF}


@pytest.fixture(scope="session")
def composed():
    return list(compose_messages())
