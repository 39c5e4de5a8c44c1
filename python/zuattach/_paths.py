"""The scan of files, Maildirs and mboxes, as ``zuattach scan`` reads them."""

import os
from typing import Any, List, NamedTuple, Optional, Tuple, Union

from . import _core
from ._scan import Message, _message_of

#: A path handed in: str, bytes or an os.PathLike (pathlib.Path).
PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]


class Source(NamedTuple):
    """Where a message comes from, as ``zuattach scan`` names it.

    Attributes:
        file: the path given, then "/" and the path below it for a file below a folder
            ("Maildir/cur/1700000001.M1P1.host:2,S").
        index: the message's number in an mbox, from 1; 0 for a message file.
    """

    file: str
    # As the tool names it; it hides tuple.index.
    index: int  # type: ignore[assignment]


class ScanFailure(Exception):
    """A message, or a whole input, that could not be read: the failure that
    ``zuattach scan`` reports for it. ``str()`` is its message.

    Attributes:
        status: the tool's exit status for it: 3 the file is not a message or the message is
            over 2 GiB, 4 the file or folder cannot be read, 1 the scanner failed (memory).
        message: what went wrong ("cannot read: No such file or directory").
    """

    status: int
    message: str

    def __init__(self, status: int, message: str) -> None:
        super().__init__(message)
        self.status = status
        self.message = message

    def __reduce__(self) -> Tuple[Any, Tuple[int, str]]:
        return (ScanFailure, (self.status, self.message))

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, ScanFailure):
            return NotImplemented
        return (self.status, self.message) == (other.status, other.message)

    def __hash__(self) -> int:
        return hash((self.status, self.message))


#: What scan_paths() yields for each message.
Scanned = Tuple[Source, Union[Message, ScanFailure]]


def _argument(path: PathLike) -> str:
    """A path as the walk takes it: its bytes, kept as str by os.fsdecode."""
    return os.fsdecode(path)


def _jobs(jobs: int) -> int:
    if not isinstance(jobs, int) or isinstance(jobs, bool) or jobs < 0 or jobs > 1024:
        raise ValueError("jobs must be an int from 0 to 1024, not %r" % (jobs,))
    return jobs


def _scanned(item: "_core._Item") -> Scanned:
    file, index, fields, failure = item
    source = Source(file, index)
    if failure is not None:
        return source, ScanFailure(*failure)
    assert fields is not None
    return source, _message_of(fields)


class PathScan:
    """The iterator scan_paths() returns; close() (or the end of a ``with`` block) stops its
    threads before its end."""

    def __init__(self, scan: Any) -> None:
        self._scan: Optional[Any] = scan

    def __iter__(self) -> "PathScan":
        return self

    def __next__(self) -> Scanned:
        if self._scan is None:
            raise StopIteration
        item = _core.scan_next(self._scan)
        if item is None:
            self._scan = None
            raise StopIteration
        return _scanned(item)

    def rest(self) -> List[Scanned]:
        """Every message left, read at once without taking the GIL between them (which a
        thread waits for after each message while other threads run Python code); the
        iterator then ends."""
        if self._scan is None:
            return []
        items = _core.scan_rest(self._scan)
        self.close()
        return [_scanned(item) for item in items]

    def close(self) -> None:
        """Stops the scan: the iterator ends, and its threads are gone once this returns."""
        if self._scan is not None:
            _core.scan_close(self._scan)
            self._scan = None

    def __enter__(self) -> "PathScan":
        return self

    def __exit__(self, *exc_info: object) -> None:
        self.close()


def scan_paths(*paths: PathLike, recursive: bool = False, hashes: bool = False,
               nested: bool = False, jobs: int = 0) -> PathScan:
    """Scans message files, Maildirs and mboxes as ``zuattach scan`` does, and yields
    ``(Source(file, index), result)`` for each message in the tool's order, ``result`` being
    its Message, or the ScanFailure that tells why it could not be read.

    Each path is a message file, an mbox (its first line starts with "From "; split at
    "From " lines after an empty line), "-" for standard input, a Maildir (a folder with cur/
    and new/: every file in both and in its Maildir++ folders .NAME/) or, with `recursive`,
    any folder: every file below it that starts like a message, the Maildirs among its
    folders read as Maildirs. The order is that of the paths, then of the file names below
    each in byte order, then of the messages of an mbox. A folder that is not a Maildir
    without `recursive`, a file that cannot be read or is not a message, and a message over
    2 GiB are ScanFailure results; nothing stops the scan. `hashes` and `nested` are those of
    scan().

    The folders are listed when scan_paths() is called; the files are read as the iterator
    runs: with `jobs` 1 on the calling thread, one message at a time; with more, on that many
    threads, and with 0 (the default) on one per hardware thread, a few batches of files ahead
    of the messages handed out. The scanning releases the GIL.
    """
    arguments = [_argument(path) for path in paths]
    return PathScan(_core.scan_paths(arguments, bool(recursive), bool(hashes), bool(nested),
                                     _jobs(jobs)))


def _walk(paths: Tuple[PathLike, ...], recursive: bool) -> Any:
    """The inputs of the paths, in the tool's order, to hand to _scan_inputs() in pieces."""
    return _core.walk_paths([_argument(path) for path in paths], bool(recursive))


def _scan_inputs(inputs: Any, hashes: bool, nested: bool, jobs: int = 1) -> PathScan:
    """scan_paths() of inputs that _walk() gave."""
    return PathScan(_core.scan_inputs(inputs, bool(hashes), bool(nested), _jobs(jobs)))
