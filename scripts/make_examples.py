#!/usr/bin/env python3
"""Writes the example mail under examples/ (or the folder given): a message, a small Maildir and
an mbox, composed with Python's email package from real file contents that this script makes
itself (one-page PDFs, PNG images, text). Dates, Message-IDs and boundaries are fixed, so every
run writes the same bytes; tests/examples checks that the committed files are what it writes.

  mail/report.eml  multipart/mixed: a multipart/alternative (text, and a multipart/related of
                   HTML and an inline PNG with a Content-ID), a PDF, a text file with an
                   RFC 2231 name, a CSV with an RFC 2047 name, and a forwarded message that holds
                   a PDF of its own. CRLF line ends, as a mail client saves a message.
  Maildir/         cur/, new/ and an empty tmp/ (a .gitkeep keeps it in git), and a Maildir++
                   subfolder .Archive/. File names carry no ':' (they must check out on Windows):
                   the flags follow '!', as some Windows mail tools write them. LF line ends.
  mail.mbox        four messages in mboxrd form: body lines starting "From " (after any '>')
                   get one more '>'.

The messages are built with the email package's classic classes (email.mime, Message and the
compat32 policy) and header text that needs no refolding, whose output has stayed the same
across Python versions.
"""
import argparse
import datetime
import os
import quopri
import struct
import sys
import zlib
from dataclasses import dataclass, field
from email import encoders
from email.charset import QP, Charset
from email.generator import BytesGenerator
from email.header import Header
from email.message import Message
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.policy import compat32
from email.quoprimime import header_encode
from email.utils import formataddr, parsedate_to_datetime
from io import BytesIO
from typing import List, Optional, Union

ANNA = ("Anna Schäfer", "anna.schaefer@example.org")
BEN = ("Ben Okafor", "ben.okafor@example.com")
CLARA = ("Clara Jovanović", "clara@example.net")


def make_pdf(lines):
    """A one-page PDF showing the lines in Helvetica, with a correct cross-reference table."""
    text = ["BT /F1 14 Tf 72 770 Td 18 TL"]
    for line in lines:
        escaped = line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
        text.append("(%s) '" % escaped)
    text.append("ET")
    stream = ("\n".join(text) + "\n").encode("latin-1")
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n%sendstream" % (len(stream), stream),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ]
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1,
                                                                               xref)
    return bytes(out)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def make_png(width, height, palette, pixel):
    """An 8-bit palette PNG; pixel(x, y) gives the palette index. The image data is one stored
    (uncompressed) deflate block, so the bytes do not depend on the zlib at hand."""
    rows = b"".join(b"\0" + bytes(pixel(x, y) for x in range(width)) for y in range(height))
    assert len(rows) <= 0xFFFF
    deflate = (b"\x78\x01\x01" + struct.pack("<HH", len(rows), len(rows) ^ 0xFFFF) + rows +
               struct.pack(">I", zlib.adler32(rows)))
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"PLTE", b"".join(bytes(colour) for colour in palette)) +
            png_chunk(b"IDAT", deflate) + png_chunk(b"IEND", b""))


def bar_chart():
    """Four bars of a quarter's figures on white."""
    heights = [14, 22, 18, 27]
    palette = [(255, 255, 255), (40, 90, 160), (200, 60, 50), (120, 120, 120)]

    def pixel(x, y):
        if y == 31:
            return 3
        bar, within = divmod(x - 4, 14)
        if 0 <= bar < 4 and within < 10 and 31 - y <= heights[bar]:
            return 1 if bar < 3 else 2
        return 0

    return make_png(60, 32, palette, pixel)


def photo(colour_a, colour_b):
    """A small two-colour picture: a disc on a background."""
    def pixel(x, y):
        return 1 if (x - 20) ** 2 + (y - 14) ** 2 < 100 else 0

    return make_png(40, 28, [colour_a, colour_b], pixel)


@dataclass
class Attachment:
    """A file put into a message, and what reading it back must give: its name, its type and
    its decoded bytes (text with the message's line ends)."""
    filename: str
    content_type: str
    content: bytes
    naming: str = "plain"  # plain, rfc2231 (filename*=utf-8''...) or rfc2047 ("=?utf-8?q?...")
    content_id: Optional[str] = None


