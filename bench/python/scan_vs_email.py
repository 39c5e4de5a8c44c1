#!/usr/bin/env python3
"""zuattach.scan against Python's email package over the same messages, in one run.

  scan_vs_email.py CORPUS [--runs N] [--email-runs N]

CORPUS is a message file or a folder (the 300 messages of scripts/gen_mail_corpus.py's mixed/,
which scripts/bench-python.sh makes). The messages are read into memory first. Python's email
parses each (policy default), walks its parts and decodes each attachment to count its bytes,
the walk of bench/scan/python_peer.py; zuattach.scan lists the attachments with their decoded
sizes, without hashes and with them (which decodes and hashes every attachment). Prints the
median time of the runs of each, the rate, and how many times faster the scanner is; the
target is 30 times.
"""
import argparse
import email
import email.policy
import statistics
import sys
import time

import zuattach
from bench_corpus import is_attachment, load, read_messages

TARGET = 30


def email_walk(messages):
    attachments = decoded = 0
    for data in messages:
        message = email.message_from_bytes(data, policy=email.policy.default)
        for part in message.walk():
            if not part.is_multipart() and is_attachment(part):
                attachments += 1
                decoded += len(part.get_payload(decode=True) or b"")
    return attachments, decoded


def scanner(hashes):
    def walk(messages):
        attachments = decoded = 0
        for data in messages:
            for attachment in zuattach.scan(data, hashes=hashes, nested=True).attachments:
                attachments += 1
                decoded += attachment.size
        return attachments, decoded
    return walk


def timed(walk, messages, runs):
    times, found = [], None
    for _ in range(runs):
        start = time.perf_counter()
        found = walk(messages)
        times.append(time.perf_counter() - start)
    return statistics.median(times), found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("corpus")
    parser.add_argument("--runs", type=int, default=5, help="runs of the scanner (median)")
    parser.add_argument("--email-runs", type=int, default=1, help="runs of email (median)")
    arguments = parser.parse_args()
    messages = read_messages(arguments.corpus)
    size = sum(len(data) for data in messages)
    print("%d messages, %.1f MB; load average %s on %d cores" % (
        len(messages), size / 1e6, " ".join("%.2f" % value for value in load()[0]),
        load()[1]))
    rows = [("Python email (policy default)", email_walk, arguments.email_runs),
            ("zuattach.scan", scanner(False), arguments.runs),
            ("zuattach.scan, hashes", scanner(True), arguments.runs)]
    results = {}
    print("%-32s %10s %12s %10s %14s %10s" % ("", "time (s)", "MB/s", "attachm.", "decoded (MB)",
                                             "x email"))
    for label, walk, runs in rows:
        seconds, (attachments, decoded) = timed(walk, messages, runs)
        results[label] = seconds
        print("%-32s %10.3f %12.1f %10d %14.1f %10.1f" % (
            label, seconds, size / 1e6 / seconds, attachments, decoded / 1e6,
            results[rows[0][0]] / seconds))
    ratio = results[rows[0][0]] / results["zuattach.scan"]
    print("zuattach.scan is %.1f times as fast as email (target %d): %s" % (
        ratio, TARGET, "met" if ratio >= TARGET else "NOT met"))
    print("load average after: %s" % " ".join("%.2f" % value for value in load()[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
