# scan over many messages: message files, standard input, mboxes, Maildirs and folders with -r,
# every option, bad input of every kind, the same bytes with one worker and with eight, and a
# Maildir of 10,000 messages.

get_filename_component(EXAMPLES "${DATA}/../../../examples" ABSOLUTE)
file(COPY "${EXAMPLES}/Maildir" "${EXAMPLES}/mail.mbox" "${EXAMPLES}/mail" DESTINATION "${WORK}")

# --- Each kind of path ----------------------------------------------------------------------
# A Maildir: its Maildir++ subfolder first (byte order), then cur/ and new/; tmp/ left alone.
file(WRITE "${WORK}/Maildir/tmp/1700000009.M9P1.example" "Subject: being delivered\n\nx\n")
zu_tool(NAME maildir ARGS scan -q Maildir
        STDOUT_MATCHES "^Maildir/\\.Archive/cur/1690000000\\.M4P1\\.example!2,S\n  part  name           type        disposition  size  Content-ID\n  2     Übersicht\\.png  image/png   attachment   2044\n  3     notes\\.txt      text/plain  attachment   49\n  2 attachments\nMaildir/\\.Archive/new/1690000001\\.M5P1\\.example\n  part  name  type  disposition  size  Content-ID\n  0 attachments\nMaildir/cur/1700000001\\.M2P1\\.example!2,S\n  part  name  type  disposition  size  Content-ID\n  0 attachments\nMaildir/cur/1700000002\\.M3P1\\.example!2,RS\n  part  name                      type             disposition  size  Content-ID\n  2     Protokoll 2023-11-14\\.pdf  application/pdf  attachment   666\n  1 attachment\nMaildir/new/1700000000\\.M1P1\\.example\n  part  name          type       disposition  size  Content-ID\n  2     IMG_0412\\.png  image/png  attachment   1234\n  3     IMG_0413\\.png  image/png  attachment   1234\n  2 attachments\n$"
        STDERR_EMPTY)
# The summary counts files, messages, attachments, errors and bytes.
zu_tool(NAME summary ARGS scan --json Maildir mail.mbox
        STDERR_MATCHES "^zuattach: 6 files, 9 messages, 7 attachments, 0 errors, 16031 bytes, [0-9.]+ s\n$")
# An mbox: one object per message with its number, split at "From " lines after an empty line.
zu_tool(NAME mbox ARGS scan --json -q mail.mbox
        STDOUT_MATCHES "^{\"version\": 3, \"file\": \"mail\\.mbox\", \"index\": 1, [^\n]*\n{\"version\": 3, \"file\": \"mail\\.mbox\", \"index\": 2, [^\n]*\"plan\\.png\"[^\n]*\n{[^\n]*\"index\": 3, [^\n]*\"Angebot\\.pdf\"[^\n]*\n{[^\n]*\"index\": 4, [^\n]*\"attachments\": \\[\\]}\n$")
# A message file alone: no heading, no summary; "message" only for messages of an mbox.
zu_tool(NAME one_file ARGS scan --json mail/report.eml
        STDOUT_MATCHES "^{\"version\": 3, \"file\": \"mail/report\\.eml\", \"messageId\": " STDERR_EMPTY)
zu_tool(NAME one_file_table ARGS scan mail/report.eml
        STDOUT_MATCHES "^part   name  [^\n]*\n1\\.2\\.2  chart\\.png  " STDERR_EMPTY)
# Standard input among other paths, in its place.
zu_tool(NAME stdin_among ARGS scan -q Maildir/new - mail.mbox STDIN "${WORK}/mail/report.eml"
        STATUS 3
        STDOUT_MATCHES "^-\n  part   name  [^\n]*\n(  [^\n]*\n)*  5 attachments\nmail\\.mbox#1\n"
        STDERR_HAS "zuattach: Maildir/new: it is a folder but not a Maildir (-r reads every message below a folder)\n")
