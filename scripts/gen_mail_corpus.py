#!/usr/bin/env python3
"""Writes the generated mail corpora that the scanner benchmarks read, into a cache folder
(default build/cache/mail), once: a corpus whose folder and stamp are there is reused.

  single/   one message: a short text body and one 10 MiB base64 attachment;
  mixed/    300 messages of mixed shapes, about 500 MB;
  maildir/  a Maildir (cur/, new/, tmp/) of 10,000 messages, about 1 GB.

Every message is composed with Python's email package; the large bodies stand in the composed
tree as placeholders and are written as base64 or quoted-printable text in their place, which is
what makes 1.5 GB take seconds rather than minutes. --self-test parses a sample of the written
files back with email (policy default) and compares every part with the content it was made
from. Each message draws from its own seeded random source, so the same files come every time
and any message can be made again on its own.

Shapes. Attachment counts follow weights 1/n^s (most mail carries one or two, a few carry many),
s chosen so that the totals come out about as large as the benchmarks want; sizes are
log-uniform. Attachment contents are random bytes, except text attachments (text drawn from a
fixed pool, quoted-printable). A third of the messages carry an inline image in a
multipart/related inside a multipart/alternative; some name their files in RFC 2231 or RFC 2047
form; some forward a message (message/rfc822) that holds attachments of its own. single/ and
mixed/ are .eml files with CRLF or LF line ends as mail clients save them; the Maildir has LF,
as delivery agents store it.
"""
import argparse
import base64
import binascii
import datetime
import email
import email.policy
import email.utils
import hashlib
import io
import math
import os
import random
import re
import shutil
import sys
from dataclasses import dataclass, field
from email.generator import BytesGenerator
from email.message import EmailMessage, Message
from typing import List, Optional

# Part of every stamp: change it when the files this script writes change.
GENERATOR_VERSION = "1"

KIB = 1024
MIB = 1024 * KIB


@dataclass(frozen=True)
class Corpus:
    name: str
    messages: int
    max_attachments: int
    count_exponent: float  # attachment counts weighted 1/n^s
    min_size: int
    max_size: int
    maildir: bool


MIXED = Corpus("mixed", 300, 20, 1.2, 1 * KIB, 2 * MIB, maildir=False)
MAILDIR = Corpus("maildir", 10000, 10, 2.0, 1 * KIB, 200 * KIB, maildir=True)
SINGLE_NAME = "single"
SINGLE_SIZE = 10 * MIB
CORPUS_NAMES = (SINGLE_NAME, MIXED.name, MAILDIR.name)

INLINE_IMAGE_MAX = 200 * KIB
FORWARD_SHARE = 0.15

# (type, extension, weight); text/plain is written quoted-printable, the rest base64.
ATTACHMENT_TYPES = [
    ("application/pdf", "pdf", 25),
    ("image/png", "png", 15),
    ("image/jpeg", "jpg", 20),
    ("application/zip", "zip", 15),
    ("text/plain", "txt", 15),
    ("application/octet-stream", "bin", 10),
]
ASCII_STEMS = ["report", "invoice", "scan", "photo", "minutes", "backup", "data", "notes",
               "contract", "IMG_2041", "budget 2024", "slides-final", "Q3 figures"]
UTF8_STEMS = ["Tafel Übersicht", "Grüße aus Köln", "Protokoll März", "Résumé été",
              "Смета на ремонт", "見積書", "Ölpreis – Prognose", "Straßenplan"]
WORDS = ("der die und in zu den das nicht von sie ist des sich mit dem dass er es ein ich auf "
         "so eine auch als an nach wie im für Grüße Übersicht schön Bär Öl Fuß Straße très été "
         "the of and to a in is it you that he was for on are with as I his they be at one have "
         "= 100% = 3 * 4;").split()

