"""Scanning a mail archive on Dask: the attachments of files, Maildirs and mboxes as a
``dask.bag.Bag`` that any Dask scheduler runs, a distributed cluster among them.

    >>> import zuattach.dask
    >>> bag = zuattach.dask.scan(["/srv/mail/archive"], hashes=True)
    >>> lines = bag.compute()                        # one dict per message
    >>> frame = zuattach.dask.to_dataframe(bag)      # one row per attachment

The paths are listed where scan() is called; each task then scans a batch of the files
listed, read by the worker that runs it, so that the workers must see the files under the same
paths (shared storage) and only the paths and the results travel. The results are those of
``zuattach scan --json``, in its order. Needs Dask (Debian: python3-dask, and
python3-distributed for a cluster; python3-pandas for to_dataframe).
"""

import os
from typing import Any, Dict, Iterable, List, Sequence, Tuple, Union

from dask.bag.core import Bag
from dask.base import tokenize

from ._json import json_object
from ._paths import PathLike, _scan_inputs, _walk

#: The files a task scans unless scan() is told otherwise: enough that the scheduler's cost of
#: a task (about a millisecond) is small beside the scan, few enough that a cluster's workers
#: all get work.
FILES_PER_TASK = 200

# The columns of to_dataframe(): the message's source, then the fields of its attachment.
_COLUMNS = ("file", "index", "partId", "name", "type", "charset", "disposition", "cid", "size",
            "sha256", "localName")
_FIELDS = _COLUMNS[2:]


def _scan_batch(inputs: List[Any], hashes: bool, nested: bool) -> List[Dict[str, Any]]:
    """A task: the objects of the messages of a batch of inputs, read here."""
    return [json_object(source, result)
            for source, result in _scan_inputs(inputs, hashes, nested, jobs=1).rest()]


def scan(paths: Union[PathLike, Iterable[PathLike]], *, hashes: bool = False,
         nested: bool = False, recursive: bool = True,
         files_per_task: int = FILES_PER_TASK) -> Bag:
    """A Bag of one dict per message of the files, Maildirs and mboxes below `paths`, each the
    object that ``zuattach scan --json`` writes for it (json.loads of its line), in the tool's
    order: see zuattach.scan_paths() for what is read, and zuattach.json_object() for the
    dicts; a message or file that cannot be read is a dict with "error".

    `paths` is one path or an iterable of them; with `recursive` (the default here, unlike
    scan_paths()) every file below a folder that starts like a message is read. The folders
    are listed now, on this machine, and the files named in the results as the paths given
    name them; each task scans `files_per_task` of the files listed (an mbox's messages all
    in the task that has the file), on the worker that runs it, which reads them by their full
    paths on this machine (a relative path from the current folder here).
    """
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    listed = tuple(paths)
    if any(os.fsdecode(path) == "-" for path in listed):
        raise ValueError("a Dask scan reads files, not standard input")
    if not isinstance(files_per_task, int) or files_per_task < 1:
        raise ValueError("files_per_task must be an int of 1 or more, not %r" % (files_per_task,))
    # Named as given, read by their full paths: the workers run in folders of their own.
    inputs = [(kind, os.path.abspath(path), name, problem)
              for kind, path, name, problem in _walk(listed, recursive)]
    batches: Sequence[List[Any]] = [inputs[at:at + files_per_task]
                                    for at in range(0, len(inputs), files_per_task)] or [[]]
    name = "zuattach-scan-" + str(tokenize(batches, bool(hashes), bool(nested)))  # type: ignore[no-untyped-call]
    graph = {(name, number): (_scan_batch, batch, bool(hashes), bool(nested))
             for number, batch in enumerate(batches)}
    return Bag(graph, name, len(batches))


def _attachment_rows(objects: List[Dict[str, Any]]) -> List[Tuple[Any, ...]]:
    return [(made["file"], made.get("index", 0)) + tuple(attachment.get(key) for key in _FIELDS)
            for made in objects for attachment in made.get("attachments", ())]


def to_dataframe(bag: Bag) -> Any:
    """A ``dask.dataframe.DataFrame`` of the attachments of the messages of a bag that scan()
    made: one row per attachment, in the bag's order, with its message's "file" and "index"
    (0 for a message file, its number in an mbox) and the fields of its object ("partId",
    "name", "type", "charset", "disposition", "cid", "size", "sha256", "localName"; None
    where it has none). Messages that could not be read have no rows. Needs pandas."""
    import pandas  # type: ignore[import]  # Debian's pandas has no type information

    meta = pandas.DataFrame({column: pandas.Series(dtype="int64" if column in ("index", "size")
                                                   else "object")
                             for column in _COLUMNS})
    rows = bag.map_partitions(_attachment_rows)  # type: ignore[no-untyped-call]
    return rows.to_dataframe(meta=meta)