zu_tool(NAME stdin_twice ARGS scan - - STATUS 2 STDERR_HAS "standard input can be read only once")
# -r: every file below the folder that starts like a message, Maildirs as Maildirs; others
# skipped and counted.
string(ASCII 1 2 control)
file(WRITE "${WORK}/tree/index.db" "${control} not a message")
file(WRITE "${WORK}/tree/deep/er/note.eml" "Subject: deep\n\nbody\n")
file(COPY "${WORK}/mail.mbox" DESTINATION "${WORK}/tree")
file(COPY "${WORK}/Maildir" DESTINATION "${WORK}/tree/Inbox")
zu_tool(NAME recursive ARGS scan --json -r tree
        STDOUT_MATCHES "^{[^\n]*\"file\": \"tree/Inbox/Maildir/\\.Archive/cur/[^\n]*\n({[^\n]*\"file\": \"tree/Inbox/Maildir/[^\n]*\n)+{[^\n]*\"file\": \"tree/deep/er/note\\.eml\"[^\n]*\n{[^\n]*\"file\": \"tree/mail\\.mbox\", \"index\": 1,[^\n]*\n({[^\n]*\n)+$"
        STDERR_MATCHES "^zuattach: 8 files \\(1 skipped\\), 10 messages, 7 attachments, 0 errors, [0-9]+ bytes, [0-9.]+ s\n$")
zu_tool(NAME folder_without_r ARGS scan tree STATUS 3
        STDERR_HAS "zuattach: tree: it is a folder but not a Maildir (-r reads every message below a folder)")
# An empty file says so; it is not mail.
file(WRITE "${WORK}/empty.eml" "")
zu_tool(NAME empty_file ARGS scan empty.eml STATUS 3 STDERR_HAS "zuattach: empty.eml: empty file\n")
file(MAKE_DIRECTORY "${WORK}/emptybox/cur" "${WORK}/emptybox/new")
file(WRITE "${WORK}/emptybox/cur/1" "")
zu_tool(NAME empty_maildir_file ARGS scan -q emptybox STATUS 3
        STDERR_HAS "zuattach: emptybox/cur/1: empty file\n")
# --mbox and --eml force the form of a file named.
file(WRITE "${WORK}/plain.txt" "no header, no From line\n\nFrom here on\nSubject: x\n")
zu_tool(NAME not_a_message ARGS scan plain.txt STATUS 3
        STDERR_HAS "zuattach: plain.txt: not a message: its first line is neither a header field nor a \"From \" line")
file(WRITE "${WORK}/two.txt"
  "Subject: first\n\nbody\n\nFrom b@example.org Mon Jan  1 00:00:01 2024\nSubject: second\n\nbody\n")
zu_tool(NAME unforced ARGS scan --json -q two.txt
        STDOUT_MATCHES "^{\"version\": 3, \"file\": \"two\\.txt\", \"subject\": \"first\", [^\n]*\n$")
zu_tool(NAME forced_mbox ARGS scan --mbox --json -q two.txt
        STDOUT_MATCHES "^{[^\n]*\"index\": 1, \"subject\": \"first\"[^\n]*\n{[^\n]*\"index\": 2, \"subject\": \"second\"[^\n]*\n$")
zu_tool(NAME forced_eml ARGS scan --eml --json -q mail.mbox
        STDOUT_MATCHES "^{\"version\": 3, \"file\": \"mail\\.mbox\", \"messageId\": \"<mbox\\.1@example\\.org>\"")
zu_tool(NAME mbox_and_eml ARGS scan --mbox --eml mail.mbox STATUS 2)

# --- Options --------------------------------------------------------------------------------
zu_tool(NAME hash ARGS scan --hash --json -q mail.mbox
        STDOUT_MATCHES "\"index\": 2, [^\n]*\"sha256\": \"[0-9a-f]+\"")
zu_tool(NAME nested ARGS scan --nested -q mail/report.eml Maildir/new
        STATUS 3 STDOUT_HAS "\n  5.2    Angebot 2023-117.pdf    application/pdf  ")
