"""The text forms, validation, the Format operations, truncation, the tag string, the
Mimes.ini lookups and the conversions, with the codes each refuses with."""

import os

import pytest

import zuattach
from conftest import SOURCE

A = {"Content-ID": "c1", "Content-Description": "b.txt", "CONTENTHASH": "h1"}
B = {"Content-ID": "c2", "Content-Description": "a.txt", "X-ZU-Content-Size": "12"}
FORMS = {
    zuattach.Form.MIME: (zuattach.to_mime, zuattach.from_mime, zuattach.record_from_mime),
    zuattach.Form.LENGTH_PREFIXED: (zuattach.to_length_prefixed, zuattach.from_length_prefixed,
                                    zuattach.record_from_length_prefixed),
}
# The list tags the MIME form adds as a message's header fields.
MIME_FIELDS = ("MIME-Version", "Content-Type")


def sample():
    return zuattach.AttachmentList([A, B], tags={"Message-ID": "m1", "X-ZU-Content-Hash": "H"})


def without_mime_fields(tags):
    return {name: value for name, value in tags.items() if name not in MIME_FIELDS}


@pytest.mark.parametrize("form", FORMS)
def test_lists_and_records_come_back_from_their_text(form):
    encode, decode, decode_record = FORMS[form]
    attachments = sample()
    back = decode(encode(attachments))
    assert list(back) == list(attachments)
    assert without_mime_fields(back.tags) == attachments.tags
    for record in attachments:
        assert decode_record(encode(record)) == record
        assert decode_record(encode(dict(record))) == record
    text = encode(attachments)
    for kind in (str.encode, lambda text: bytearray(text.encode()),
                 lambda text: memoryview(text.encode())):
        assert decode(kind(text)) == back


def test_the_forms_refuse_what_they_cannot_write():
    # The validation checks ids and names; what only the writing meets passes it.
    mime, length_prefixed = zuattach.to_mime, zuattach.to_length_prefixed
    cases = {  # label: (encode, value, code, whether validate refuses it too)
        "a value beginning with white space": (mime, {**A, "X": " lead"}, "ZU_E_INVALIDDATA",
                                               False),
        "a line break in a value": (mime, {**A, "X": "a\nb"}, "ZU_E_INVALIDDATA", False),
        "a name that is no field name": (mime, {**A, "Bad Name": "a"}, "ZU_E_INVALIDDATA",
                                         False),
        "two records of one id": (mime, zuattach.AttachmentList([A, {**B, "Content-ID": "c1"}]),
                                  "TYPE_E_DUPLICATEID", True),
        "two records of one name": (mime, zuattach.AttachmentList(
            [A, {**B, "Content-Description": "b.txt"}]), "TYPE_E_NAMECONFLICT", True),
        "a record without id": (length_prefixed, {"Content-Description": "a"},
                                "TYPE_E_UNSUPFORMAT", True),
        "a field of 1000 bytes": (length_prefixed, {**A, "X": "v" * 1000},
                                  "TYPE_E_UNSUPFORMAT", False),
    }
    for label, (encode, value, name, validated) in cases.items():
        with pytest.raises(zuattach.InvalidInputError) as raised:
            encode(value)
        assert raised.value.name == name, label
        form = zuattach.Form.MIME if encode is mime else zuattach.Form.LENGTH_PREFIXED
        if validated:
            with pytest.raises(zuattach.InvalidInputError) as raised:
                zuattach.validate(value, form)
            assert raised.value.name == name, label
        else:
            assert zuattach.validate(value, form) is None, label
    with pytest.raises(TypeError):
        zuattach.to_mime([A])


def test_validate_passes_what_can_be_written():
    for form in ("mime", "length_prefixed", zuattach.Form.MIME, zuattach.Form.LENGTH_PREFIXED):
        assert zuattach.validate(sample(), form) is None
        assert zuattach.validate(zuattach.Record(A), form) is None
    with pytest.raises(ValueError) as raised:
        zuattach.validate(sample(), "xml")
    assert not isinstance(raised.value, zuattach.Error)


def test_the_decoders_refuse_broken_text():
    length_prefixed = zuattach.to_length_prefixed(sample())
    cases = {
        "another version": (zuattach.from_length_prefixed, "2" + length_prefixed[1:],
                            "NTE_BAD_VER"),
        "no version": (zuattach.from_length_prefixed, "garbage", "NTE_BAD_VER"),
        "cut short": (zuattach.from_length_prefixed, length_prefixed[:-5],
                      "TYPE_E_UNSUPFORMAT"),
        "a count without its records": (zuattach.from_length_prefixed, "001999",
                                        "TYPE_E_UNSUPFORMAT"),
        "a record cut short": (zuattach.record_from_length_prefixed,
                               zuattach.to_length_prefixed(zuattach.Record(A))[:-1],
                               "TYPE_E_UNSUPFORMAT"),
    }
    for label, (decode, text, name) in cases.items():
        with pytest.raises(zuattach.InvalidInputError) as raised:
            decode(text)
        assert raised.value.name == name, label
    # A MIME text that is no list is a message of no parts: an empty list of its fields.
    assert zuattach.from_mime("Subject: x\r\n\r\nbody") == zuattach.AttachmentList(
        tags={"Subject": "x"})


