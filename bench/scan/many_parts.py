#!/usr/bin/env python3
"""Writes one message of PARTS tiny attachments (35 bytes each), for the memory a scan's records
take: the parts are so small that the records, not the message, fill the memory.

    many_parts.py PARTS OUT
"""
import sys


def main():
    parts, out = int(sys.argv[1]), sys.argv[2]
    with open(out, "w", newline="\n") as message:
        message.write("Subject: tiny\nMIME-Version: 1.0\n"
                      "Content-Type: multipart/mixed; boundary=b\n\n")
        part = "--b\nContent-Type: a/b\n\nxxxxxxxxxxx\n"
        for start in range(0, parts, 10000):
            message.write(part * min(10000, parts - start))
        message.write("--b--\n")


if __name__ == "__main__":
    main()
