# scan: the attachment list of a real message, as a table and in the list forms.

zu_tool(NAME table ARGS scan "${DATA}/scan.eml" STDOUT "${DATA}/scan.table" STDERR_EMPTY)
zu_tool(NAME from_stdin ARGS scan - STDIN "${DATA}/scan.eml" STDOUT "${DATA}/scan.table")
zu_tool(NAME to_file ARGS scan "${DATA}/scan.eml" -o "${WORK}/scan.table" STDOUT_TEXT "")
zu_expect_same_file(NAME to_file_content GOT "${WORK}/scan.table" EXPECTED "${DATA}/scan.table")
# The zip inside the forwarded message, with the option.
zu_tool(NAME nested ARGS scan --nested "${DATA}/scan.eml"
        STDOUT_HAS "\n4.2    inner.zip                         application/zip               4\n"
                   "\n5 attachments\n")

# The list forms, as convert writes them; what scan writes reads back as a valid list.
zu_tool(NAME to_json ARGS scan --hash --to json "${DATA}/scan.eml" SAVE "${WORK}/scan.json"
        STDOUT_HAS "\"Message-ID\": \"<scan.1@example.org>\""
                   "\"Subject\": \"Unterlagen für Montag\""
                   "\"Content-Description\": \"Tafel Übersicht.pdf\""
                   "\"X-ZU-Local-Name\": \"Tafel Übersicht.pdf\""
                   "\"X-ZU-Part\": \"1.2.2\""
                   "\"Content-Disposition\": \"inline\""
                   # the SHA-256 of the PDF's content, "%PDF-1.4" and a line feed
                   "\"CONTENTHASH\": \"e5c62df5dab5c87b6a015ef3d43597074d1eec433b15f51aec63b8582d0e4ab4\"")
zu_tool(NAME json_validates ARGS validate "${WORK}/scan.json" STDOUT_TEXT "valid: 4 attachments\n")
# One JSON line (version 3) with the file it comes from, which the list readers refuse with a
# hint; --to json writes the list.
zu_tool(NAME json_line ARGS scan --json "${DATA}/scan.eml" SAVE "${WORK}/scan.jsonl"
        STDOUT_MATCHES "^{\"version\": 3, \"file\": \"[^\"]*scan.eml\", \"messageId\": \"<scan.1@example.org>\", \"subject\": \"Unterlagen für Montag\", \"defects\": \\[\\], \"attachments\": \\[{\"partId\": \"1.2.2\", \"name\": \"logo.png\", \"type\": \"image/png\", \"disposition\": \"inline\", \"cid\": \"logo@example.org\", \"size\": 8, \"localName\": \"logo.png\"}, [^\n]*}\\]}\n$")
zu_tool(NAME json_line_refused ARGS validate "${WORK}/scan.jsonl" STATUS 3
        STDERR_HAS "zuattach scan --to json writes its list")
zu_tool(NAME json_and_to ARGS scan --json --to mime "${DATA}/scan.eml" STATUS 2)
zu_tool(NAME to_mime ARGS scan --to mime "${DATA}/scan.eml" SAVE "${WORK}/scan.mime"
        STDOUT_HAS "Content-Description: Tafel Übersicht.pdf\r\n" "X-ZU-Part: 4\r\n")
zu_tool(NAME mime_validates ARGS validate "${WORK}/scan.mime" STDOUT_TEXT "valid: 4 attachments\n")
zu_tool(NAME to_ia ARGS scan --to ia "${DATA}/scan.eml"
        STDOUT_MATCHES "^001002010Message-ID020<scan.1@example.org>007Subject")
zu_tool(NAME to_tags ARGS scan --to tags "${DATA}/scan.eml"
        STDOUT_HAS " <<ZUBEGIN>> <<UID:<scan.1@example.org>>><<logo@example.org::logo.png>>")
zu_tool(NAME format_tif ARGS format tif "${WORK}/scan.mime"
        STDOUT_HAS "Tafel Übersicht.pdf,a name that is longer than thirty-two bytes.txt")

# A message without Message-ID has no tag string; a missing file is an I/O error.
file(WRITE "${WORK}/no_id.eml" "Content-Type: application/pdf; name=a.pdf\n\n%PDF\n")
zu_tool(NAME no_id_table ARGS scan "${WORK}/no_id.eml"
        STDOUT_TEXT "part  name   type             disposition  size  Content-ID\n1     a.pdf  application/pdf               5\n1 attachment\n")
zu_tool(NAME no_id_tags ARGS scan --to tags "${WORK}/no_id.eml" STATUS 3
        STDERR_HAS "TYPE_E_ELEMENTNOTFOUND")
# The first line as the scanner reads it: a field line with white space before its colon, or
# before its name (a bad export), is a message like any other.
file(WRITE "${WORK}/obsolete.eml" "Subject : x\nContent-Type : application/pdf; name=a.pdf\n\n%PDF\n")
zu_tool(NAME obsolete_colon ARGS scan "${WORK}/obsolete.eml"
        STDOUT_HAS "\n1     a.pdf  application/pdf               5\n")
file(WRITE "${WORK}/indented/first.eml" " From: a@example.com\nContent-Type: application/pdf; name=b.pdf\n\n%PDF\n")
zu_tool(NAME indented_first_line ARGS scan "${WORK}/indented/first.eml"
        STDOUT_HAS "\n1     b.pdf  application/pdf               5\n")
zu_tool(NAME indented_first_line_found ARGS scan -r "${WORK}/indented"
        STDOUT_HAS "  1     b.pdf  application/pdf               5\n"
        STDERR_HAS "zuattach: 1 file, 1 message, 1 message damaged, 1 attachment, 0 errors")
# A message of more than 1 MiB: its file is mapped, not read. The list and the content are the
# same as from standard input, which is read.
string(REPEAT "QUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJD\n" 15000
       big_body)
file(WRITE "${WORK}/big.eml" "Content-Type: application/octet-stream; name=big.bin\nContent-Transfer-Encoding: base64\n\n${big_body}")
string(REPEAT "ABC" 285000 big_content)
string(SHA256 big_hash "${big_content}")
file(WRITE "${WORK}/big_expected.bin" "${big_content}")
zu_tool(NAME big_mapped ARGS scan --hash --to json "${WORK}/big.eml" SAVE "${WORK}/big.json"
        STDOUT_HAS "\"CONTENTHASH\": \"${big_hash}\"" "\"X-ZU-Content-Size\": \"855000\"")
zu_tool(NAME big_read ARGS scan --hash --to json - STDIN "${WORK}/big.eml" STDOUT "${WORK}/big.json")
zu_tool(NAME big_extract ARGS scan --extract "${WORK}/big_out" "${WORK}/big.eml")
zu_expect_same_file(NAME big_extracted GOT "${WORK}/big_out/big.bin" EXPECTED "${WORK}/big_expected.bin")
zu_tool(NAME missing ARGS scan "${WORK}/missing.eml" STATUS 4 STDERR_HAS "cannot read")
zu_tool(NAME bad_form ARGS scan --to xml "${DATA}/scan.eml" STATUS 2)

zu_finish()
