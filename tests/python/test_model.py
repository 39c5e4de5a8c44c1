"""Tags, Record and AttachmentList: mappings and a sequence in the library's order, the
predefined tags, the library's reading of numbers, copies, and merge."""

import copy
import pickle

import pytest

import zuattach

A = {"Content-ID": "c1", "Content-Description": "a.txt"}
B = {"Content-ID": "c2", "Content-Description": "b.txt"}


def test_tags_iterate_in_byte_order_of_their_names():
    orders = {
        "ascending": ["A", "B", "a"],
        "descending": ["ä", "b", "a", "Z", "B"],
        "mixed": ["X-ZU-Part", "Content-ID", "CONTENTHASH", "Content-Description", "Subject"],
        "one": ["only"],
    }
    for label, names in orders.items():
        tags = zuattach.Tags()
        for name in names:
            tags[name] = name.lower()
        expected = sorted(names, key=lambda name: name.encode())
        assert list(tags) == expected, label
        assert list(zuattach.Tags((name, "v") for name in names)) == expected, label
        # The library keeps the same order: a record comes back from its text as it went in.
        record = zuattach.Record(tags)
        record.update(A)
        assert list(zuattach.record_from_length_prefixed(
            zuattach.to_length_prefixed(record))) == list(record), label


def test_tags_are_a_mutable_mapping():
    tags = zuattach.Tags({"b": "2", "a": "1"})
    assert len(tags) == 2 and "a" in tags and "c" not in tags
    assert tags == {"a": "1", "b": "2"} and tags.get("c") is None
    tags["a"] = "one"
    tags.update({"c": "3"}, )
    assert tags.pop("b") == "2"
    del tags["c"]
    assert dict(tags) == {"a": "one"}
    with pytest.raises(KeyError):
        del tags["b"]
    assert tags.setdefault("d", "4") == "4" and list(tags) == ["a", "d"]
    assert repr(tags) == "Tags({'a': 'one', 'd': '4'})"
    tags.clear()
    assert len(tags) == 0 and not tags


def test_bytes_are_read_as_utf8_and_come_back_whole():
    record = zuattach.Record([(b"X-Raw", b"Gr\xfc\xdfe"), ("Content-ID", "c1"),
                              (bytearray(b"Content-Description"), memoryview(b"\xe2\x82\xac.txt"))])
    assert record[b"X-Raw"] == record["X-Raw"] == "Gr\udcfc\udcdfe"
    assert b"X-Raw" in record
    assert record.display_name == "€.txt"
    record["X-Spelt"] = "\udcc3\udca4"  # the bytes of "ä", spelt as escapes
    assert record["X-Spelt"] == "ä"
    for text in (zuattach.to_length_prefixed(record), zuattach.to_mime(record)):
        back = (zuattach.record_from_length_prefixed(text) if text[0].isdigit()
                else zuattach.record_from_mime(text))
        assert back["X-Raw"].encode("utf-8", "surrogateescape") == b"Gr\xfc\xdfe"


def test_what_a_tag_cannot_hold_is_refused_at_once():
    cases = {
        "a NUL in a value": (("Content-ID", "c\0"), zuattach.InvalidInputError),
        "a NUL in a name": (("X\0", "v"), zuattach.InvalidInputError),
        "a NUL in bytes": ((b"X", b"\0"), zuattach.InvalidInputError),
        "a number": (("X", 5), TypeError),
        "None as a name": ((None, "v"), TypeError),
        "a surrogate that stands for no byte": (("X", "\ud800"), UnicodeEncodeError),
    }
    for label, ((name, value), error) in cases.items():
        record = zuattach.Record(A)
        with pytest.raises(error):
            record[name] = value
        assert record == A, label
    with pytest.raises(zuattach.InvalidInputError) as raised:
        zuattach.Tags({"X": "\0"})
    assert raised.value.name == "E_INVALIDARG"


def test_the_predefined_tags_of_a_record():
    record = zuattach.Record()
    properties = {"content_id": "Content-ID", "display_name": "Content-Description",
                  "type": "Content-Type", "local_name": "X-ZU-Local-Name"}
    for attribute, name in properties.items():
        assert getattr(record, attribute) is None
        setattr(record, attribute, b"v-" + name.encode())
        assert record[name] == getattr(record, attribute) == "v-" + name
        setattr(record, attribute, None)
        assert name not in record
        setattr(record, attribute, None)  # removing what is not there is no error
    assert zuattach.Record.content_id.__doc__


