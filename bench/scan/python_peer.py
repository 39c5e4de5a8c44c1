#!/usr/bin/env python3
"""Python's email package as a peer of the message scanner: reads one message file, or every
file below a folder, and per message parses it (policy default), walks its parts and decodes
each attachment to count its bytes. Prints one summary line:

  messages M attachments A decoded D input I

The attachment rule, the same in gmime_peer.c: the walk descends into multiparts and into
enclosed messages (message/rfc822); every other part is a leaf, and a leaf is an attachment when
it has a file name (Content-Disposition filename or Content-Type name), or its disposition is
"attachment", or its type is neither text/plain nor text/html.

message_from_binary_file reads with universal newlines, so a quoted-printable or 8bit part of a
CRLF message decodes one byte shorter per line than GMime counts it.
"""
import email
import email.policy
import os
import sys


def message_files(path):
    if not os.path.isdir(path):
        return [path]
    found = []
    for folder, subfolders, names in os.walk(path):
        subfolders.sort()
        found.extend(os.path.join(folder, name) for name in sorted(names))
    return found


def is_attachment(part):
    return (part.get_filename() is not None or part.get_content_disposition() == "attachment"
            or part.get_content_type() not in ("text/plain", "text/html"))


def main():
    if len(sys.argv) != 2:
        print("usage: python_peer.py FILE|FOLDER", file=sys.stderr)
        return 2
    messages = attachments = decoded = size = 0
    for path in message_files(sys.argv[1]):
        with open(path, "rb") as source:
            message = email.message_from_binary_file(source, policy=email.policy.default)
            size += os.fstat(source.fileno()).st_size
        messages += 1
        for part in message.walk():
            if not part.is_multipart() and is_attachment(part):
                attachments += 1
                decoded += len(part.get_payload(decode=True) or b"")
    print("messages %d attachments %d decoded %d input %d" % (messages, attachments, decoded,
                                                              size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
