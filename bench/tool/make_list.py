#!/usr/bin/env python3
"""Writes an attachment list of N records in one of the tool's forms, for the scripts that time
the tool and measure its memory.

  make_list.py FORM N OUT [--ids PREFIX]

FORM is mime, tags (a message text with a tag block) or json. Record i has the display name
"file<i>.txt" and the attachment id "<PREFIX><i>" (PREFIX "c" unless given), so two lists made
with different prefixes pair record by record in a merge.
"""
import argparse
import json
import sys

BOUNDARY = "ZuAttach_bench"


def records(count, prefix):
    for i in range(count):
        yield "file%d.txt" % i, "%s%d" % (prefix, i)


def write_mime(out, count, prefix):
    out.write("MIME-Version: 1.0\r\n")
    out.write("Content-Type: multipart/mixed; boundary=%s\r\n" % BOUNDARY)
    out.write("Message-ID: <bench@example.org>\r\n\r\n")
    for name, ident in records(count, prefix):
        out.write("--%s\r\nContent-Description: %s\r\nContent-ID: %s\r\n\r\n\r\n"
                  % (BOUNDARY, name, ident))
    out.write("--%s--\r\n" % BOUNDARY)


def write_tags(out, count, prefix):
    out.write("A message.\n <<ZUBEGIN>> <<UID:<bench@example.org>>>")
    for name, ident in records(count, prefix):
        out.write("<<%s::%s>>" % (ident, name))
    out.write(" <<ZUEND>> ")


def write_json(out, count, prefix):
    out.write('{\n  "tags": {\n    "Message-ID": "<bench@example.org>"\n  },\n  "records": [')
    for i, (name, ident) in enumerate(records(count, prefix)):
        out.write(",\n" if i else "\n")
        out.write('    {\n      "Content-Description": %s,\n      "Content-ID": %s\n    }'
                  % (json.dumps(name), json.dumps(ident)))
    out.write("\n  ]\n}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("form", choices=["mime", "tags", "json"])
    parser.add_argument("count", type=int)
    parser.add_argument("out")
    parser.add_argument("--ids", default="c")
    args = parser.parse_args()
    writer = {"mime": write_mime, "tags": write_tags, "json": write_json}[args.form]
    with open(args.out, "w", newline="", buffering=1 << 20) as out:
        writer(out, args.count, args.ids)
    return 0


if __name__ == "__main__":
    sys.exit(main())
