"""The objects of ``zuattach scan --json``, one per message, as dicts."""

import base64
from typing import Any, Dict, List, Mapping, Union

from ._paths import ScanFailure, Source
from ._scan import Message

#: The version of the form the objects have.
JSON_VERSION = 2


def _element(text: str) -> Union[str, Dict[str, str]]:
    """A name or value as the tool writes it: the string, or {"base64": ...} of its bytes
    when they are not UTF-8."""
    try:
        text.encode("utf-8")
        return text
    except UnicodeEncodeError:
        raw = text.encode("utf-8", "surrogateescape")
        return {"base64": base64.b64encode(raw).decode("ascii")}


def _tags(tags: Mapping[str, str]) -> Any:
    """Tags as the tool writes them: an object, or [name, value] pairs when a name is not
    UTF-8."""
    names = [_element(name) for name in tags]
    if all(isinstance(name, str) for name in names):
        return {name: _element(value) for name, value in tags.items()}
    return [[_element(name), _element(value)] for name, value in tags.items()]


def _defects(message: Message) -> List[Dict[str, str]]:
    """The message's defects from its list tag "X-ZU-Defects": "name@part" each, "name" for
    the message itself."""
    listed = message.tags.get("X-ZU-Defects")
    defects = []
    for item in listed.split(",") if listed else ():
        defect, _, part = item.partition("@")
        defects.append({"part": part, "defect": defect})
    return defects


def json_object(source: Source, result: Union[Message, ScanFailure]) -> Dict[str, Any]:
    """The object that ``zuattach scan --json`` writes for a message that scan_paths()
    yielded, as json.loads() reads the tool's line: "version", "file", "message" (its number,
    for a message of an mbox), and "tags", "records" and "defects" (only for a damaged
    message) of a Message, or "error" for a ScanFailure."""
    made: Dict[str, Any] = {"version": JSON_VERSION, "file": _element(source.file)}
    if source.index > 0:
        made["message"] = source.index
    if isinstance(result, ScanFailure):
        made["error"] = _element(result.message)
        return made
    made["tags"] = _tags(result.tags)
    made["records"] = [_tags(attachment.tags) for attachment in result.attachments]
    defects = _defects(result)
    if defects:
        made["defects"] = defects
    return made