@dataclass
class Example:
    """One message: its headers, its texts and what it carries, in the order of the walk."""
    sender: tuple
    recipient: tuple
    subject: str
    date: str
    message_id: str
    text: str
    html: Optional[str] = None
    inline: Optional[Attachment] = None
    attachments: List[Union[Attachment, "Example"]] = field(default_factory=list)
    envelope_sender: Optional[str] = None  # for the "From " line in an mbox


def header_text(value):
    """A header value in ASCII: as it is when it is ASCII, else RFC 2047 words."""
    try:
        value.encode("ascii")
        return value
    except UnicodeEncodeError:
        return Header(value, "utf-8").encode()


def text_part(text, subtype, linesep):
    charset = Charset("utf-8")
    charset.body_encoding = QP
    part = MIMEText(text.replace("\n", linesep), subtype, charset)
    del part["MIME-Version"]
    return part


def attachment_part(attachment, disposition):
    part = Message()
    type_parameters = {}
    if attachment.content_type.startswith("text/"):
        type_parameters["charset"] = "utf-8"
    if attachment.naming == "rfc2047":
        # The form many mail clients write, though RFC 2047 does not allow it in parameters.
        words = header_encode(attachment.filename.encode(), "utf-8")
        type_parameters["name"] = words
    part.add_header("Content-Type", attachment.content_type, **type_parameters)
    if attachment.naming == "rfc2047":
        part["Content-Disposition"] = '%s; filename="%s"' % (disposition, words)
    elif attachment.naming == "rfc2231":
        part.add_header("Content-Disposition", disposition,
                        filename=("utf-8", "", attachment.filename))
    else:
        part.add_header("Content-Disposition", disposition, filename=attachment.filename)
    if attachment.content_id:
        part["Content-ID"] = "<%s>" % attachment.content_id
    if attachment.content_type == "text/plain":
        part["Content-Transfer-Encoding"] = "quoted-printable"
        part.set_payload(quopri.encodestring(attachment.content).decode("ascii"))
    else:
        part.set_payload(attachment.content)
        encoders.encode_base64(part)
    return part


def multipart(subtype, tag, parts):
    part = MIMEMultipart(subtype, "=_%s_%s" % (tag, subtype), parts)
    del part["MIME-Version"]
    return part


def forwarded_part(example, linesep, tag):
    part = Message()
    name = example.subject + ".eml"
    part.add_header("Content-Type", "message/rfc822", name=name)
    part.add_header("Content-Disposition", "attachment", filename=name)
    part.attach(message(example, linesep, tag))
    return part


def message(example, linesep, tag):
    """The message as email's object tree; tag makes its boundaries."""
    body = text_part(example.text, "plain", linesep)
    if example.html is not None:
        html = text_part(example.html, "html", linesep)
        if example.inline:
            html = multipart("related", tag, [html, attachment_part(example.inline, "inline")])
        body = multipart("alternative", tag, [body, html])
    parts = [body]
    for number, item in enumerate(example.attachments, 1):
        if isinstance(item, Example):
            parts.append(forwarded_part(item, linesep, "%s.%d" % (tag, number)))
        else:
            parts.append(attachment_part(item, "attachment"))
    root = multipart("mixed", tag, parts) if len(parts) > 1 else body
    content_headers = [(name, value) for name, value in root.items()
                       if name.lower() != "mime-version"]
    for name, _ in content_headers:
        del root[name]
    del root["MIME-Version"]
    root["From"] = formataddr(example.sender, "utf-8")
    root["To"] = formataddr(example.recipient, "utf-8")
    root["Subject"] = header_text(example.subject)
    root["Date"] = example.date
    root["Message-ID"] = example.message_id
    root["MIME-Version"] = "1.0"
    for name, value in content_headers:
        root[name] = value
    return root


def message_bytes(example, linesep, tag):
    out = BytesIO()
    policy = compat32.clone(linesep=linesep)
    BytesGenerator(out, mangle_from_=False, policy=policy).flatten(message(example, linesep, tag))
    return out.getvalue()


