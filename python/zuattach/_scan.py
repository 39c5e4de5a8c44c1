"""The attachments of real messages: the scanner."""

import dataclasses
import mmap
from dataclasses import dataclass, field
from types import MappingProxyType
from typing import Any, Dict, Mapping, Optional, Protocol, Tuple, Union

from . import _core
from ._model import AttachmentList, Record, Text, _in_range

#: A message handed to the scanner: any object with the buffer protocol whose bytes are
#: contiguous (bytes, bytearray, memoryview, mmap.mmap, ...). It is read in place.
Buffer = Union[bytes, bytearray, memoryview, mmap.mmap]


class Writable(Protocol):
    """A binary file object, or anything with its write()."""

    def write(self, data: bytes, /) -> object: ...


def _made(kind: Any, values: Tuple[Any, ...], tags: Dict[str, str]) -> Any:
    """A value of `kind` from its fields and its tags, as pickle makes it again."""
    return kind(*values, MappingProxyType(tags))


class _Pickled:
    """Pickles a value whose last field is its read-only tags: a dict travels in their place,
    as a mapping proxy does not pickle."""

    tags: Mapping[str, str]

    def __reduce__(self) -> Tuple[Any, Tuple[Any, ...]]:
        fields = dataclasses.fields(self)
        values = tuple(getattr(self, item.name) for item in fields if item.name != "tags")
        return (_made, (type(self), values, dict(self.tags)))


@dataclass(frozen=True)
class Attachment(_Pickled):
    """One attachment of a scanned message: the values of its record by name, as
    ``zuattach scan --json`` lists them.

    Attributes:
        part: its part path, an IMAP section number ("2", "1.3"), "X-ZU-Part".
        name: its display name, unique in the message, "Content-Description".
        local_name: a file name safe on Linux and Windows, "X-ZU-Local-Name".
        type: type/subtype in lower case, "Content-Type".
        size: its decoded size in bytes, "X-ZU-Content-Size".
        disposition: "attachment" or "inline", or None when the part says neither.
        content_id: its Content-ID, unique in the message.
        sha256: the SHA-256 of its content, 64 lower-case hex digits, when the scan was asked
            for hashes ("CONTENTHASH"); else None.
        tags: all of its tags, read only, in byte order of their names.
    """

    part: str
    name: str
    local_name: str
    type: str
    size: int
    disposition: Optional[str]
    content_id: Optional[str]
    sha256: Optional[str]
    tags: Mapping[str, str] = field(hash=False, repr=False)

    def record(self) -> Record:
        """Its record, a Record of its tags to change, encode or add to a list."""
        return Record(self.tags)


@dataclass(frozen=True)
class Message(_Pickled):
    """A scanned message: its ids and its attachments.

    Attributes:
        message_id: its "Message-ID" as it stands (unfolded, trimmed), or None.
        subject: its decoded Subject, or None.
        attachments: its attachments in walk order.
        tags: the list tags of its attachment list, read only.
    """

    message_id: Optional[str]
    subject: Optional[str]
    attachments: Tuple[Attachment, ...]
    tags: Mapping[str, str] = field(hash=False, repr=False)

    def attachment_list(self) -> AttachmentList:
        """A new AttachmentList of its list tags and records, to encode, format or merge."""
        return AttachmentList((attachment.tags for attachment in self.attachments), self.tags)


def scan(data: Buffer, *, hashes: bool = False, nested: bool = False) -> Message:
    """The attachments of the message in `data`, the bytes of an RFC 5322 / MIME message.

    `data` is read in place, without a copy, and the GIL is released while the scanner runs,
    so threads scan at once. With `hashes` each attachment gets its ``sha256``; with `nested`
    the attachments of enclosed messages (message/rfc822, message/global) follow the part that
    encloses them. Raises TypeError for an object without the buffer protocol, BufferError for
    one that is not contiguous, and OutOfMemoryError when memory runs out.
    """
    message_id, subject, tags, attachments = _core.scan(data, bool(hashes), bool(nested))
    return Message(message_id, subject,
                   tuple(Attachment(*fields[:8], MappingProxyType(fields[8]))
                         for fields in attachments),
                   MappingProxyType(tags))


def read_content(data: Buffer, part: Text, *, nested: bool = False) -> bytes:
    """The decoded content of the attachment whose part path is `part`.

    The paths are those scan() gives with the same `nested`; InvalidInputError
    (TYPE_E_ELEMENTNOTFOUND) when no attachment has that path.
    """
    return _core.read_content(data, part, bool(nested))


def write_content(data: Buffer, part: Text, file: Writable, *, nested: bool = False) -> int:
    """Writes the decoded content of the attachment `part` to `file`, a piece at a time, as
    the scanner decodes it; returns the number of bytes written.

    `file` is a binary file object (or anything whose write() takes bytes and writes them
    whole). What write() raises stops the read and is raised here.
    """
    written = 0

    def deliver(piece: bytes) -> None:
        nonlocal written
        file.write(piece)
        written += len(piece)

    _core.read_content_pieces(data, part, deliver, bool(nested))
    return written


def make_local_name(name: Text, number: int = 0) -> str:
    """The local name the scanner gives the file name `name`: safe to create on Linux and
    Windows, at most 200 bytes; numbered " (N)" as the scanner makes names unique for a
    `number` of 2 or more (``"image001 (2).png"``)."""
    return _core.make_local_name(name, _in_range(number, (0, 2**32 - 1), "number"))
