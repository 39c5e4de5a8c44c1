"""What the Python benchmarks share: the messages of a corpus folder, read into memory."""

import os
import sys

# The walk over a corpus folder and the attachment rule are those of the scanner's Python peer.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scan"))
from python_peer import is_attachment, message_files  # noqa: E402

__all__ = ["is_attachment", "load", "message_files", "read_messages"]


def read_messages(path):
    """The bytes of every message below `path`, so that no time measured reads the disk."""
    messages = []
    for name in message_files(path):
        with open(name, "rb") as message:
            messages.append(message.read())
    return messages


def load():
    """The load averages of the machine over 1, 5 and 15 minutes, and its cores."""
    return os.getloadavg(), os.cpu_count()
