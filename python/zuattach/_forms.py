"""The text forms of lists and records, the Format operations, the tag string, the lookups in
Mimes.ini and the conversions. Each releases the GIL while the library works."""

import enum
from collections.abc import Mapping
from typing import NamedTuple, Union

from . import _core
from ._model import AttachmentList, Record, Text, _in_range


class Form(str, enum.Enum):
    """The text forms of lists and records; the functions also take their values as str."""

    MIME = "mime"  #: the MIME form (CZuEncoderMIME)
    LENGTH_PREFIXED = "length_prefixed"  #: the length-prefixed form (CZuEncoderIA)


FormLike = Union[Form, str]
#: A list or a record to encode or validate; a mapping is taken as a record.
Value = Union[AttachmentList, Record, Mapping[str, str]]


class TagStringRead(NamedTuple):
    """What read_tag_string() finds."""

    list: AttachmentList  #: the message id and the records of the block
    rest: str  #: the text with the block cut out


def _encode(form: Form, value: Value) -> str:
    if isinstance(value, AttachmentList):
        return _core.list_to_text(form.value, *value._plain())
    return _core.record_to_text(form.value, _as_record(value)._tags)


def _as_record(value: Value) -> Record:
    if isinstance(value, Record):
        return value
    if isinstance(value, Mapping):
        return Record(value)
    raise TypeError("expected an AttachmentList or a Record, not %r" % type(value).__name__)


def to_mime(value: Value) -> str:
    """The MIME text of a list (a message of empty body parts) or of a record (an entity with
    an empty body). InvalidInputError: ZU_E_INVALIDDATA for a tag that cannot be a header
    field, TYPE_E_DUPLICATEID or TYPE_E_NAMECONFLICT for records that share an id or a name,
    TYPE_E_UNSUPFORMAT for a record without id or display name."""
    return _encode(Form.MIME, value)


def to_length_prefixed(value: Value) -> str:
    """The length-prefixed text of a list or a record. InvalidInputError
    (TYPE_E_UNSUPFORMAT) for a record without attachment id or display name, or more than 999
    tags, records or bytes in a field."""
    return _encode(Form.LENGTH_PREFIXED, value)


def from_mime(text: Text) -> AttachmentList:
    """The list of a MIME list text, read up to a NUL it holds."""
    return AttachmentList._of(*_core.list_from_text(Form.MIME.value, text))


def record_from_mime(text: Text) -> Record:
    """The record of a MIME record text."""
    return Record._of(_core.record_from_text(Form.MIME.value, text))


def from_length_prefixed(text: Text) -> AttachmentList:
    """The list of the length-prefixed list block at the start of `text`. InvalidInputError:
    NTE_BAD_VER for a version other than 1, TYPE_E_UNSUPFORMAT for a broken block."""
    return AttachmentList._of(*_core.list_from_text(Form.LENGTH_PREFIXED.value, text))


def record_from_length_prefixed(text: Text) -> Record:
    """The record of a length-prefixed record block."""
    return Record._of(_core.record_from_text(Form.LENGTH_PREFIXED.value, text))


def validate(value: Value, form: FormLike = Form.MIME) -> None:
    """Raises the InvalidInputError that keeps a list or a record from being written in
    `form`; returns None when it can be."""
    chosen = Form(form)
    if isinstance(value, AttachmentList):
        _core.validate_list(chosen.value, *value._plain())
    else:
        _core.validate_record(chosen.value, _as_record(value)._tags)


def format_for_tif(encoded: Text, form: FormLike = Form.MIME) -> str:
    """The display names of the list encoded in `encoded`, sorted and joined by commas; in the
    MIME form each with ",hash=" and its hash where it has one, and a change indicator when a
    record has "CONTENTCHANGED" (FormatForTIF)."""
    return _core.format_for_tif(Form(form).value, encoded)


def format_formatted_text(encoded: Text, form: FormLike = Form.MIME) -> str:
    """The list tag "X-ZU-Content-Hash" of an encoded list (FormatFormattedText);
    InvalidInputError (TYPE_E_UNSUPFORMAT) without it."""
    return _core.format_formatted_text(Form(form).value, encoded)


def format_for_display(encoded: Text, form: FormLike = Form.MIME) -> str:
    """The display names of an encoded list in list order, joined by commas, never cut
    (FormatForDisplay)."""
    return _core.format_for_display(Form(form).value, encoded)


def truncate_list_text(encoded: Text, limit: int, form: FormLike = Form.MIME) -> str:
    """The encoded list shortened below `limit` bytes where its form allows that
    (TruncateAttachmentListText): the MIME form drops records from the end, the
    length-prefixed form stays as it is."""
    return _core.truncate_list_text(Form(form).value, encoded,
                                    _in_range(limit, (0, 2**32 - 1), "limit"))


def write_tag_string(attachments: AttachmentList, text: Text = "") -> str:
    """`text` with the tag string of `attachments` appended (CreateTagStringFromList):
    " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>> <<ZUEND>> ". InvalidInputError
    (TYPE_E_ELEMENTNOTFOUND) without a "Message-ID" or for a record without attachment id or
    display name."""
    if not isinstance(attachments, AttachmentList):
        raise TypeError("expected an AttachmentList, not %r" % type(attachments).__name__)
    return _core.write_tag_string(*attachments._plain(), text)


def read_tag_string(text: Text) -> TagStringRead:
    """The list of the first tag block of `text`, and the text with the block cut out
    (CreateListFromTagString). InvalidInputError: TYPE_E_UNSUPFORMAT without a complete
    block, ZU_E_TAGBLOCKLINEBREAK for a line break inside it."""
    (tags, records), rest = _core.read_tag_string(text)
    return TagStringRead(AttachmentList._of(tags, records), rest)


def mime_type_of(extension: Text) -> str:
    """The MIME type of a file-name extension, with or without its dot, from the Mimes.ini
    beside the library; Error (E_FAIL) without the file or the extension."""
    return _core.mime_type_of(extension)


def extension_of(type: Text) -> str:
    """The file-name extension of a MIME type, with its dot (".pdf"), from Mimes.ini; Error
    (E_FAIL) without the file or the type."""
    return _core.extension_of(type)


def mime_to_tags(mime: Text) -> str:
    """The tag string of the list in a MIME list text (MimeToTags)."""
    return _core.mime_to_tags(mime)


def tags_to_mime(text: Text) -> str:
    """The MIME list text of the first tag block in `text` (TagsToMime)."""
    return _core.tags_to_mime(text)
