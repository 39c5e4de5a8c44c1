"""ZuAttach for Python: the attachments of e-mail messages and their metadata.

    >>> import pathlib, zuattach
    >>> message = zuattach.scan(pathlib.Path("mail.eml").read_bytes(), hashes=True)
    >>> [(a.part, a.name, a.type, a.size) for a in message.attachments]

scan() reads a message (bytes, bytearray, memoryview or mmap, in place) and gives a Message
with its Attachment values; read_content() and write_content() decode one attachment. Records
and lists (Record, AttachmentList, with their tags as mappings) go to and from the MIME and
length-prefixed forms and the tag string, and the Format operations, truncation, the Mimes.ini
lookups and the conversions work on their texts. Texts are str: bytes that are not UTF-8 are
kept as lone surrogates ("surrogateescape"), and texts may be handed in as bytes too.

Every failure the library reports raises zuattach.Error, with the result code in ``code`` and
its name in ``name``: InvalidInputError (also a ValueError) when it refuses what it was
handed, OutOfMemoryError (also a MemoryError) when memory runs out. The library works without
the GIL, so threads scan and format at once.
"""

from . import _core
from ._errors import Error, InvalidInputError, OutOfMemoryError
from ._forms import (
    Form,
    TagStringRead,
    extension_of,
    format_for_display,
    format_for_tif,
    format_formatted_text,
    from_length_prefixed,
    from_mime,
    mime_to_tags,
    mime_type_of,
    read_tag_string,
    record_from_length_prefixed,
    record_from_mime,
    tags_to_mime,
    to_length_prefixed,
    to_mime,
    truncate_list_text,
    validate,
    write_tag_string,
)
from ._model import AttachmentList, Record, Tags
from ._scan import Attachment, Message, make_local_name, read_content, scan, write_content

#: The version of the library loaded, "major.minor.patch".
__version__: str = _core.version

__all__ = [
    "Attachment",
    "AttachmentList",
    "Error",
    "Form",
    "InvalidInputError",
    "Message",
    "OutOfMemoryError",
    "Record",
    "TagStringRead",
    "Tags",
    "extension_of",
    "format_for_display",
    "format_for_tif",
    "format_formatted_text",
    "from_length_prefixed",
    "from_mime",
    "make_local_name",
    "mime_to_tags",
    "mime_type_of",
    "read_content",
    "read_tag_string",
    "record_from_length_prefixed",
    "record_from_mime",
    "scan",
    "tags_to_mime",
    "to_length_prefixed",
    "to_mime",
    "truncate_list_text",
    "validate",
    "write_content",
    "write_tag_string",
]