# --to: the list of one message; more than one is a usage error and nothing is written.
zu_tool(NAME to_one ARGS scan --to ia mail/report.eml STDOUT_MATCHES "^001002010Message-ID")
zu_tool(NAME to_mbox ARGS scan --to mime mail.mbox STATUS 2 STDOUT_TEXT ""
        STDERR_HAS "zuattach: --to writes the list of one message (--to json one per line), and the mbox holds more")
zu_tool(NAME to_two ARGS scan --to ia mail/report.eml mail/report.eml STATUS 2 STDOUT_TEXT ""
        STDERR_HAS "zuattach: --to writes the list of one message (--to json one per line): give one file")
zu_tool(NAME to_maildir ARGS scan --to tags Maildir STATUS 2 STDOUT_TEXT "")
# --to json: one compact list per line, each a list the other subcommands read.
zu_tool(NAME to_json_lines ARGS scan --to json -q Maildir mail.mbox SAVE "${WORK}/lists.jsonl"
        STDOUT_MATCHES "^({\"version\": 2, \"file\": [^\n]*\"records\": \\[[^\n]*\\]}\n)+$")
file(STRINGS "${WORK}/lists.jsonl" list_lines)
list(LENGTH list_lines list_count)
if(NOT list_count EQUAL 9)
  zu_fail("to_json_lines: ${list_count} lines, expected 9")
endif()
list(GET list_lines 0 first_list)
file(WRITE "${WORK}/first_list.json" "${first_list}")
zu_tool(NAME to_json_line_validates ARGS validate "${WORK}/first_list.json"
        STDOUT_TEXT "valid: 2 attachments\n")
# -O: the content of the one attachment selected; several or none is status 3, two messages 2.
zu_tool(NAME stdout_one ARGS scan -O --part 3 "Maildir/.Archive/cur/1690000000.M4P1.example!2,S"
        STDOUT_MATCHES "^[^\n]+\n")
zu_tool(NAME stdout_several ARGS scan -O mail/report.eml STATUS 3 STDOUT_TEXT ""
        STDERR_HAS "-O writes the content of one attachment, and 5 are selected")
zu_tool(NAME stdout_two ARGS scan -O --part 2 mail.mbox STATUS 2 STDOUT_TEXT "")
# Selection: by type, name and disposition.
zu_tool(NAME select_type ARGS scan -q --type "image/*" --name "*0413*" Maildir
        STDOUT_HAS "  3     IMG_0413.png  image/png  attachment   1234\n  1 attachment\n")
zu_tool(NAME select_attachments_only ARGS scan --attachments-only mail/report.eml
        STDOUT_MATCHES "^part  name [^\n]*\n2     Quartalsbericht")
# --tree: every part.
zu_tool(NAME tree ARGS scan --tree mail/report.eml
        STDOUT_HAS "*  5.2          application/pdf    attachment   Angebot 2023-117.pdf             base64            680\n13 parts, 6 attachments (*)\n")
zu_tool(NAME json_and_to ARGS scan --json --to mime mail.mbox STATUS 2)
# -o: written as it comes, renamed into place at the end.
zu_tool(NAME output ARGS scan --json -q -o out.jsonl Maildir STDOUT_TEXT "")
zu_tool(NAME output_again ARGS scan --json -q Maildir SAVE "${WORK}/stdout.jsonl")
zu_expect_same_file(NAME output_content GOT "${WORK}/out.jsonl" EXPECTED "${WORK}/stdout.jsonl")
# An input that is the output is refused before any work, by any name; below a folder that is
# walked, the output and its temporary file are left out, so a second run does not read the
# first one's list.
file(COPY "${WORK}/mail/report.eml" DESTINATION "${WORK}/self")
zu_tool(NAME output_is_input ARGS scan --json self/report.eml -o self/../self/report.eml STATUS 2
        STDOUT_TEXT "" STDERR_HAS "'self/report.eml' is the output too; give the output another name")
zu_expect_same_file(NAME output_is_input_kept GOT "${WORK}/self/report.eml"
                    EXPECTED "${WORK}/mail/report.eml")
