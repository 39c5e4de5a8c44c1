"""What the Python benchmarks share: the messages of a corpus folder, read into memory."""

import os


def message_files(path):
    """Every file below `path` (or `path` itself), in name order, as bench/scan's peers read
    them."""
    if not os.path.isdir(path):
        return [path]
    found = []
    for folder, subfolders, names in os.walk(path):
        subfolders.sort()
        found.extend(os.path.join(folder, name) for name in sorted(names))
    return found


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
