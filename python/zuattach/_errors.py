"""The exceptions of the package: every failure the library reports is a zuattach.Error."""

from typing import Callable, Optional, Tuple

from . import _core

# The result codes that refuse what a caller handed in.
_INVALID_INPUT = frozenset({
    0x80004003,  # E_POINTER
    0x8000FFFF,  # E_UNEXPECTED
    0x8007000D,  # ZU_E_INVALIDDATA
    0x80070057,  # E_INVALIDARG
    0x80028019,  # TYPE_E_UNSUPFORMAT
    0x8002802B,  # TYPE_E_ELEMENTNOTFOUND
    0x8002802D,  # TYPE_E_NAMECONFLICT
    0x800288C6,  # TYPE_E_DUPLICATEID
    0x80090007,  # NTE_BAD_VER
    0x80030109,  # ZU_E_TAGBLOCKLINEBREAK
})
_OUT_OF_MEMORY = 0x8007000E  # E_OUTOFMEMORY


class Error(Exception):
    """A failure the library reports.

    ``code`` is its result code as the library's headers write it (``0x80070057``), ``name``
    the code's name (``"E_INVALIDARG"``); ``str()`` of the error names the code and says what
    it means.
    """

    code: int
    name: str

    def __init__(self, code: int, name: str, message: str) -> None:
        super().__init__(message)
        self.code = code
        self.name = name

    def __reduce__(self) -> Tuple[Callable[[int], "Error"], Tuple[int]]:
        # Made again from the code, so that an error pickles (multiprocessing, Dask).
        return (error_of, (self.code,))


class InvalidInputError(Error, ValueError):
    """The library refuses what it was handed: an argument, a text or a list it cannot take."""


class OutOfMemoryError(Error, MemoryError):
    """Memory ran out; the operation changed nothing."""


def error_of(code: int) -> Error:
    """The exception of the result code ``code``, of the class its meaning calls for."""
    text: Optional[Tuple[str, str]] = _core.error_text(code)
    name, sentence = text if text is not None else ("", "")
    message = "%s: %s" % (name, sentence) if name else "result 0x%08X" % code
    if code == _OUT_OF_MEMORY:
        return OutOfMemoryError(code, name, message)
    if code in _INVALID_INPUT:
        return InvalidInputError(code, name, message)
    return Error(code, name, message)