def test_numbers_read_as_the_library_reads_them():
    cases = {  # text: (size as %ld reads it, date as %lu reads it)
        "42": (42, 42),
        " 7": (7, 7),
        "12abc": (12, 12),
        "-3": (-3, 2**32 - 3),
        "+5": (5, 5),
        "abc": (0, 0),
        "99999999999": (2**31 - 1, 2**32 - 1),
    }
    for text, expected in cases.items():
        record = zuattach.Record({"X-ZU-Content-Size": text, "X-ZU-Content-Date": text})
        assert (record.size, record.date) == expected, text
    record = zuattach.Record()
    assert (record.size, record.date) == (None, None)
    record.size, record.date = -(2**31), 2**32 - 1
    assert (record["X-ZU-Content-Size"], record["X-ZU-Content-Date"]) == ("-2147483648",
                                                                          "4294967295")
    for attribute, value, error in (("size", 2**31, OverflowError), ("date", -1, OverflowError),
                                    ("size", "5", TypeError), ("date", True, TypeError)):
        with pytest.raises(error):
            setattr(record, attribute, value)
    record.size = None
    assert "X-ZU-Content-Size" not in record and record.date == 2**32 - 1


def test_copies_are_their_own():
    record = zuattach.Record(A)
    for made in (record.copy(), copy.copy(record), copy.deepcopy(record),
                 pickle.loads(pickle.dumps(record))):
        assert type(made) is zuattach.Record and made == record
        made["X"] = "y"
        assert "X" not in record
    attachments = zuattach.AttachmentList([A, B], tags={"Message-ID": "m1"})
    for made in (attachments.copy(), copy.deepcopy(attachments),
                 pickle.loads(pickle.dumps(attachments))):
        assert made == attachments
        made[0]["X"] = "y"
        made.tags["X"] = "y"
        assert "X" not in attachments[0] and "X" not in attachments.tags


def test_an_attachment_list_is_a_mutable_sequence_of_records():
    attachments = zuattach.AttachmentList([A], tags={"Message-ID": "m1"})
    attachments.append(B)
    attachments.insert(0, zuattach.Record({"Content-ID": "c0", "Content-Description": "0"}))
    assert all(isinstance(record, zuattach.Record) for record in attachments)
    assert [record.content_id for record in attachments] == ["c0", "c1", "c2"]
    assert attachments[1:] == [A, B] and attachments[-1] == B
    attachments[0] = {"Content-ID": "cx", "Content-Description": "x"}
    attachments[1:2] = [B, A]
    assert [record.content_id for record in attachments] == ["cx", "c2", "c1", "c2"]
    del attachments[0]
    attachments.remove(B)
    assert attachments == zuattach.AttachmentList([A, B], tags={"Message-ID": "m1"})
    assert attachments != zuattach.AttachmentList([A, B], tags={"Message-ID": "m2"})
    assert attachments != zuattach.AttachmentList([B, A], tags={"Message-ID": "m1"})
    assert attachments.message_id == "m1"
    attachments.message_id = b"m3"
    assert attachments.tags == {"Message-ID": "m3"}
    attachments.message_id = None
    assert not attachments.tags
    attachments.tags = {"X": "y"}
    assert isinstance(attachments.tags, zuattach.Tags) and attachments.tags == {"X": "y"}
    assert "AttachmentList([Record(" in repr(attachments)


def test_merge():
    def records(*pairs):
        return [{"Content-ID": cid, "Content-Description": name} for cid, name in pairs]

    cases = {
        "pairs by name, appends the rest": (
            records(("c1", "a.txt"), ("c9", "b.txt")), records(("c2", "b.txt"), ("c3", "c.txt")),
            [A, {**records(("c9", "b.txt"))[0], "L": "c2"},
             {"Content-Description": "c.txt", "L": "c3"}]),
        "a second equal name is appended": (
            records(("c1", "a.txt")), records(("d1", "a.txt"), ("d2", "a.txt")),
            [{**A, "L": "d1"}, {"Content-Description": "a.txt", "L": "d2"}]),
        "letter case differs": (
            records(("c1", "a.txt")), records(("d1", "A.TXT")),
            [A, {"Content-Description": "A.TXT", "L": "d1"}]),
        "an empty other drops old links": (
            [{**A, "L": "old"}], [], [A]),
    }
    for label, (mine, other, expected) in cases.items():
        attachments = zuattach.AttachmentList(mine, tags={"Message-ID": "m1"})
        attachments.merge(zuattach.AttachmentList(other), b"L")
        assert list(attachments) == expected, label
        assert attachments.tags == {"Message-ID": "m1"}, label
        assert all(isinstance(record, zuattach.Record) for record in attachments)


def test_merge_with_itself_and_its_failures():
    attachments = zuattach.AttachmentList([A, B])
    attachments.merge(attachments, "L")
    assert list(attachments) == [{**A, "L": "c1"}, {**B, "L": "c2"}]
    before = attachments.copy()
    with pytest.raises(zuattach.InvalidInputError) as raised:
        attachments.merge(zuattach.AttachmentList([B, {"Content-ID": "c5"}]), "L")
    assert raised.value.name == "TYPE_E_ELEMENTNOTFOUND"
    assert attachments == before
    with pytest.raises(TypeError):
        attachments.merge([B], "L")