POLICY_CRLF = email.policy.SMTP.clone(refold_source="none")
POLICY_LF = email.policy.default.clone(refold_source="none")
PLACEHOLDER = re.compile(rb"@@ZU-BODY-(\d{6})@@")
FIRST_DATE = datetime.datetime(2023, 11, 14, 22, 13, 20,
                               tzinfo=datetime.timezone(datetime.timedelta(hours=1)))


@dataclass
class Leaf:
    """One body part with content: what is put in, and what parsing it back must give."""
    content_type: str
    content: bytes
    encoding: str  # "base64" or "quoted-printable"
    filename: Optional[str] = None
    naming: str = "ascii"  # ascii, rfc2231 (by email), rfc2047 (quoted words), type-name
    content_id: Optional[str] = None


@dataclass
class Plan:
    """One message: its headers, its body shape and its attachments in order."""
    subject: str
    date: datetime.datetime
    message_id: str
    linesep: str
    body: str  # plain, alternative or related
    text: str
    inline_image: Optional[Leaf] = None
    attachments: List[object] = field(default_factory=list)  # Leaf or (subject, Plan)


class TextPool:
    """Lines of text, the same every run, from which text attachments are cut."""

    def __init__(self):
        rng = random.Random("zuattach-corpus-text")
        self.lines = []
        for _ in range(4096):
            words = rng.choices(WORDS, k=rng.randint(6, 14))
            self.lines.append(" ".join(words))

    def take(self, rng, size, linesep):
        out, length = [], 0
        index = rng.randrange(len(self.lines))
        while length < size:
            line = self.lines[index % len(self.lines)] + linesep
            out.append(line)
            length += len(line.encode())
            index += 1
        return "".join(out).encode()


TEXT_POOL = TextPool()


def log_uniform(rng, low, high):
    return int(math.exp(rng.uniform(math.log(low), math.log(high))))


def attachment_count(rng, corpus):
    counts = range(1, corpus.max_attachments + 1)
    return rng.choices(counts, weights=[n ** -corpus.count_exponent for n in counts])[0]


def random_name(rng, extension):
    roll = rng.random()
    if roll < 0.15:
        return rng.choice(UTF8_STEMS) + "." + extension, "rfc2231"
    if roll < 0.30:
        return rng.choice(UTF8_STEMS) + "." + extension, "rfc2047"
    if roll < 0.33:  # long enough for email to split it into RFC 2231 continuations
        return "Sehr langer Dateiname für das Archiv " * 3 + "Ende." + extension, "rfc2231"
    stem = rng.choice(ASCII_STEMS) + "-%03d" % rng.randrange(1000)
    return stem + "." + extension, "type-name" if roll < 0.40 else "ascii"


def random_attachment(rng, corpus, linesep):
    types = [t for t, _, _ in ATTACHMENT_TYPES]
    weights = [w for _, _, w in ATTACHMENT_TYPES]
    content_type = rng.choices(types, weights=weights)[0]
    extension = next(e for t, e, _ in ATTACHMENT_TYPES if t == content_type)
    size = log_uniform(rng, corpus.min_size, corpus.max_size)
    filename, naming = random_name(rng, extension)
    if content_type == "text/plain":
        return Leaf(content_type, TEXT_POOL.take(rng, size, linesep), "quoted-printable",
                    filename, naming)
    return Leaf(content_type, rng.randbytes(size), "base64", filename, naming)


def body_text(rng, linesep):
    return TEXT_POOL.take(rng, rng.randint(200, 1500), linesep).decode()


