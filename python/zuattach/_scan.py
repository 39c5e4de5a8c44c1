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
        charset: the "charset" parameter of its Content-Type in lower case ("utf-8"), from
            the part walk, or None when it has none.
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
    charset: Optional[str]
    size: int
    disposition: Optional[str]
    content_id: Optional[str]
    sha256: Optional[str]
    tags: Mapping[str, str] = field(hash=False, repr=False)

    def record(self) -> Record:
        """Its record, a Record of its tags to change, encode or add to a list."""
        return Record(self.tags)


@dataclass(frozen=True)
class Defect:
    """Damage the scanner worked around in a message.

    Attributes:
        part: the part path of the part it concerns; "" for the message itself, the path of
            the enclosing part for a message enclosed in one.
        defect: its name, one of the scanner's ("truncated", "missing-close-delimiter",
            "no-parts", "boundary-reused", "missing-blank-line", "header-continuation-first",
            "content-type-repaired", "invalid-utf8-header", "nul-byte", "base64-junk",
            "data-after-pad", "depth-limit", "not-walked").
    """

    part: str
    defect: str


@dataclass(frozen=True)
class Part:
    """One entity of a scanned message as the part walk tells it: the message's own, each
    multipart, body text and attachment, in the order of the text.

    Attributes:
        path: its part path ("1", "1.2"), as the attachments' ``part``; a message's own entity
            has its message's path ("" for the message scanned).
        depth: the message's own entity 0, the parts of a multipart one more.
        type: type/subtype in lower case.
        parameters: the Content-Type's parameters, (name, value) in the order of their first
            appearance, each name once, in lower case, their values decoded.
        charset: the "charset" parameter in lower case, or None.
        disposition: the Content-Disposition's type in lower case, or None.
        name: for an attachment the name its record gets before names are made unique; for
            another part the file name it gives; or None.
        transfer_encoding: the Content-Transfer-Encoding in lower case, or None.
        size: the decoded length in bytes (not bounded at 2 GiB); None for a multipart.
        attachment_index: for an attachment, its index in Message.attachments; else None.
        date: for a message's own entity with a Date that can be read, the seconds since 1970
            UTC; else None.
        multipart: a multipart, whose parts follow it.
        in_related: directly inside a multipart/related.
        in_alternative: directly inside a multipart/alternative.
        message_entity: a message's own entity (the scanned message's, or an enclosed one's).
    """

    path: str
    depth: int
    type: str
    parameters: Tuple[Tuple[str, str], ...]
    charset: Optional[str]
    disposition: Optional[str]
    name: Optional[str]
    transfer_encoding: Optional[str]
    size: Optional[int]
    attachment_index: Optional[int]
    date: Optional[int]
    multipart: bool
    in_related: bool
    in_alternative: bool
    message_entity: bool

    @property
    def is_attachment(self) -> bool:
        """Whether the scan made an attachment of the part."""
        return self.attachment_index is not None


@dataclass(frozen=True)
class Message(_Pickled):
    """A scanned message: its ids, its attachments, its defects and its parts.

    Attributes:
        message_id: its "Message-ID" as it stands (unfolded, trimmed), or None.
        subject: its decoded Subject, or None.
        attachments: its attachments in walk order.
        defects: every Defect of the message in walk order, each once; empty for a message
            read without damage (the list tag "X-ZU-Defects" holds them up to its 999 bytes).
        parts: every Part of the message in walk order, attachments and the others (with
            `nested` those of enclosed messages too).
        tags: the list tags of its attachment list, read only.
    """

    message_id: Optional[str]
    subject: Optional[str]
    attachments: Tuple[Attachment, ...]
    defects: Tuple[Defect, ...] = field(repr=False)
    parts: Tuple[Part, ...] = field(repr=False)
    tags: Mapping[str, str] = field(hash=False, repr=False)

    def attachment_list(self) -> AttachmentList:
        """A new AttachmentList of its list tags and records, to encode, format or merge."""
        return AttachmentList((attachment.tags for attachment in self.attachments), self.tags)


def _message_of(fields: "_core._MessageFields") -> Message:
    """The Message of the fields the compiled module gives for a scanned message."""
    message_id, subject, tags, attachments, defects, parts = fields
    return Message(message_id, subject,
                   tuple(Attachment(*values[:-1], MappingProxyType(values[-1]))
                         for values in attachments),
                   tuple(Defect(*values) for values in defects),
                   tuple(Part(*values) for values in parts),
                   MappingProxyType(tags))


def scan(data: Buffer, *, hashes: bool = False, nested: bool = False) -> Message:
    """The attachments of the message in `data`, the bytes of an RFC 5322 / MIME message.

    `data` is read in place, without a copy, and the GIL is released while the scanner runs,
    so threads scan at once. With `hashes` each attachment gets its ``sha256``; with `nested`
    the attachments of enclosed messages (message/rfc822, message/global) follow the part that
    encloses them. Raises TypeError for an object without the buffer protocol, BufferError for
    one that is not contiguous, and OutOfMemoryError when memory runs out.
    """
    return _message_of(_core.scan(data, bool(hashes), bool(nested)))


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
