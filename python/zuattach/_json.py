"""The objects of ``zuattach scan --json``, one per message, as dicts."""

import base64
from typing import Any, Dict, Optional, Union

from ._paths import ScanFailure, Source
from ._scan import Attachment, Message

#: The version of the objects, their "version".
JSON_VERSION = 3

# The Content-IDs the scanner makes for parts without one, which the objects leave out.
_GENERATED_ID = "zu-part-"


def _element(text: str) -> Union[str, Dict[str, str]]:
    """A text as the tool writes it: the string, or {"base64": ...} of its bytes when they
    are not UTF-8 (a file name)."""
    try:
        text.encode("utf-8")
        return text
    except UnicodeEncodeError:
        raw = text.encode("utf-8", "surrogateescape")
        return {"base64": base64.b64encode(raw).decode("ascii")}


def _given(made: Dict[str, Any], key: str, text: Optional[str]) -> None:
    if text:
        made[key] = _element(text)


def _attachment(attachment: Attachment, disposition: Optional[str]) -> Dict[str, Any]:
    made: Dict[str, Any] = {}
    _given(made, "partId", attachment.part)
    _given(made, "name", attachment.name)
    _given(made, "type", attachment.type)
    _given(made, "charset", attachment.charset)
    _given(made, "disposition", disposition)
    if attachment.content_id and not attachment.content_id.startswith(_GENERATED_ID):
        made["cid"] = _element(attachment.content_id)
    made["size"] = attachment.size
    _given(made, "sha256", attachment.sha256)
    _given(made, "localName", attachment.local_name)
    return made


def json_object(source: Source, result: Union[Message, ScanFailure]) -> Dict[str, Any]:
    """The object that ``zuattach scan --json`` writes for a message that scan_paths()
    yielded, as json.loads() reads the tool's line.

    A Message gives "version", "file", "index" (for a message of an mbox only),
    "messageId" and "subject" (when it has them), "defects" ([{"part": ..., "defect": ...}])
    and "attachments", each {"partId", "name", "type", "charset", "disposition", "cid",
    "size", "sha256", "localName"} ("charset" and "disposition" as its part gives them,
    "cid" only for an id the message has, "sha256" with hashes). A ScanFailure gives
    "version", "file", "index" and "error": {"status": ..., "message": ...}. Texts that are
    not UTF-8 are {"base64": ...} of their bytes.
    """
    made: Dict[str, Any] = {"version": JSON_VERSION, "file": _element(source.file)}
    if source.index > 0:
        made["index"] = source.index
    if isinstance(result, ScanFailure):
        made["error"] = {"status": result.status, "message": _element(result.message)}
        return made
    _given(made, "messageId", result.message_id)
    _given(made, "subject", result.subject)
    made["defects"] = [{"part": _element(defect.part), "defect": _element(defect.defect)}
                       for defect in result.defects]
    dispositions = {part.attachment_index: part.disposition for part in result.parts
                    if part.attachment_index is not None}
    made["attachments"] = [_attachment(attachment, dispositions.get(index))
                           for index, attachment in enumerate(result.attachments)]
    return made