foreach(round 1 2)
  zu_tool(NAME output_in_walk_${round} ARGS scan --json -r self -o self/list.jsonl
          STDERR_MATCHES "^zuattach: 1 file, 1 message, 5 attachments, 0 errors, ")
endforeach()
zu_expect_folder(NAME output_in_walk_files FOLDER "${WORK}/self" FILES "list.jsonl" "report.eml")
zu_tool(NAME output_missing_folder ARGS scan --json -o missing/out.jsonl Maildir STATUS 4
        STDOUT_TEXT "" STDERR_HAS "cannot write 'missing/out.jsonl'")
# --progress forces the line, drawn only once a run has lasted a second; never on standard
# output. -q drops the summary.
zu_tool(NAME progress ARGS scan --progress --json -q Maildir SAVE "${WORK}/progress.jsonl")
zu_expect_same_file(NAME progress_output GOT "${WORK}/progress.jsonl" EXPECTED "${WORK}/stdout.jsonl")
zu_tool(NAME no_progress ARGS scan --no-progress -q Maildir STDERR_EMPTY)
zu_tool(NAME progress_both ARGS scan --progress --no-progress Maildir STATUS 2)
zu_tool(NAME jobs_zero ARGS scan -j 0 Maildir STATUS 2)
zu_tool(NAME mode_without_extract ARGS scan --mode 644 Maildir STATUS 2)
zu_tool(NAME mode_not_octal ARGS scan --extract x --mode 8 Maildir STATUS 2
        STDERR_HAS "--mode takes octal permission bits up to 777, not '8'")

# --- Bad input ------------------------------------------------------------------------------
# A message that cannot be read is told in its place, and the run goes on; the highest status
# applies. Among them: a file that is missing, a message in the middle of an mbox that is no
# message, and one that is broken MIME (cut short, bad base64), which the scanner still reads.
file(WRITE "${WORK}/broken.mbox"
  "From a@example.org Mon Jan  1 00:00:00 2024\nSubject: one\nContent-Type: text/plain; name=a.txt\n\nA\n\n"
  "From b@example.org Mon Jan  1 00:00:01 2024\nthis is not a header\n\n"
  "From c@example.org Mon Jan  1 00:00:02 2024\nSubject: three\nContent-Type: multipart/mixed; boundary=q\n\n--q\nContent-Type: application/pdf; name=c.pdf\nContent-Transfer-Encoding: base64\n\nJVBE*Ri0x\n")
zu_tool(NAME bad_json ARGS scan --json broken.mbox missing.eml plain.txt STATUS 4
        STDOUT_MATCHES "^{[^\n]*\"index\": 1, [^\n]*\"a\\.txt\"[^\n]*\n{\"version\": 3, \"file\": \"broken\\.mbox\", \"index\": 2, \"error\": {\"status\": 3, \"message\": \"not a message: its first line is neither a header field nor a \\\\\"From \\\\\" line\"}}\n{[^\n]*\"index\": 3, [^\n]*\"c\\.pdf\"[^\n]*\n{\"version\": 3, \"file\": \"missing\\.eml\", \"error\": {\"status\": 4, \"message\": \"cannot read: [^\n]*\"}}\n{\"version\": 3, \"file\": \"plain\\.txt\", \"error\": {\"status\": 3, \"message\": \"not a message: [^\n]*\"}}\n$"
        STDERR_MATCHES "^zuattach: 3 files, 2 messages, 1 message damaged, 2 attachments, 3 errors, [0-9]+ bytes, [0-9.]+ s\n$")
# The broken one is read all the same, and says what was wrong with it: in JSON after its
# records, in the table under its list.
zu_tool(NAME broken_defects_json ARGS scan --json broken.mbox STATUS 3
        STDOUT_MATCHES "\"index\": 3, [^\n]*\"defects\": \\[{\"part\": \"1\", \"defect\": \"base64-junk\"}, {\"part\": \"1\", \"defect\": \"truncated\"}\\], [^\n]*\"c\\.pdf\"[^\n]*\n$")