def mboxrd(examples):
    """The messages in mboxrd form: a "From " line before each, an empty line after each, and
    one more '>' before every line that starts ">*From "."""
    out = bytearray()
    for example, text in examples:
        out += b"From %s %s\n" % (example.envelope_sender.encode(), envelope_date(example.date))
        for line in text.split(b"\n")[:-1]:
            if line.lstrip(b">").startswith(b"From "):
                line = b">" + line
            out += line + b"\n"
        out += b"\n"
    return bytes(out)


def envelope_date(date):
    """The Date field's time in UTC as asctime writes it, in English whatever the locale."""
    utc = parsedate_to_datetime(date).astimezone(datetime.timezone.utc)
    return b"%s %s %2d %02d:%02d:%02d %d" % (
        b"Mon Tue Wed Thu Fri Sat Sun".split()[utc.weekday()],
        b"Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()[utc.month - 1], utc.day,
        utc.hour, utc.minute, utc.second, utc.year)


def report():
    chart = Attachment("chart.png", "image/png", bar_chart(), content_id="chart.q3@example.org")
    offer = Example(
        CLARA, ANNA, "Angebot 2023-117", "Thu, 09 Nov 2023 16:20:00 +0100",
        "<offer.2023-117@example.net>",
        "Hallo Anna,\n\nanbei unser Angebot 2023-117.\n\nViele Grüße\nClara\n",
        attachments=[Attachment("Angebot 2023-117.pdf", "application/pdf",
                                make_pdf(["Angebot 2023-117", "Positionen 1 bis 4",
                                          "Gueltig bis 30.11.2023"]))])
    return Example(
        ANNA, BEN, "Quartalsbericht Q3 – Zahlen und Übersicht",
        "Tue, 14 Nov 2023 22:13:20 +0100", "<report.q3.20231114@example.org>",
        "Hallo Ben,\n\nhier der Bericht für das dritte Quartal, die Übersicht\n"
        "der Tafel und die Zahlen für März. Claras Angebot hänge ich\n"
        "weitergeleitet an.\n\nGrüße\nAnna\n",
        html="<html><body><p>Hallo Ben,</p>\n<p>hier der Bericht f&uuml;r das dritte Quartal:</p>\n"
        '<p><img src="cid:chart.q3@example.org" alt="Umsatz Q3"></p>\n'
        "<p>Gr&uuml;&szlig;e<br>Anna</p></body></html>\n",
        inline=chart,
        attachments=[
            Attachment("Quartalsbericht Q3.pdf", "application/pdf",
                       make_pdf(["Quartalsbericht Q3 2023", "Umsatz: 81.000 EUR",
                                 "Kosten: 64.500 EUR"])),
            Attachment("Tafel Übersicht.txt", "text/plain",
                       "Tafel Übersicht\r\n\r\nRaum 1: Montag, Mittwoch\r\n"
                       "Raum 2: Dienstag, Donnerstag\r\nRaum 3: Freitag\r\n".encode(),
                       naming="rfc2231"),
            Attachment("Zahlen März.csv", "text/csv",
                       "Tag;Umsatz\r\n1;2300\r\n2;2150\r\n3;2790\r\n".encode(), naming="rfc2047"),
            offer,
        ])


