"""Every example of a page (README.md, the pages of docs/, the man page's source
docs/zuattach.1.md) runs as written: the tool's examples are the indented blocks whose lines
start with "$ ". The blocks run in their order, in one temporary folder that holds a copy of
examples/, with `zuattach` on the PATH; each command runs in the shell. Each command must end
with status 0 unless the next command of its block is `echo $?`, which shows it. Where the page
shows output after a command, the output
(standard output and error together) is those lines (CRLF line ends taken as LF, blanks at the
ends of lines left out); a line "..." ends what is shown, and the rest of the output may be
anything.

  readme_examples_test.py TEXT EXAMPLES_DIR TOOL [EMULATOR...]
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

README, EXAMPLES = sys.argv[1:3]
NAME = os.path.basename(README)
TOOL = os.path.abspath(sys.argv[3])
EMULATOR = sys.argv[4:]
MARK = "@@zu-readme-example-status="


def examples(text):
    """[(line number, [(command, [output line, ...]), ...]), ...], one entry per block."""
    blocks, block, start = [], [], 0
    lines = text.split("\n") + [""]
    for number, line in enumerate(lines, 1):
        if line.startswith("    "):
            if not block:
                start = number
            block.append(line[4:])
            continue
        # Empty lines between indented ones belong to the block, as in Markdown.
        following = next((later for later in lines[number:] if later.strip()), "")
        if block and not line.strip() and following.startswith("    "):
            block.append("")
            continue
        if block and block[0].startswith("$ "):
            commands = []
            for item in block:
                if item.startswith("$ "):
                    commands.append((item[2:], []))
                else:
                    commands[-1][1].append(item)
            blocks.append((start, commands))
        block = []
    return blocks


def matches(output, shown):
    """True when the lines of `output` are those `shown`, up to a line "..." if there is one. A
    README shows no carriage returns: CRLF line ends (of MIME texts) count as LF."""
    lines = [line.rstrip() for line in output.replace("\r\n", "\n").split("\n")]
    shown = [line.rstrip() for line in shown]
    if lines and lines[-1] == "":
        lines.pop()
    if "..." in shown:
        cut = shown.index("...")
        return lines[:cut] == shown[:cut]
    return lines == shown


class ReadmeExamples(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zu-readme-")
        shutil.copytree(EXAMPLES, os.path.join(self.folder, "examples"))
        tools = os.path.join(self.folder, ".bin")
        os.mkdir(tools)
        wrapper = os.path.join(tools, "zuattach")
        with open(wrapper, "w") as script:
            script.write("#!/bin/sh\nexec %s \"$@\"\n" % " ".join(
                shlex.quote(part) for part in EMULATOR + [TOOL]))
        os.chmod(wrapper, 0o755)
        self.env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])

    def tearDown(self):
        shutil.rmtree(self.folder)

    def run_block(self, commands):
        """[(output, status), ...] of the commands, run one after another in one shell."""
        script = ""
        for command, _ in commands:
            # The status is kept for the next command, which may show it with echo $?.
            script += "%s\nzu_status=$?\nprintf '\\n%s%%d\\n' $zu_status\n(exit $zu_status)\n" % (
                command, MARK)
        done = subprocess.run(["sh", "-c", script], cwd=self.folder, env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        parts = re.split("\n%s(\\d+)\n" % re.escape(MARK), done.stdout.decode("utf-8", "replace"))
        return [(parts[i], int(parts[i + 1])) for i in range(0, len(parts) - 1, 2)]

    def test_every_example(self):
        with open(README, encoding="utf-8") as source:
            blocks = examples(source.read())
        self.assertGreater(len(blocks), 0)
        for start, commands in blocks:
            results = self.run_block(commands)
            self.assertEqual(len(results), len(commands), "%s:%d" % (NAME, start))
            for index, ((command, shown), (output, status)) in enumerate(zip(commands, results)):
                with self.subTest(line=start, command=command):
                    shows_status = (index + 1 < len(commands) and
                                    commands[index + 1][0].strip() == "echo $?")
                    if not shows_status:
                        self.assertEqual(status, 0, "%s:%d: %s\n%s" % (
                            NAME, start, command, output))
                    if shown:
                        self.assertTrue(matches(output, shown),
                                        "%s:%d: %s\n--- got:\n%s\n--- shown:\n%s" % (
                                            NAME, start, command, output, "\n".join(shown)))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