@pytest.mark.parametrize("form", FORMS)
def test_the_format_operations(form):
    encoded = FORMS[form][0](sample())
    hashes = ",hash=h1" if form is zuattach.Form.MIME else ""
    assert zuattach.format_for_tif(encoded, form) == "a.txt,b.txt" + hashes
    assert zuattach.format_for_display(encoded, form) == "b.txt,a.txt"
    assert zuattach.format_formatted_text(encoded, form) == "H"
    assert zuattach.format_for_display(encoded.encode(), form.value) == "b.txt,a.txt"
    without_hash = FORMS[form][0](zuattach.AttachmentList([A]))
    with pytest.raises(zuattach.InvalidInputError) as raised:
        zuattach.format_formatted_text(without_hash, form)
    assert raised.value.name == "TYPE_E_UNSUPFORMAT"


def test_truncation_drops_mime_records_from_the_end():
    attachments = zuattach.AttachmentList(
        [{"Content-ID": "c%d" % n, "Content-Description": "file %d.txt" % n} for n in range(20)],
        tags={"Message-ID": "m1"})
    mime = zuattach.to_mime(attachments)
    for limit in (len(mime) + 1, len(mime) // 2, 300):
        cut = zuattach.truncate_list_text(mime, limit)
        assert len(cut.encode()) < limit
        kept = zuattach.from_mime(cut)
        assert 0 < len(kept) <= len(attachments)
        assert list(kept) == list(attachments)[:len(kept)], limit
    assert zuattach.truncate_list_text(mime, len(mime) + 1) == mime
    length_prefixed = zuattach.to_length_prefixed(attachments)
    assert zuattach.truncate_list_text(length_prefixed, 10, "length_prefixed") == length_prefixed
    with pytest.raises(OverflowError):
        zuattach.truncate_list_text(mime, -1)


def test_the_tag_string():
    attachments = sample()
    written = zuattach.write_tag_string(attachments, "Body text")
    assert written == "Body text <<ZUBEGIN>> <<UID:m1>><<c1::b.txt>><<c2::a.txt>> <<ZUEND>> "
    assert zuattach.write_tag_string(attachments) == written[len("Body text"):]
    read = zuattach.read_tag_string(written.encode() + b" and after")
    assert isinstance(read, zuattach.TagStringRead)
    found, rest = read
    assert rest == read.rest == "Body text and after"
    assert found.tags == {"Message-ID": "m1"}
    assert list(found) == [{name: record[name] for name in ("Content-ID", "Content-Description")}
                           for record in attachments]
    cases = {
        "no block": (zuattach.read_tag_string, ("no block",), "TYPE_E_UNSUPFORMAT"),
        "a line break in the block": (zuattach.read_tag_string,
                                      ("x <<ZUBEGIN>> <<UID:m1>>\n<<ZUEND>> ",),
                                      "ZU_E_TAGBLOCKLINEBREAK"),
        "no message id": (zuattach.write_tag_string, (zuattach.AttachmentList([A]),),
                          "TYPE_E_ELEMENTNOTFOUND"),
        "a NUL in the text": (zuattach.write_tag_string, (attachments, "a\0b"), "E_INVALIDARG"),
    }
    for label, (function, arguments, name) in cases.items():
        with pytest.raises(zuattach.InvalidInputError) as raised:
            function(*arguments)
        assert raised.value.name == name, label


def shipped_table():
    """(extension, type) pairs of data/Mimes.ini's ExtensionToMIME section."""
    pairs, section = [], None
    with open(os.path.join(SOURCE, "data", "Mimes.ini"), encoding="latin-1") as ini:
        for line in ini:
            line = line.strip()
            if line.startswith("["):
                section = line.strip("[]").lower()
            elif section == "extensiontomime" and "=" in line and not line.startswith("."):
                key, value = line.split("=", 1)
                pairs.append((key.strip(), value.strip()))
    return pairs


def test_the_lookups_read_the_mimes_ini_beside_the_library():
    pairs = shipped_table()
    assert len(pairs) > 100
    for extension, type in pairs[::37]:
        assert zuattach.mime_type_of(extension) == type
        assert zuattach.mime_type_of("." + extension) == type
    assert zuattach.extension_of("application/pdf") == ".pdf"
    assert zuattach.extension_of(b"image/png") == ".png"
    for lookup, key in ((zuattach.mime_type_of, "no-such-extension"),
                        (zuattach.extension_of, "x-no/such-type")):
        with pytest.raises(zuattach.Error) as raised:
            lookup(key)
        assert raised.value.name == "E_FAIL"
        assert not isinstance(raised.value, ValueError)


def test_the_conversions():
    attachments = sample()
    assert zuattach.mime_to_tags(zuattach.to_mime(attachments)) == zuattach.write_tag_string(
        attachments)
    mime = zuattach.tags_to_mime(zuattach.write_tag_string(attachments, "Body"))
    back = zuattach.from_mime(mime)
    assert back.message_id == "m1"
    assert [record.display_name for record in back] == ["b.txt", "a.txt"]
    cases = {
        "no tag block": (zuattach.tags_to_mime, "no block", "TYPE_E_UNSUPFORMAT"),
        "no message id": (zuattach.mime_to_tags, "", "TYPE_E_ELEMENTNOTFOUND"),
        "a NUL": (zuattach.mime_to_tags, "a\0", "E_INVALIDARG"),
    }
    for label, (convert, text, name) in cases.items():
        with pytest.raises(zuattach.InvalidInputError) as raised:
            convert(text)
        assert raised.value.name == name, label
