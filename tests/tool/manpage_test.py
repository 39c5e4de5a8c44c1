"""The man page zuattach(1) describes what the tool's --help names: a subsection of SUBCOMMANDS
for every subcommand that `zuattach --help` lists (and none for a subcommand the tool does not
have), and in it every option (long and short form) and every positional argument that
`zuattach SUBCOMMAND --help` names. The options of the tool itself (`-h,--help`, `--version`),
which every subcommand's help repeats for -h, are in the section OPTIONS. The page read is the
roff that pandoc made, so that what is checked is what `man` shows.

  manpage_test.py PAGE TOOL
"""
import re
import subprocess
import sys
import unittest

PAGE, TOOL = sys.argv[1:3]


def help_text(*words):
    done = subprocess.run([TOOL, *words, "--help"], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=True)
    return done.stdout.decode("utf-8")


def help_blocks(text):
    """{heading: [line, ...]} of the blocks of a CLI11 help ("Options:", "Positionals:", ...),
    each ending at an empty line."""
    blocks, heading = {}, None
    for line in text.split("\n"):
        if re.fullmatch(r"[A-Z][a-z]+:", line):
            heading = line[:-1]
            blocks[heading] = []
        elif not line.strip():
            heading = None
        elif heading:
            blocks[heading].append(line)
    return blocks


def first_words(lines):
    """The first word of each entry of a block; an entry's description may take a line of its
    own, indented further."""
    return [line.split()[0] for line in lines if re.match(r"  \S", line)]


def option_names(text):
    """Every name of every option in a help: "-o,--output FILE" gives -o and --output."""
    names = []
    for entry in first_words(help_blocks(text).get("Options", [])):
        names += entry.split(",")
    return names


def roff_text(roff):
    """The words of roff as man shows them: no font changes, no escapes of dashes or quotes."""
    text = re.sub(r"\\f(\[[A-Z]*\]|[A-Z])", "", roff)
    text = re.sub(r"\\\[aq\]|\\\(aq", "'", text)
    return text.replace("\\-", "-").replace("\\&", "")


def page_sections(roff):
    """({section: text}, {subcommand: text}): the sections of the page, and the subsections of
    SUBCOMMANDS."""
    sections, subsections = {}, {}
    section = subsection = None
    for line in roff.split("\n"):
        if line.startswith(".SH "):
            section, subsection = line[4:].strip('"'), None
            sections[section] = ""
        elif line.startswith(".SS ") and section == "SUBCOMMANDS":
            subsection = roff_text(line[4:]).strip('"')
            subsections[subsection] = ""
        elif section is not None:
            sections[section] += roff_text(line) + "\n"
            if subsection is not None:
                subsections[subsection] += roff_text(line) + "\n"
    return sections, subsections


def names(word, text):
    """True when text holds word on its own, not as part of a longer option or name."""
    return re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(word), text) is not None


class ManPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(PAGE, encoding="utf-8") as source:
            cls.sections, cls.subsections = page_sections(source.read())
        top = help_text()
        cls.subcommands = first_words(help_blocks(top).get("Subcommands", []))
        cls.tool_options = option_names(top)

    def test_the_help_is_understood(self):
        # A help whose layout this test no longer reads would leave nothing to compare.
        self.assertIn("scan", self.subcommands)
        self.assertIn("--version", self.tool_options)
        self.assertIn("--extract", option_names(help_text("scan")))

    def test_every_subcommand_has_its_subsection(self):
        missing = [name for name in self.subcommands if name not in self.subsections]
        self.assertEqual(missing, [], "subcommands the page does not describe")

    def test_no_subsection_names_a_subcommand_the_tool_lacks(self):
        extra = [name for name in self.subsections if name not in self.subcommands]
        self.assertEqual(extra, [], "subsections of SUBCOMMANDS the tool has no subcommand for")

    def test_the_tools_own_options_are_in_options(self):
        for option in self.tool_options:
            with self.subTest(option=option):
                self.assertTrue(names(option, self.sections.get("OPTIONS", "")),
                                "the section OPTIONS does not name %s" % option)

    def test_every_option_of_a_subcommand_is_in_its_subsection(self):
        for subcommand in self.subcommands:
            text = self.subsections.get(subcommand, "")
            for option in option_names(help_text(subcommand)):
                where, described = ("OPTIONS", self.sections.get("OPTIONS", "")) \
                    if option in self.tool_options else ("the subsection", text)
                with self.subTest(subcommand=subcommand, option=option):
                    self.assertTrue(names(option, described),
                                    "%s of %s does not name the option %s" % (
                                        where, subcommand, option))

    def test_every_positional_of_a_subcommand_is_in_its_subsection(self):
        for subcommand in self.subcommands:
            text = self.subsections.get(subcommand, "")
            blocks = help_blocks(help_text(subcommand))
            for positional in first_words(blocks.get("Positionals", [])):
                with self.subTest(subcommand=subcommand, positional=positional):
                    self.assertTrue(names(positional, text),
                                    "the subsection %s does not name the argument %s" % (
                                        subcommand, positional))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
