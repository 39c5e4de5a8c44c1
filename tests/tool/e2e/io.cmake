# Files and streams: missing inputs, outputs that cannot be written, the -o rename, usage.

zu_tool(NAME missing ARGS show "${WORK}/no-such-file.json" STATUS 4
        STDERR_HAS "zuattach: cannot read '${WORK}/no-such-file.json': ")
zu_tool(NAME folder ARGS show "${WORK}" STATUS 4 STDERR_HAS "it is a directory")
zu_tool(NAME merge_missing ARGS merge "${DATA}/list.json" "${WORK}/none.json" --link L STATUS 4
        STDERR_HAS "OTHER '${WORK}/none.json': cannot read")

# -o replaces an existing file through a temporary file beside it, which does not stay.
zu_tool(NAME to_stdout ARGS tags-to-mime "${DATA}/message.txt" SAVE "${WORK}/expected.mime")
file(MAKE_DIRECTORY "${WORK}/out")
file(WRITE "${WORK}/out/list.mime" "old content\n")
zu_tool(NAME replace ARGS tags-to-mime -o "${WORK}/out/list.mime" "${DATA}/message.txt"
        STDOUT_TEXT "" STDERR_EMPTY)
zu_expect_same_file(NAME replaced GOT "${WORK}/out/list.mime" EXPECTED "${WORK}/expected.mime")
zu_expect_folder(NAME no_temporary FOLDER "${WORK}/out" FILES list.mime)

# A failing conversion leaves an existing output as it was.
zu_tool(NAME failing ARGS tags-to-mime -o "${WORK}/out/list.mime" --rest "${WORK}/out/rest.txt"
        "${DATA}/bad/no_block.txt" STATUS 3)
zu_expect_same_file(NAME kept GOT "${WORK}/out/list.mime" EXPECTED "${WORK}/expected.mime")
zu_expect_folder(NAME nothing_new FOLDER "${WORK}/out" FILES list.mime)

# Two outputs that are one file, however the path is spelled, would lose a text: refused
# before anything is written. (Links, devices, modes and signals: posix_output_test.sh.)
zu_tool(NAME same_file ARGS tags-to-mime "${DATA}/message.txt" --rest "${WORK}/out/same.out"
        -o "${WORK}/out/same.out" STATUS 2
        STDERR_HAS "zuattach: '${WORK}/out/same.out' and '${WORK}/out/same.out' are the same file")
zu_tool(NAME same_spelling ARGS tags-to-mime "${DATA}/message.txt" -o "${WORK}/out/list.mime"
        --rest "${WORK}/out/../out/list.mime" STATUS 2 STDERR_HAS "are the same file")
zu_expect_same_file(NAME same_kept GOT "${WORK}/out/list.mime" EXPECTED "${WORK}/expected.mime")
zu_expect_folder(NAME same_nothing_new FOLDER "${WORK}/out" FILES list.mime)

# Windows keeps the rename and refuses a read-only file, as its own tools do.
if(TOOL_WINDOWS)
  file(WRITE "${WORK}/out/readonly.json" "old\n")
  file(CHMOD "${WORK}/out/readonly.json" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  zu_tool(NAME readonly ARGS convert --to json -o "${WORK}/out/readonly.json" "${DATA}/list.ia"
          STATUS 4 STDERR_HAS "cannot write '${WORK}/out/readonly.json': Permission denied")
  zu_expect_text(NAME readonly_kept FILE "${WORK}/out/readonly.json" TEXT "old\n")
  file(REMOVE "${WORK}/out/readonly.json")
endif()

# An output whose folder is a regular file cannot be written (also as root), nor can one
# that is a folder; with --rest, neither output is written when one fails.
file(WRITE "${WORK}/plain" "a file\n")
zu_tool(NAME unwritable ARGS convert --to json -o "${WORK}/plain/list.json" "${DATA}/list.ia"
        STATUS 4 STDERR_HAS "zuattach: cannot write '${WORK}/plain/list.json': ")
zu_tool(NAME onto_folder ARGS convert --to json -o "${WORK}/out" "${DATA}/list.ia"
        STATUS 4 STDERR_HAS "it is a directory")
zu_tool(NAME rest_unwritable ARGS tags-to-mime "${DATA}/message.txt" -o "${WORK}/out/new.mime"
        --rest "${WORK}/plain/rest.txt" STATUS 4 STDERR_HAS "cannot write '${WORK}/plain/rest.txt'")
zu_expect_folder(NAME none_written FOLDER "${WORK}/out" FILES list.mime)
zu_expect_text(NAME plain_kept FILE "${WORK}/plain" TEXT "a file\n")

# Usage errors.
zu_tool(NAME no_subcommand STATUS 2 STDERR_HAS "A subcommand is required")
zu_tool(NAME unknown_subcommand ARGS frob STATUS 2 STDOUT_TEXT ""
        STDERR_HAS "zuattach: unknown subcommand 'frob'"
                   "zuattach: the subcommands: scan, tags-to-mime, mime-to-tags, convert, show, ")
zu_tool(NAME unknown_subcommand_after_option ARGS --help frob STATUS 2
        STDERR_HAS "unknown subcommand 'frob'")
zu_tool(NAME missing_to ARGS convert "${DATA}/list.ia" STATUS 2 STDERR_HAS "--to is required")
zu_tool(NAME bad_form ARGS convert --to xml "${DATA}/list.ia" STATUS 2)
zu_tool(NAME format_form ARGS format tif --from json "${DATA}/list.json" STATUS 2)
zu_tool(NAME negative_limit ARGS truncate --limit -1 "${DATA}/message.mime" STATUS 2)
zu_tool(NAME huge_limit ARGS truncate --limit 4294967296 "${DATA}/message.mime" STATUS 2)
zu_tool(NAME two_stdout ARGS tags-to-mime --rest - STDIN "${DATA}/message.txt" STATUS 2
        STDERR_HAS "cannot both be standard output")
zu_tool(NAME two_stdin_onto ARGS mime-to-tags --onto - STDIN "${DATA}/message.mime" STATUS 2
        STDERR_HAS "cannot both be standard input")
zu_tool(NAME two_stdin ARGS merge - - --link L STDIN "${DATA}/list.json" STATUS 2
        STDERR_HAS "cannot both be standard input")

# Help on the tool and on every subcommand, and the version.
zu_tool(NAME help ARGS --help STDOUT_HAS "Usage: " "tags-to-mime" "mime-type" "Exit status: 0")
zu_tool(NAME help_subcommand ARGS help SAVE "${WORK}/help.txt" STDERR_EMPTY)
zu_expect_same_file(NAME help_is_help GOT "${WORK}/help.txt" EXPECTED "${WORK}/help.stdout")
foreach(command tags-to-mime mime-to-tags convert show validate format truncate merge mime-type
                extension)
  zu_tool(NAME help_${command} ARGS ${command} --help STDOUT_HAS "Usage: zuattach ${command}"
          SAVE "${WORK}/help_${command}.txt")
  zu_tool(NAME help_of_${command} ARGS help ${command} STDERR_EMPTY)
  zu_expect_same_file(NAME help_of_${command}_same GOT "${WORK}/help_of_${command}.stdout"
                      EXPECTED "${WORK}/help_${command}.txt")
endforeach()
zu_tool(NAME help_of_unknown ARGS help frob STATUS 2 STDERR_HAS "unknown subcommand 'frob'")
zu_tool(NAME version ARGS --version STDOUT_HAS "zuattach 1.")
