"""Tags, attachment records and attachment lists as Python values.

The library's names and values are bytes without NUL. Here they are str: bytes handed in are
read as UTF-8, each byte that is not part of valid UTF-8 kept as a lone surrogate (the error
handler "surrogateescape"), so that ``value.encode("utf-8", "surrogateescape")`` gives the
bytes back. Tags are kept, and iterated, in byte order of their names, as the library keeps
them.
"""

from collections.abc import Iterable, Iterator, Mapping, MutableMapping, MutableSequence
from typing import Any, Dict, List, Optional, Tuple, Type, TypeVar, Union, overload

from . import _core
from ._errors import error_of

#: A name, value or text handed in: str, or bytes read as UTF-8 ("surrogateescape").
Text = Union[str, bytes, bytearray, memoryview]
#: Tags handed in: a mapping of names to values, or (name, value) pairs.
TagsLike = Union[Mapping[str, Text], Mapping[bytes, Text], Mapping[Union[str, bytes], Text],
                 Iterable[Tuple[Text, Text]]]
_Tags = TypeVar("_Tags", bound="Tags")

_E_INVALIDARG = 0x80070057
_INT32 = (-(2**31), 2**31 - 1)
_UINT32 = (0, 2**32 - 1)


def _str(value: object) -> Any:
    """`value` as str when it is bytes-like, else as it is."""
    if isinstance(value, (bytes, bytearray, memoryview)):
        return bytes(value).decode("utf-8", "surrogateescape")
    return value


def _text(value: object, what: str) -> str:
    """A name or value to keep: str or bytes, without NUL."""
    text = _str(value)
    if not isinstance(text, str):
        raise TypeError("%s must be str or bytes, not %r" % (what, type(value).__name__))
    # Read again from its bytes, so that each text has one spelling ("\udcc3\udca4" is "ä"); a
    # surrogate that stands for no byte raises UnicodeEncodeError.
    text = text.encode("utf-8", "surrogateescape").decode("utf-8", "surrogateescape")
    if "\0" in text:
        raise error_of(_E_INVALIDARG)
    return text


def _order(name: str) -> bytes:
    return name.encode("utf-8", "surrogateescape")


def _in_range(value: int, bounds: Tuple[int, int], what: str) -> int:
    if not isinstance(value, int) or isinstance(value, bool):
        raise TypeError("%s must be an int, not %r" % (what, type(value).__name__))
    if not bounds[0] <= value <= bounds[1]:
        raise OverflowError("%s %d is outside %d to %d" % (what, value, *bounds))
    return value


class Tags(MutableMapping[str, str]):
    """Named text tags, a mutable mapping of str to str in byte order of the names.

    ``Tags({"Message-ID": "<m1@example.org>"})``, or from (name, value) pairs. Names and
    values may be given as bytes; a NUL in either raises InvalidInputError (E_INVALIDARG), as
    the library cannot keep one. Tags compare equal to any mapping of the same items.
    """

    __slots__ = ("_tags",)

    def __init__(self, tags: TagsLike = (), /) -> None:
        self._tags: Dict[str, str] = {}
        for name, value in tags.items() if isinstance(tags, Mapping) else tags:
            self[name] = value

    @classmethod
    def _of(cls: Type[_Tags], tags: Dict[str, str]) -> _Tags:
        """Tags over a dict the library made: valid and in order already."""
        made = cls.__new__(cls)
        made._tags = tags
        return made

    def __getitem__(self, name: Text) -> str:
        return self._tags[_str(name)]

    def __setitem__(self, name: Text, value: Text) -> None:
        name = _text(name, "a tag name")
        value = _text(value, "a tag value")
        tags = self._tags
        in_order = name in tags or not tags or _order(next(reversed(tags))) < _order(name)
        tags[name] = value
        if not in_order:
            self._tags = dict(sorted(tags.items(), key=lambda item: _order(item[0])))

    def __delitem__(self, name: Text) -> None:
        del self._tags[_str(name)]

    def __contains__(self, name: object) -> bool:
        return _str(name) in self._tags

    def __iter__(self) -> Iterator[str]:
        return iter(self._tags)

    def __len__(self) -> int:
        return len(self._tags)

    def __repr__(self) -> str:
        return "%s(%r)" % (type(self).__name__, self._tags)

    def copy(self: _Tags) -> _Tags:
        """A copy of the same class; copy.copy() makes the same."""
        return type(self)._of(dict(self._tags))

    __copy__ = copy


class _TagText:
    """A record's property of the tag `name`: None when absent; setting None removes it."""

    def __init__(self, name: str, doc: str) -> None:
        self.name = name
        self.__doc__ = doc

    @overload
    def __get__(self, record: None, owner: type) -> "_TagText": ...

    @overload
    def __get__(self, record: "Record", owner: type) -> Optional[str]: ...

    def __get__(self, record: Optional["Record"], owner: type) -> Any:
        return self if record is None else record._tags.get(self.name)

    def __set__(self, record: "Record", value: Optional[Text]) -> None:
        if value is None:
            record.pop(self.name, None)
        else:
            record[self.name] = value


class _TagNumber:
    """A record's property of the number in the tag `name`, read as the library reads it;
    None when absent; setting None removes it."""

    def __init__(self, name: str, read: Any, bounds: Tuple[int, int], doc: str) -> None:
        self.name = name
        self.read = read
        self.bounds = bounds
        self.__doc__ = doc

    @overload
    def __get__(self, record: None, owner: type) -> "_TagNumber": ...

    @overload
    def __get__(self, record: "Record", owner: type) -> Optional[int]: ...

    def __get__(self, record: Optional["Record"], owner: type) -> Any:
        if record is None:
            return self
        return self.read(record._tags) if self.name in record._tags else None

    def __set__(self, record: "Record", value: Optional[int]) -> None:
        if value is None:
            record.pop(self.name, None)
        else:
            record[self.name] = str(_in_range(value, self.bounds, self.name))


