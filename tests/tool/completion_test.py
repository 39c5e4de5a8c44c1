"""The bash completion of zuattach, driven in bash as bash-completion drives it: each case sets
COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT as bash sets them for a command line, calls the
completion function, and compares the candidates. The cases run in a temporary folder of known
files. Beside the table, every subcommand's options and the values of its options are compared
with what `zuattach SUBCOMMAND --help` names, so that the completion cannot drift from the tool.

  completion_test.py COMPLETION TOOL BASH_COMPLETION

Without bash-completion (BASH_COMPLETION missing) the test is skipped, or fails under CI=true.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

COMPLETION, TOOL, BASH_COMPLETION = (os.path.abspath(path) for path in sys.argv[1:4])
# What bash splits a command line at for completion, beside blanks (COMP_WORDBREAKS).
BREAKS = "\"'><=;|&(:"
END = "@@zu-completion-end"

SUBCOMMANDS = ["convert", "extension", "format", "help", "merge", "mime-to-tags", "mime-type",
               "scan", "show", "tags-to-mime", "truncate", "validate"]
FORMS = ["ia", "json", "mime", "tags"]
FILES = ["a.eml", "b.json", "list.mime", "msg:2,S", "with space.txt"]
FOLDERS = ["Maildir", "out"]

# (command line, candidates): the line is completed where it ends.
CASES = [
    ("zuattach ", SUBCOMMANDS),
    ("zuattach sc", ["scan"]),
    ("zuattach m", ["merge", "mime-to-tags", "mime-type"]),
    ("zuattach -", ["--help", "--version", "-h"]),
    ("zuattach --version ", SUBCOMMANDS),
    ("zuattach help ", SUBCOMMANDS),
    ("zuattach help tr", ["truncate"]),
    ("zuattach help scan ", []),
    ("zuattach convert --to ", FORMS),
    ("zuattach convert --to=", FORMS),
    ("zuattach convert --to=j", ["json"]),
    ("zuattach convert --from m", ["mime"]),
    ("zuattach merge a.eml b.json --to ", FORMS),
    ("zuattach scan --to ", FORMS),
    ("zuattach format --from ", ["ia", "mime"]),
    ("zuattach truncate --from ", ["ia", "mime"]),
    ("zuattach format ", ["display", "hash", "tif"]),
    ("zuattach format --from mime d", ["display"]),
    ("zuattach format - ", FILES + FOLDERS),
    ("zuattach format tif ", FILES + FOLDERS),
    ("zuattach show ", FILES + FOLDERS),
    ("zuattach show l", ["list.mime"]),
    ("zuattach show w", ["with space.txt"]),
    ("zuattach merge a.eml ", FILES + FOLDERS),
    ("zuattach scan ", FILES + FOLDERS),
    ("zuattach scan -r M", ["Maildir"]),
    ("zuattach scan -j 4 a", ["a.eml"]),
    ("zuattach scan msg:", ["2,S"]),
    ("zuattach scan -- ", FILES + FOLDERS),
    ("zuattach scan --extract ", FOLDERS),
    ("zuattach scan --extract=o", ["out"]),
    ("zuattach scan -o b", ["b.json"]),
    ("zuattach tags-to-mime --rest ", FILES + FOLDERS),
    ("zuattach mime-to-tags --onto l", ["list.mime"]),
    ("zuattach scan -j ", []),
    ("zuattach scan --mode ", []),
    ("zuattach scan --part ", []),
    ("zuattach scan --name ", []),
    ("zuattach scan --type image", ["image/", "image/*"]),
    ("zuattach scan --sk", ["--skip-existing"]),
    ("zuattach scan --part 2 a", ["a.eml"]),
    ("zuattach truncate --limit ", []),
    ("zuattach merge --link ", []),
    ("zuattach mime-type ", []),
    ("zuattach scan --no", ["--no-progress"]),
    ("zuattach validate -", ["--from", "--help", "--output", "--quiet", "-h", "-o", "-q"]),
    ("zuattach validate --quiet --from ", FORMS),
    ("zuattach scan --json --e", ["--eml", "--extract"]),
]


def words_of(line):
    """COMP_WORDS as bash makes them: words split at blanks, and each run of COMP_WORDBREAKS
    characters a word of its own; a line that ends with a blank gets an empty last word."""
    words = []
    for token in line.split():
        words += [part for part in re.split("([%s]+)" % re.escape(BREAKS), token) if part]
    if line.endswith(" "):
        words.append("")
    return words


def quote(word):
    return "'" + word.replace("'", "'\\''") + "'"


def complete(folder, lines):
    """The candidates for each command line, from one bash."""
    script = ["source %s" % quote(BASH_COMPLETION), "source %s" % quote(COMPLETION)]
    for line in lines:
        words = words_of(line)
        script += [
            "COMP_WORDS=(%s)" % " ".join(quote(word) for word in words),
            "COMP_CWORD=%d" % (len(words) - 1),
            "COMP_LINE=%s" % quote(line),
            "COMP_POINT=%d" % len(line),
            "COMPREPLY=()",
            "_zuattach zuattach %s %s" % (quote(words[-1]), quote(words[-2])),
            "printf '%s\\n' \"${COMPREPLY[@]}\" " + quote(END),
        ]
    done = subprocess.run(["bash", "--norc", "--noprofile"], input="\n".join(script) + "\n",
                          cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          universal_newlines=True, check=True)
    if done.stderr:
        raise AssertionError("bash wrote on standard error:\n" + done.stderr)
    results = done.stdout.split(END + "\n")[:-1]
    assert len(results) == len(lines), done.stdout
    return [sorted(word for word in result.split("\n") if word) for result in results]


def help_options(subcommand):
    """[(names, takes a value, values)] of the options that `zuattach SUBCOMMAND --help` lists:
    "--from FORM:{ia,mime}" is (["--from"], True, ["ia", "mime"]), "-q,--quiet" is
    (["-q", "--quiet"], False, None)."""
    text = subprocess.run([TOOL, subcommand, "--help"], stdout=subprocess.PIPE, check=True,
                          universal_newlines=True).stdout
    block = text.split("\nOptions:\n", 1)[1].split("\n\n", 1)[0]
    options = []
    for line in block.split("\n"):
        # The names, then what CLI11 says of the value (up to two blanks or the end of the line).
        match = re.match(r"  (-\S+)((?: \S+)*)", line)
        if not match:
            continue  # a description on a line of its own
        said = match.group(2).split()
        takes = bool(said) and re.match(r"[A-Z][A-Z-]*(:|$)", said[0]) is not None and \
            said[0] != "REQUIRED"
        values = re.search(r":\{([^}]*)\}", match.group(2))
        options.append((match.group(1).split(","), takes,
                        sorted(values.group(1).split(",")) if values else None))
    return options


def help_positional_values(subcommand):
    """The values CLI11 lists for the first positional argument, or None."""
    text = subprocess.run([TOOL, subcommand, "--help"], stdout=subprocess.PIPE, check=True,
                          universal_newlines=True).stdout
    if "\nPositionals:\n" not in text:
        return None
    first = text.split("\nPositionals:\n", 1)[1].split("\n", 1)[0]
    values = re.search(r":\{([^}]*)\}", first)
    return sorted(values.group(1).split(",")) if values else None


class Completion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="zu-completion-")
        for name in FILES:
            open(os.path.join(cls.folder, name), "w").close()
        for name in FOLDERS:
            os.mkdir(os.path.join(cls.folder, name))
        listed = subprocess.run([TOOL, "--help"], stdout=subprocess.PIPE, check=True,
                                universal_newlines=True).stdout
        block = listed.split("\nSubcommands:\n", 1)[1].split("\n\n", 1)[0]
        cls.subcommands = [line.split()[0] for line in block.split("\n")]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_cases(self):
        results = complete(self.folder, [line for line, _ in CASES])
        for (line, expected), got in zip(CASES, results):
            with self.subTest(line=line):
                self.assertEqual(got, sorted(expected), "candidates of %r" % line)

    def test_subcommands_are_those_of_the_help(self):
        self.assertEqual(complete(self.folder, ["zuattach "])[0], sorted(self.subcommands))

    def test_options_are_those_of_the_help(self):
        for subcommand in self.subcommands:
            options = help_options(subcommand)
            names = sorted(name for option in options for name in option[0])
            # After each option: its values when it takes one, the options again when not.
            lines = ["zuattach %s -" % subcommand]
            for option_names, _, _ in options:
                lines += ["zuattach %s %s -" % (subcommand, name) for name in option_names]
            results = iter(complete(self.folder, lines))
            with self.subTest(subcommand=subcommand):
                self.assertEqual(next(results), names, "the options of %s" % subcommand)
            for option_names, takes, _ in options:
                for name in option_names:
                    got = next(results)
                    with self.subTest(subcommand=subcommand, option=name):
                        self.assertEqual(got, [] if takes else names,
                                         "after %s %s (%s a value)" % (
                                             subcommand, name, "takes" if takes else "takes no"))

    def test_values_are_those_of_the_help(self):
        for subcommand in self.subcommands:
            cases = [("zuattach %s %s " % (subcommand, name), values)
                     for names, _, values in help_options(subcommand) if values
                     for name in names]
            positional = help_positional_values(subcommand)
            if positional:
                cases.append(("zuattach %s " % subcommand, positional))
            for (line, values), got in zip(cases, complete(self.folder,
                                                           [line for line, _ in cases])):
                with self.subTest(line=line):
                    self.assertEqual(got, values, "the values after %r" % line)


if __name__ == "__main__":
    if not os.path.exists(BASH_COMPLETION):
        print("bash-completion is missing (%s)" % BASH_COMPLETION, file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    unittest.main(argv=sys.argv[:1])