zu_tool(NAME broken_defects_table ARGS scan broken.mbox STATUS 3
        STDOUT_HAS "broken.mbox#3\n  part  name   type             disposition  size  Content-ID\n  1     c.pdf  application/pdf               6\n  1 attachment\n  damaged: base64-junk@1, truncated@1\n"
        STDERR_HAS "zuattach: 1 file, 2 messages, 1 message damaged, 2 attachments, 1 error, ")
zu_tool(NAME bad_table ARGS scan -q broken.mbox plain.txt STATUS 3
        STDOUT_HAS "broken.mbox#1\n" "broken.mbox#3\n"
        STDERR_HAS "zuattach: broken.mbox#2: not a message: "
                   "zuattach: plain.txt: not a message: ")
zu_tool(NAME missing_alone ARGS scan missing.eml STATUS 4 STDERR_HAS "zuattach: missing.eml: cannot read: ")
if(NOT TOOL_WINDOWS)
  # A link that leads nowhere cannot be read; the output to a full device is an I/O error.
  file(CREATE_LINK "${WORK}/nowhere.eml" "${WORK}/dangling.eml" SYMBOLIC)
  zu_tool(NAME dangling ARGS scan -q dangling.eml mail/report.eml STATUS 4
          STDOUT_HAS "mail/report.eml\n" STDERR_HAS "zuattach: dangling.eml: cannot read: ")
  zu_tool(NAME dev_full ARGS scan --json -q -o /dev/full Maildir STATUS 4
          STDERR_HAS "No space left on device")
endif()

# --- --extract ------------------------------------------------------------------------------
# Hostile names stay inside the folder, made safe by the local-name rule; a name that exists is
# numbered, never overwritten.
file(WRITE "${WORK}/hostile.eml"
  "Subject: hostile\nMessage-ID: <hostile@example.org>\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
  "--b\nContent-Type: text/plain\n\nbody\n"
  "--b\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename=\"../../escaped.txt\"\n\noutside\n"
  "--b\nContent-Type: application/pdf\nContent-Disposition: attachment; filename=\"report.pdf\"\n\nnew report\n"
  "--b\nContent-Type: text/plain\nContent-Disposition: attachment; filename=\"CON.txt\"\n\ndevice\n"
  "--b--\n")
file(WRITE "${WORK}/saved/report.pdf" "there before")
zu_tool(NAME extract_hostile ARGS scan --json --extract saved hostile.eml
        STDOUT_HAS "\"localName\": \"_.._escaped.txt\", \"savedAs\": \"_.._escaped.txt\""
                   "\"savedAs\": \"report (2).pdf\""
                   "\"savedAs\": \"_CON.txt\""
        STDERR_EMPTY)
zu_expect_folder(NAME extract_hostile_files FOLDER "${WORK}/saved"
                 FILES "_.._escaped.txt" "_CON.txt" "report (2).pdf" "report.pdf")
zu_expect_text(NAME extract_kept FILE "${WORK}/saved/report.pdf" TEXT "there before")
zu_expect_text(NAME extract_new FILE "${WORK}/saved/report (2).pdf" TEXT "new report")
zu_expect_text(NAME extract_content FILE "${WORK}/saved/_.._escaped.txt" TEXT "outside")
if(EXISTS "${WORK}/escaped.txt" OR EXISTS "${WORK}/../escaped.txt")
  zu_fail("extract_hostile: a file was saved outside the folder")