class Record(Tags):
    """An attachment record: its tags, with the predefined ones as properties.

    Each property is None when the record lacks the tag, and setting it to None removes the
    tag.
    """

    __slots__ = ()

    content_id = _TagText("Content-ID", "The attachment id, \"Content-ID\".")
    display_name = _TagText("Content-Description", "The display name, \"Content-Description\".")
    type = _TagText("Content-Type", "The content type, \"Content-Type\".")
    local_name = _TagText("X-ZU-Local-Name", "The local file name, \"X-ZU-Local-Name\".")
    size = _TagNumber("X-ZU-Content-Size", _core.record_size, _INT32,
                      "The size, \"X-ZU-Content-Size\", as the library reads it (%ld: the "
                      "leading decimal number, held to 32 bits signed, 0 without a digit); "
                      "stored as decimal text.")
    date = _TagNumber("X-ZU-Content-Date", _core.record_date, _UINT32,
                      "The date, \"X-ZU-Content-Date\", in seconds since 1970, as the "
                      "library reads it (%lu, 32 bits unsigned); stored as decimal text.")


def _record(value: Union[Record, TagsLike]) -> Record:
    return value if isinstance(value, Record) else Record(value)


class AttachmentList(MutableSequence[Record]):
    """The attachment records of one message, in order, with its list tags.

    A mutable sequence of Record (a mapping handed in becomes a Record) with the list tags in
    ``tags``: ``AttachmentList([{"Content-ID": "c1", "Content-Description": "a.txt"}],
    tags={"Message-ID": "m1"})``. Lists are equal when their list tags and records are.
    """

    __slots__ = ("_tags", "_records")

    def __init__(self, records: Iterable[Union[Record, TagsLike]] = (),
                 tags: TagsLike = ()) -> None:
        self._tags = Tags(tags)
        self._records: List[Record] = [_record(record) for record in records]

    @classmethod
    def _of(cls, tags: Dict[str, str], records: List[Dict[str, str]]) -> "AttachmentList":
        """A list of dicts the library made."""
        made = cls.__new__(cls)
        made._tags = Tags._of(tags)
        made._records = [Record._of(record) for record in records]
        return made

    def _plain(self) -> Tuple[Dict[str, str], List[Dict[str, str]]]:
        """(list tags, [record tags, ...]) as the library's functions take them."""
        return self._tags._tags, [record._tags for record in self._records]

    @property
    def tags(self) -> Tags:
        """The list tags, in byte order of their names."""
        return self._tags

    @tags.setter
    def tags(self, tags: TagsLike) -> None:
        self._tags = Tags(tags)

    @property
    def message_id(self) -> Optional[str]:
        """The message's own id, the list tag "Message-ID"; setting None removes it."""
        return self._tags.get("Message-ID")

    @message_id.setter
    def message_id(self, value: Optional[Text]) -> None:
        if value is None:
            self._tags.pop("Message-ID", None)
        else:
            self._tags["Message-ID"] = value

    @overload
    def __getitem__(self, index: int) -> Record: ...

    @overload
    def __getitem__(self, index: slice) -> List[Record]: ...

    def __getitem__(self, index: Union[int, slice]) -> Union[Record, List[Record]]:
        return self._records[index]

    @overload
    def __setitem__(self, index: int, value: Union[Record, TagsLike]) -> None: ...

    @overload
    def __setitem__(self, index: slice, value: Iterable[Union[Record, TagsLike]]) -> None: ...

    def __setitem__(self, index: Union[int, slice], value: Any) -> None:
        if isinstance(index, slice):
            self._records[index] = [_record(record) for record in value]
        else:
            self._records[index] = _record(value)

    def __delitem__(self, index: Union[int, slice]) -> None:
        del self._records[index]

    def __len__(self) -> int:
        return len(self._records)

    def insert(self, index: int, value: Union[Record, TagsLike]) -> None:
        """Inserts a record before `index`."""
        self._records.insert(index, _record(value))

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, AttachmentList):
            return NotImplemented
        return self._tags == other._tags and self._records == other._records

    def __repr__(self) -> str:
        return "AttachmentList(%r, tags=%r)" % (self._records, self._tags._tags)

    def copy(self) -> "AttachmentList":
        """A copy with tags and records of its own, as the library copies lists; copy.copy()
        makes the same."""
        tags, records = self._plain()
        return AttachmentList._of(dict(tags), [dict(record) for record in records])

    __copy__ = copy

    def merge(self, other: "AttachmentList", link: Text) -> None:
        """Merges `other` into this list under the link tag `link`.

        Records pair by display name: a paired record of this list gets its partner's
        attachment id under `link`; an unpaired record of `other` is appended without
        "Content-ID", carrying it under `link`. The records are replaced by the merged ones
        (new Record objects); on failure the list is as it was. `other` may be this list.
        """
        if not isinstance(other, AttachmentList):
            raise TypeError("other must be an AttachmentList, not %r" % type(other).__name__)
        tags, records = _core.merge(*self._plain(), *other._plain(), link)
        self._tags._tags = tags
        self._records = [Record._of(record) for record in records]