def plan_message(corpus, index):
    rng = random.Random("zuattach-corpus/%s/%d" % (corpus.name, index))
    linesep = "\n" if corpus.maildir or rng.random() < 0.5 else "\r\n"
    if index % 3 == 0:
        body = "related"
    else:
        body = rng.choice(["plain", "alternative"])
    subject = rng.choice(["Unterlagen", "Zahlen für %d" % (2000 + index % 25),
                          "Grüße und Anhänge", "Fotos vom Wochenende", "Re: Angebot"])
    plan = Plan(subject="%s #%d" % (subject, index),
                date=FIRST_DATE + datetime.timedelta(minutes=37 * index),
                message_id="<%s.%d@bench.zuattach.example>" % (corpus.name, index),
                linesep=linesep, body=body, text=body_text(rng, linesep))
    if body == "related":
        plan.inline_image = Leaf("image/png",
                                 rng.randbytes(log_uniform(rng, 1 * KIB, INLINE_IMAGE_MAX)),
                                 "base64", "image%03d.png" % (index % 1000),
                                 content_id="img%d.%s@bench.zuattach.example" % (index,
                                                                                 corpus.name))
    count = attachment_count(rng, corpus)
    leaves = [random_attachment(rng, corpus, linesep) for _ in range(count)]
    if rng.random() < FORWARD_SHARE:
        enclosed = rng.randint(1, min(3, count))
        inner = Plan(subject="Fwd: Unterlagen %d" % index,
                     date=plan.date - datetime.timedelta(days=2),
                     message_id="<%s.%d.fwd@bench.zuattach.example>" % (corpus.name, index),
                     linesep=linesep, body="plain", text=body_text(rng, linesep),
                     attachments=leaves[:enclosed])
        position = rng.randint(0, count - enclosed)
        leaves = leaves[enclosed:]
        leaves.insert(position, inner)
    plan.attachments = leaves
    return plan


def plan_single():
    rng = random.Random("zuattach-corpus/single")
    plan = Plan(subject="Die Datei, um die du gebeten hast", date=FIRST_DATE,
                message_id="<single.0@bench.zuattach.example>", linesep="\r\n", body="plain",
                text=body_text(rng, "\r\n"))
    plan.attachments = [Leaf("application/octet-stream", rng.randbytes(SINGLE_SIZE), "base64",
                             "random-10MiB.bin")]
    return plan