def maildir():
    """(relative path, Example) of the Maildir's messages."""
    return [
        ("Maildir/new/1700000000.M1P1.example", Example(
            BEN, ANNA, "Fotos vom Wochenende", "Tue, 14 Nov 2023 23:13:20 +0100",
            "<photos.1@example.com>", "Hi Anna,\n\ntwo pictures from Saturday.\n\nBen\n",
            attachments=[Attachment("IMG_0412.png", "image/png",
                                    photo((250, 250, 240), (230, 120, 30))),
                         Attachment("IMG_0413.png", "image/png",
                                    photo((200, 220, 255), (30, 60, 120)))])),
        ("Maildir/cur/1700000001.M2P1.example!2,S", Example(
            CLARA, ANNA, "Termin am Dienstag", "Tue, 14 Nov 2023 23:13:21 +0100",
            "<meeting.7@example.net>",
            "Hallo Anna,\n\npasst dir Dienstag um 10 Uhr?\n\nClara\n")),
        ("Maildir/cur/1700000002.M3P1.example!2,RS", Example(
            ANNA, BEN, "Re: Protokoll", "Tue, 14 Nov 2023 23:13:22 +0100",
            "<minutes.reply.3@example.org>",
            "Ben,\n\ndas Protokoll vom Dienstag hängt an.\n\nAnna\n",
            attachments=[Attachment("Protokoll 2023-11-14.pdf", "application/pdf",
                                    make_pdf(["Protokoll 14.11.2023", "1. Zahlen Q3",
                                              "2. Raumplan"]))])),
        ("Maildir/.Archive/cur/1690000000.M4P1.example!2,S", Example(
            ANNA, CLARA, "Raumplan", "Sat, 22 Jul 2023 06:13:20 +0200",
            "<rooms.1@example.org>", "Clara,\n\nder Raumplan und meine Notizen.\n\nAnna\n",
            attachments=[Attachment("Übersicht.png", "image/png", bar_chart(),
                                    naming="rfc2231"),
                         Attachment("notes.txt", "text/plain",
                                    b"Room 1: projector broken\nRoom 3: free on Fridays\n")])),
        ("Maildir/.Archive/new/1690000001.M5P1.example", Example(
            BEN, ANNA, "Newsletter Juli", "Sat, 22 Jul 2023 06:13:21 +0200",
            "<newsletter.2023-07@example.com>",
            "Newsletter Juli\n\nNeues aus dem Team.\n",
            html="<html><body><h1>Newsletter Juli</h1><p>Neues aus dem Team.</p></body></html>\n")),
    ]


def mbox():
    """The mbox's messages, in order."""
    return [
        Example(ANNA, BEN, "Minutes", "Mon, 13 Nov 2023 09:02:11 +0100", "<mbox.1@example.org>",
                "Ben,\n\nFrom the minutes of last week: the room is booked.\n"
                "Fromage for the party is ordered too.\n\nAnna\n",
                envelope_sender="anna.schaefer@example.org"),
        Example(BEN, ANNA, "Re: Minutes", "Mon, 13 Nov 2023 10:15:40 +0100",
                "<mbox.2@example.com>",
                "Anna wrote:\n>From the minutes of last week: the room is booked.\n\n"
                "Thanks. The plan is attached.\n\nBen\n",
                attachments=[Attachment("plan.png", "image/png", bar_chart())],
                envelope_sender="ben.okafor@example.com"),
        Example(CLARA, ANNA, "Angebot", "Tue, 14 Nov 2023 18:30:05 +0100", "<mbox.3@example.net>",
                "Hallo Anna,\n\nanbei das Angebot.\n\nClara\n",
                attachments=[Attachment("Angebot.pdf", "application/pdf",
                                        make_pdf(["Angebot", "Gueltig bis 30.11.2023"]))],
                envelope_sender="clara@example.net"),
        Example(ANNA, CLARA, "Re: Angebot", "Wed, 15 Nov 2023 13:00:00 +0100",
                "<mbox.4@example.org>",
                "Clara,\n\ndanke, passt so.\n\nAnna\n", envelope_sender="anna.schaefer@example.org"),
    ]


def files():
    """Every file this script writes: {path relative to the output folder: bytes}."""
    out = {"mail/report.eml": message_bytes(report(), "\r\n", "report")}
    for number, (path, example) in enumerate(maildir(), 1):
        out[path] = message_bytes(example, "\n", "maildir%d" % number)
    for folder in ("Maildir/tmp", "Maildir/.Archive/tmp"):
        out[folder + "/.gitkeep"] = b""
    out["Maildir/.Archive/maildirfolder"] = b""
    out["mail.mbox"] = mboxrd([(example, message_bytes(example, "\n", "mbox%d" % number))
                               for number, example in enumerate(mbox(), 1)])
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                             "examples"),
                        help="folder to write into (default: the repository's examples/)")
    args = parser.parse_args()
    for path, content in files().items():
        target = os.path.join(args.out, *path.split("/"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as out:
            out.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
