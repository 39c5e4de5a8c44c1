"""The Mimes.ini generator's choices, on a small registry."""
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = sys.argv.pop(1)

REGISTRY = """\
# comment line
application/x-sh        sh
text/x-sh               sh bash
audio/mpeg              mpga mp3
audio/x-other           MP3 mp2
image/jpeg              jpeg jpg  # trailing comment
application/no-ext
Image/JPEG              jfif
"""


def generate(registry):
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "mime.types")
        output = os.path.join(tmp, "Mimes.ini")
        with open(source, "w", encoding="ascii") as f:
            f.write(registry)
        run = subprocess.run([sys.executable, GENERATOR, "--registry", source, "--output", output],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return None, run.stderr
        with open(output, encoding="ascii") as f:
            return f.read(), run.stderr


def sections(text):
    result, current = {}, None
    for line in text.splitlines():
        if line.startswith("["):
            current = line[1:line.index("]")]
            result[current] = []
        elif current and "=" in line:
            result[current].append(tuple(line.split("=", 1)))
    return result


class GeneratorTest(unittest.TestCase):
    def test_tables(self):
        text, _ = generate(REGISTRY)
        tables = sections(text)
        self.assertEqual(tables["ExtensionToMIME"], [
            ("sh", "application/x-sh"), (".sh", "application/x-sh"),
            ("bash", "text/x-sh"), (".bash", "text/x-sh"),
            ("mpga", "audio/mpeg"), (".mpga", "audio/mpeg"),
            ("mp3", "audio/mpeg"), (".mp3", "audio/mpeg"),
            ("mp2", "audio/x-other"), (".mp2", "audio/x-other"),
            ("jpeg", "image/jpeg"), (".jpeg", "image/jpeg"),
            ("jpg", "image/jpeg"), (".jpg", "image/jpeg"),
        ])
        # First listed extension that maps back; a type without extensions has no entry; a
        # type repeated in another case is one key, so its later line is left out.
        self.assertEqual(tables["MIMEToExtension"], [
            ("application/x-sh", ".sh"),
            ("text/x-sh", ".bash"),
            ("audio/mpeg", ".mpga"),
            ("audio/x-other", ".mp2"),
            ("image/jpeg", ".jpeg"),
        ])

    def test_header_lines_stand_before_the_first_section(self):
        text, _ = generate(REGISTRY)
        first_section = text.index("[")
        for line in text[:first_section].splitlines():
            self.assertTrue(line == "" or line.startswith(";"), line)

    def test_a_key_the_reader_cannot_read_back_is_refused(self):
        for bad in ("text/x a=b", "[odd/type ext"):
            text, error = generate(bad + "\n")
            self.assertIsNone(text, bad)
            self.assertIn("cannot be a key", error)


if __name__ == "__main__":
    unittest.main()
