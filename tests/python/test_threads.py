"""Threads: scans and formatting from many threads at once give what one thread gives, and
the library runs without the GIL, so that another thread runs Python code meanwhile."""

import base64
import io
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

import zuattach

THREADS = 8


def listing(message):
    return [(a.part, a.name, a.local_name, a.size, a.sha256, dict(a.tags))
            for a in message.attachments]


def test_scans_in_threads_give_what_one_thread_gives(corpus, composed, report):
    messages = [data for _, data in corpus] + [data for _, data, _ in composed] + [report]
    expected = [listing(zuattach.scan(data, hashes=True, nested=True)) for data in messages]
    work = messages * 6
    with ThreadPoolExecutor(THREADS) as pool:
        results = list(pool.map(lambda data: listing(zuattach.scan(
            data, hashes=True, nested=True)), work))
    assert results == expected * 6


def formatted(number):
    attachments = zuattach.AttachmentList(
        [{"Content-ID": "c%d-%d" % (number, n), "Content-Description": "file %d.txt" % n,
          "CONTENTHASH": "%064x" % (number * n)} for n in range(1 + number % 7)],
        tags={"Message-ID": "<m%d@example.org>" % number})
    mime = zuattach.to_mime(attachments)
    return (mime, zuattach.from_mime(mime), zuattach.to_length_prefixed(attachments),
            zuattach.format_for_tif(mime), zuattach.write_tag_string(attachments, "x"),
            zuattach.read_tag_string(zuattach.write_tag_string(attachments, "x")),
            zuattach.mime_type_of(("pdf", "png", "txt")[number % 3]))


def test_formatting_in_threads_gives_what_one_thread_gives():
    expected = [formatted(number) for number in range(64)]
    with ThreadPoolExecutor(THREADS) as pool:
        for _ in range(4):
            assert list(pool.map(formatted, range(64))) == expected


def samples_while(call):
    """How often another thread ran Python code while `call()` ran in this one: the number of
    its time stamps, taken every 100 rounds of a loop, in the middle four fifths of the call's
    time. A call that keeps the GIL lets none in: the GIL passes over only at its start and
    its end, within the switch interval, which is short here."""
    stamps, start, done = [], threading.Event(), threading.Event()

    def count():
        start.wait()
        rounds = 0
        while not done.is_set():
            rounds += 1
            if rounds % 100 == 0:
                stamps.append(time.perf_counter())

    counter = threading.Thread(target=count)
    counter.start()
    start.set()
    time.sleep(0.02)  # the counter runs
    begin = time.perf_counter()
    call()
    end = time.perf_counter()
    done.set()
    counter.join()
    edge = (end - begin) / 10
    return sum(begin + edge < stamp < end - edge for stamp in stamps)


def big_message():
    content = bytes(range(256)) * (192 * 1024)  # 48 MiB
    return (b"Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nx\n"
            b"--b\nContent-Type: application/zip\nContent-Disposition: attachment; "
            b"filename=big.zip\nContent-Transfer-Encoding: base64\n\n" +
            base64.encodebytes(content) + b"--b--\n")


@pytest.fixture
def short_switch_interval():
    previous = sys.getswitchinterval()
    sys.setswitchinterval(0.0005)
    yield
    sys.setswitchinterval(previous)


def test_the_gil_is_released_while_the_library_works(short_switch_interval):
    data = big_message()
    attachments = zuattach.AttachmentList(
        [{"Content-ID": "c%d" % n, "Content-Description": "file %d.txt" % n,
          "CONTENTHASH": "h%d" % n} for n in range(20000)], tags={"Message-ID": "m1"})
    mime = zuattach.to_mime(attachments)
    calls = {
        "scan": lambda: zuattach.scan(data, hashes=True),
        "read_content": lambda: zuattach.read_content(data, "2"),
        "write_content": lambda: zuattach.write_content(data, "2", io.BytesIO()),
        "to_mime": lambda: zuattach.to_mime(attachments),
        "from_mime": lambda: zuattach.from_mime(mime),
        "format_for_tif": lambda: zuattach.format_for_tif(mime),
        "write_tag_string": lambda: zuattach.write_tag_string(attachments),
    }
    for name, call in calls.items():
        assert samples_while(call) >= 10, name
    # The check can fail: a call that keeps the GIL lets no stamp in.
    assert samples_while(lambda: sum(range(20_000_000))) == 0
