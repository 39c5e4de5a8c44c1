#!/usr/bin/env python3
"""Python's email package over a Maildir, as a peer of `zuattach scan`: mailbox.Maildir reads
every message of cur/ and new/ and of the Maildir++ subfolders; each is parsed (policy default),
walked, and each attachment decoded to count its bytes. Standard output gets one JSON line per
message, in byte order of the file paths, as `zuattach scan --json` writes them:

  {"file": "...", "tags": {"Message-ID": ..., "Subject": ...}, "records": [{...}, ...]}

each record with the part's path (IMAP section number), type, file name when it has one,
Content-ID when it has one, and decoded size, under the tag names the scanner uses (Python's own
values: no made-up names, nothing made unique). Standard error gets the summary line:

  messages M attachments A decoded D input I

The walk and the attachment rule are python_peer.py's: it descends into multiparts and enclosed
messages (message/rfc822); a leaf is an attachment when it has a file name, or its disposition
is "attachment", or its type is neither text/plain nor text/html.
"""
import email
import email.policy
import json
import mailbox
import os
import sys

from python_peer import is_attachment


def read_message(source):
    """The Maildir's factory."""
    return email.message_from_binary_file(source, policy=email.policy.default)


def leaves(part, path=""):
    """(path, leaf) for every leaf below part, in the order of Message.walk()."""
    if part.get_content_maintype() == "multipart" and part.is_multipart():
        for number, child in enumerate(part.iter_parts(), 1):
            yield from leaves(child, "%s.%d" % (path, number) if path else str(number))
    elif part.is_multipart():
        # An enclosed message: a multipart body's parts are numbered below this part, a single
        # body is this part's ".1".
        own = path or "1"
        enclosed = part.get_payload(0)
        if enclosed.get_content_maintype() == "multipart" and enclosed.is_multipart():
            yield from leaves(enclosed, own)
        else:
            yield from leaves(enclosed, own + ".1")
    else:
        yield path or "1", part


def record(path, part):
    content = part.get_payload(decode=True) or b""
    fields = {"X-ZU-Part": path, "Content-Type": part.get_content_type()}
    if part.get_filename():
        fields["Content-Description"] = part.get_filename()
    if part["Content-ID"]:
        fields["Content-ID"] = str(part["Content-ID"]).strip().strip("<>")
    fields["X-ZU-Content-Size"] = str(len(content))
    return fields, len(content)


def message_files(path):
    """(file path, Maildir, key) of every message, in byte order of the paths: cur/ and new/
    of the Maildir and of its Maildir++ subfolders (".Name", one level, as Maildir++ has)."""
    root = mailbox.Maildir(path, factory=read_message, create=False)
    folders = [(path, root)] + [(os.path.join(path, "." + name), root.get_folder(name))
                                for name in root.list_folders()]
    # mailbox names no message's file in public; _lookup is how it finds one itself.
    found = [(os.path.join(folder_path, folder._lookup(key)), folder, key)
             for folder_path, folder in folders for key in folder.keys()]
    found.sort(key=lambda entry: os.fsencode(entry[0]))
    return found


def main():
    if len(sys.argv) != 2:
        print("usage: maildir_peer.py MAILDIR", file=sys.stderr)
        return 2
    messages = attachments = decoded = size = 0
    for path, folder, key in message_files(sys.argv[1]):
        message = folder[key]
        records = []
        for part_path, part in leaves(message):
            if is_attachment(part):
                fields, count = record(part_path, part)
                records.append(fields)
                decoded += count
        tags = {name: str(message[name]).strip() for name in ("Message-ID", "Subject")
                if message[name] is not None}
        print(json.dumps({"file": path, "tags": tags, "records": records}))
        messages += 1
        attachments += len(records)
        size += os.path.getsize(path)
    print("messages %d attachments %d decoded %d input %d" % (messages, attachments, decoded,
                                                              size), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