class Composer:
    """Turns a Plan into message text: email composes the tree with a placeholder for each
    body, and the encoded bodies are written in their places."""

    def __init__(self, plan, tag):
        self.plan = plan
        self.tag = tag
        self.bodies = []
        self.boundaries = 0

    def encoded(self, leaf):
        if leaf.encoding == "base64":
            text = base64.encodebytes(leaf.content).rstrip(b"\n")
            return text.replace(b"\n", b"\r\n") if self.plan.linesep == "\r\n" else text
        # The content's own line ends stay hard breaks; its last one stays, so that the body
        # decodes to the content exactly (the line end before the delimiter is not the body's).
        return binascii.b2a_qp(leaf.content, istext=True)

    def placeholder(self, leaf):
        self.bodies.append(self.encoded(leaf))
        return "@@ZU-BODY-%06d@@" % (len(self.bodies) - 1)

    def boundary(self):
        self.boundaries += 1
        return "=_zu_%s_%d" % (self.tag, self.boundaries)

    def multipart(self, subtype, parts, headers=()):
        part = EmailMessage(policy=POLICY_LF)
        for name, value in headers:
            part[name] = value
        part["Content-Type"] = "multipart/" + subtype
        for child in parts:
            part.attach(child)
        part.set_boundary(self.boundary())
        return part

    def text_part(self, subtype, text):
        part = EmailMessage(policy=POLICY_LF)
        part.set_content(text, subtype=subtype)
        return part

    def leaf_part(self, leaf, disposition="attachment"):
        if leaf.naming == "rfc2047":
            # email writes parameters only in RFC 2231 form; the quoted encoded words that many
            # clients write go in as raw header text.
            words = "=?utf-8?b?%s?=" % base64.b64encode(leaf.filename.encode()).decode()
            part = Message()
            part["Content-Type"] = '%s; name="%s"' % (leaf.content_type, words)
            part["Content-Disposition"] = '%s; filename="%s"' % (disposition, words)
        else:
            part = EmailMessage(policy=POLICY_LF)
            part["Content-Type"] = leaf.content_type
            if leaf.content_type.startswith("text/"):
                part.set_param("charset", "utf-8")
            if leaf.naming == "type-name":
                part.set_param("name", leaf.filename)
            else:
                part.add_header("Content-Disposition", disposition, filename=leaf.filename)
        if leaf.content_id:
            part["Content-ID"] = "<%s>" % leaf.content_id
        part["Content-Transfer-Encoding"] = leaf.encoding
        part.set_payload(self.placeholder(leaf))
        return part

    def forwarded_part(self, inner):
        part = EmailMessage(policy=POLICY_LF)
        part["Content-Type"] = "message/rfc822"
        part["Content-Disposition"] = "attachment"
        part.set_payload([self.message(inner)])
        return part

    def body(self, plan):
        text = self.text_part("plain", plan.text)
        if plan.body == "plain":
            return text
        html = self.text_part("html", "<html><body><p>%s</p>%s</body></html>\n" % (
            plan.text.replace(plan.linesep, "<br>"),
            '<img src="cid:%s">' % plan.inline_image.content_id if plan.inline_image else ""))
        if plan.body == "related":
            html = self.multipart("related", [html, self.leaf_part(plan.inline_image, "inline")])
        return self.multipart("alternative", [text, html])

    def message(self, plan):
        headers = [("From", "Anna Schäfer <anna@example.org>"),
                   ("To", "Ben Okafor <ben@example.com>"),
                   ("Subject", plan.subject),
                   ("Date", email.utils.format_datetime(plan.date)),
                   ("Message-ID", plan.message_id),
                   ("MIME-Version", "1.0")]
        parts = [self.body(plan)]
        for item in plan.attachments:
            if isinstance(item, Plan):
                parts.append(self.forwarded_part(item))
            else:
                parts.append(self.leaf_part(item))
        return self.multipart("mixed", parts, headers)

    def chunks(self):
        """The message text as a list of byte strings, in order."""
        out = io.BytesIO()
        policy = POLICY_CRLF if self.plan.linesep == "\r\n" else POLICY_LF
        BytesGenerator(out, policy=policy, mangle_from_=False).flatten(self.message(self.plan))
        pieces = PLACEHOLDER.split(out.getvalue())
        for i in range(1, len(pieces), 2):
            pieces[i] = self.bodies[int(pieces[i])]
        return pieces


def expected_leaves(plan):
    """The leaves parsing gives back, in walk order: (type, filename, content or None)."""
    leaves = [("text/plain", None, None)]
    if plan.body != "plain":
        leaves.append(("text/html", None, None))
    if plan.inline_image:
        image = plan.inline_image
        leaves.append((image.content_type, image.filename, image.content))
    for item in plan.attachments:
        if isinstance(item, Plan):
            leaves.extend(expected_leaves(item))
        else:
            leaves.append((item.content_type, item.filename, item.content))
    return leaves


def write_message(path, plan, tag):
    with open(path, "wb") as out:
        out.writelines(Composer(plan, tag).chunks())


def maildir_name(index):
    # A tenth has just been delivered (new/, no flags); the rest has been seen (cur/).
    name = "%d.M%dP4242.bench.zuattach.example" % (1700000000 + index, index)
    return ("new/" + name) if index % 10 == 9 else ("cur/" + name + ":2,S")


def corpus_files():
    """(corpus name, relative path, plan maker) for every message of every corpus."""
    files = {SINGLE_NAME: [("message.eml", plan_single)]}
    files[MIXED.name] = [("%04d.eml" % i, lambda i=i: plan_message(MIXED, i))
                         for i in range(MIXED.messages)]
    files[MAILDIR.name] = [(maildir_name(i), lambda i=i: plan_message(MAILDIR, i))
                           for i in range(MAILDIR.messages)]
    return files