endif()
# Several messages: a folder each, by file name or mbox name and #N; a folder that would be
# empty is not made. The numbering is the same whatever the number of workers.
file(COPY "${WORK}/hostile.eml" DESTINATION "${WORK}/other")
foreach(jobs 1 8)
  zu_tool(NAME extract_many_j${jobs}
          ARGS scan --json -q -j ${jobs} --extract many${jobs} hostile.eml other/hostile.eml mail.mbox Maildir
          SAVE "${WORK}/extract_j${jobs}.jsonl")
  zu_expect_folder(NAME extract_many_folders_j${jobs} FOLDER "${WORK}/many${jobs}"
                   FILES "2023-07-22 Raumplan 7afa11b8" "2023-11-13 Re_ Minutes 7506dfec"
                         "2023-11-14 Angebot 400df76f" "2023-11-14 Fotos vom Wochenende 1f368e00"
                         "2023-11-14 Re_ Protokoll 259f150f" "hostile 68e14c1d"
                         "hostile 68e14c1d (2)")
  zu_expect_folder(NAME extract_many_mbox_j${jobs}
                   FOLDER "${WORK}/many${jobs}/2023-11-13 Re_ Minutes 7506dfec" FILES "plan.png")
endforeach()
zu_expect_same_file(NAME extract_same_bytes GOT "${WORK}/extract_j8.jsonl"
                    EXPECTED "${WORK}/extract_j1.jsonl")
file(STRINGS "${WORK}/extract_j1.jsonl" saved_as
     REGEX "\"file\": \"other/hostile.eml\".*\"savedAs\": \"hostile 68e14c1d \\(2\\)/report\\.pdf\"")
list(LENGTH saved_as saved_as_lines)
if(NOT saved_as_lines EQUAL 1)
  zu_fail("extract_many: other/hostile.eml's report.pdf is not saved as hostile 68e14c1d (2)/report.pdf")
endif()
# A later run finds the same folders: --skip-existing saves nothing again. --flat puts every
# file in the folder itself, numbered across the messages in input order.
zu_tool(NAME extract_again ARGS scan --json -q --extract many1 --skip-existing hostile.eml
        other/hostile.eml STDOUT_HAS "\"localName\": \"report.pdf\", \"skipped\": true")
foreach(jobs 1 8)
  zu_tool(NAME extract_flat_j${jobs} ARGS scan -q -j ${jobs} --extract flat${jobs} --flat
          hostile.eml other/hostile.eml Maildir)
  zu_expect_folder(NAME extract_flat_files_j${jobs} FOLDER "${WORK}/flat${jobs}"
                   FILES "_.._escaped (2).txt" "_.._escaped.txt" "_CON (2).txt" "_CON.txt"
                         "report (2).pdf" "report.pdf" "Übersicht.png" "notes.txt"
                         "Protokoll 2023-11-14.pdf" "IMG_0412.png" "IMG_0413.png")
endforeach()
zu_expect_text(NAME extract_flat_second FILE "${WORK}/flat8/report (2).pdf" TEXT "new report")
# --extract '' is a usage error; -o inside the folder of --extract is refused before anything.
if(NOT TOOL_WINDOWS)
  execute_process(COMMAND sh -c "\"$0\" scan --extract '' hostile.eml" "${TOOL}"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status ERROR_VARIABLE stderr)
  if(NOT status EQUAL 2 OR NOT stderr MATCHES "--extract needs a folder")
    zu_fail("extract_empty: status ${status}, ${stderr}")
  endif()
endif()
zu_tool(NAME extract_output_inside
        ARGS scan --json --extract many1 -o "many1/hostile 68e14c1d/report.pdf" hostile.eml
        STATUS 2 STDERR_HAS "is inside the folder of --extract")
zu_expect_text(NAME extract_output_inside_kept FILE "${WORK}/many1/hostile 68e14c1d/report.pdf"
               TEXT "new report")
zu_tool(NAME extract_missing_parent ARGS scan --extract none/saved hostile.eml STATUS 4
        STDERR_HAS "zuattach: cannot save in 'none/saved': ")