def stamp_text(name):
    return "gen_mail_corpus %s %s\n" % (GENERATOR_VERSION, name)


def ensure_corpus(cache, name, files):
    folder = os.path.join(cache, name)
    stamp = folder + ".stamp"
    if os.path.isdir(folder) and os.path.exists(stamp):
        with open(stamp) as existing:
            if existing.read() == stamp_text(name):
                print("%s: reusing %s" % (name, folder))
                return
    for stale in (folder, stamp):
        if os.path.isdir(stale):
            shutil.rmtree(stale)
        elif os.path.exists(stale):
            os.remove(stale)
    partial = os.path.join(cache, "." + name + ".partial")
    shutil.rmtree(partial, ignore_errors=True)
    for sub in (["cur", "new", "tmp"] if name == MAILDIR.name else []):
        os.makedirs(os.path.join(partial, sub))
    os.makedirs(partial, exist_ok=True)
    size = 0
    for index, (relative, make_plan) in enumerate(files):
        path = os.path.join(partial, relative)
        write_message(path, make_plan(), "%s%d" % (name, index))
        size += os.path.getsize(path)
    os.rename(partial, folder)
    with open(stamp, "w") as out:
        out.write(stamp_text(name))
    print("%s: wrote %d messages, %.1f MB, into %s" % (name, len(files), size / 1e6, folder))


def parsed_leaves(path):
    with open(path, "rb") as source:
        message = email.message_from_binary_file(source, policy=email.policy.default)
    return [(part.get_content_type(), part.get_filename(), part.get_payload(decode=True))
            for part in message.walk() if not part.is_multipart()]


def digest(content, content_type):
    if content is None:
        return None
    if content_type.startswith("text/"):
        # message_from_binary_file reads with universal newlines: CRLF comes back as LF.
        content = content.replace(b"\r\n", b"\n")
    return len(content), hashlib.sha256(content).hexdigest()


def check_message(path, plan):
    """A list of what differs between the parsed file and its plan; empty when they agree."""
    got = parsed_leaves(path)
    want = expected_leaves(plan)
    if [(t, n) for t, n, _ in got] != [(t, n) for t, n, _ in want]:
        return ["parts differ: %r != %r" % ([(t, n) for t, n, _ in got],
                                             [(t, n) for t, n, _ in want])]
    return ["%s %r: decoded %r, made %r" % (t, n, digest(g, t), digest(c, t))
            for (t, n, g), (_, _, c) in zip(got, want)
            if c is not None and digest(g, t) != digest(c, t)]


def self_test(cache, files):
    """Parses a sample of every corpus back and compares it with what it was made from."""
    failures = 0
    for name, entries in files.items():
        step = max(1, len(entries) // 40)
        for relative, make_plan in entries[::step]:
            for problem in check_message(os.path.join(cache, name, relative), make_plan()):
                print("%s/%s: %s" % (name, relative, problem), file=sys.stderr)
                failures += 1
        print("%s: checked %d of %d messages" % (name, len(entries[::step]), len(entries)))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("cache", nargs="?", default=os.path.join("build", "cache", "mail"),
                        help="folder of the corpora (default build/cache/mail)")
    parser.add_argument("--only", choices=CORPUS_NAMES, action="append",
                        help="make (and check) only this corpus; may be repeated")
    parser.add_argument("--self-test", action="store_true",
                        help="parse a sample of the files back and compare with their content")
    args = parser.parse_args()
    os.makedirs(args.cache, exist_ok=True)
    files = {name: entries for name, entries in corpus_files().items()
             if not args.only or name in args.only}
    for name, entries in files.items():
        ensure_corpus(args.cache, name, entries)
    if args.self_test:
        failures = self_test(args.cache, files)
        if failures:
            print("self-test: %d differences" % failures, file=sys.stderr)
            return 1
        print("self-test: every sampled message parses back as it was made")
    return 0


if __name__ == "__main__":
    sys.exit(main())