if(NOT TOOL_WINDOWS)
  # A link planted in the folder under an attachment's name is not followed: the file it leads
  # to stays as it was, and the attachment gets the next name. Files get the mode asked for.
  file(WRITE "${WORK}/target.txt" "not to be touched")
  file(MAKE_DIRECTORY "${WORK}/planted")
  file(CREATE_LINK "${WORK}/target.txt" "${WORK}/planted/report.pdf" SYMBOLIC)
  file(CREATE_LINK "${WORK}/gone.txt" "${WORK}/planted/_CON.txt" SYMBOLIC)
  zu_tool(NAME extract_planted ARGS scan --json --extract planted --mode 640 hostile.eml
          STDOUT_HAS "\"savedAs\": \"report (2).pdf\"" "\"savedAs\": \"_CON (2).txt\"")
  zu_expect_text(NAME extract_planted_target FILE "${WORK}/target.txt" TEXT "not to be touched")
  if(EXISTS "${WORK}/gone.txt")
    zu_fail("extract_planted: a link that leads nowhere got its target made")
  endif()
  zu_expect_text(NAME extract_planted_saved FILE "${WORK}/planted/report (2).pdf" TEXT "new report")
  execute_process(COMMAND stat -c %a "${WORK}/planted/report (2).pdf" OUTPUT_VARIABLE mode
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT mode STREQUAL "640")
    zu_fail("extract_planted: the file has mode ${mode}, not 640")
  endif()
  # Without --mode, the modes the umask gives.
  execute_process(COMMAND sh -c "umask 027 && \"$0\" scan -q --extract umask027 hostile.eml mail.mbox >/dev/null && stat -c %a umask027/hostile*/_CON.txt umask027/*Angebot*"
                          "${TOOL}" WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE modes
                          OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT modes STREQUAL "640\n750")
    zu_fail("extract_umask: the file and folder have modes ${modes}, not 640 and 750")
  endif()
endif()

# --- Order and scale ------------------------------------------------------------------------
# Every kind of path at once, with one worker and with eight: the same bytes.
foreach(form table json)
  set(json_flag)
  if(form STREQUAL json)
    set(json_flag --json)
  endif()
  foreach(jobs 1 8)
    zu_tool(NAME order_${form}_j${jobs} ARGS scan ${json_flag} -q -j ${jobs} --nested --hash
            mail/report.eml Maildir - mail.mbox -r tree broken.mbox
            STDIN "${WORK}/mail/report.eml" STATUS 3 SAVE "${WORK}/order_${form}_j${jobs}.out")
  endforeach()
  zu_expect_same_file(NAME order_${form}_same GOT "${WORK}/order_${form}_j8.out"
                      EXPECTED "${WORK}/order_${form}_j1.out")
endforeach()

# A Maildir of 10,000 small messages, one attachment of a few hundred bytes each.
set(content "")
foreach(line RANGE 1 5)
  string(APPEND content "QmFzZTY0IGNvbnRlbnQgb2YgYSBzbWFsbCBhdHRhY2htZW50IGluIGEgYmlnIE1haWxkaXIu\n")
endforeach()
file(MAKE_DIRECTORY "${WORK}/big/new" "${WORK}/big/tmp")
foreach(i RANGE 1 10000)
  file(WRITE "${WORK}/big/cur/17000${i}.M${i}P1.example!2,S"
    "Subject: message ${i}\nMessage-ID: <${i}@example.org>\nMIME-Version: 1.0\n"
    "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nHello\n"
    "--b\nContent-Type: application/octet-stream; name=file-${i}.bin\n"
    "Content-Transfer-Encoding: base64\n\n${content}--b--\n")
endforeach()
foreach(jobs 1 8)
  zu_tool(NAME big_j${jobs} ARGS scan --json -j ${jobs} big SAVE "${WORK}/big_j${jobs}.jsonl"
          STDERR_MATCHES "^zuattach: 10000 files, 10000 messages, 10000 attachments, 0 errors, [0-9]+ bytes, [0-9.]+ s\n$")
endforeach()
zu_expect_same_file(NAME big_same GOT "${WORK}/big_j8.jsonl" EXPECTED "${WORK}/big_j1.jsonl")
file(STRINGS "${WORK}/big_j1.jsonl" big_lines REGEX "\"size\": 270")
list(LENGTH big_lines big_count)
if(NOT big_count EQUAL 10000)
  zu_fail("big: ${big_count} lines with an attachment of 270 bytes, expected 10000")
endif()
