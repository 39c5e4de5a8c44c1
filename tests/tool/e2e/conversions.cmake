# Conversions between the forms, on the lists of the library's documented examples.

# A message text with a tag block: its list as MIME, the text without the block, and back.
# The boundary is the MIME layer's choice, so the text is checked field by field.
zu_tool(NAME tags_to_mime ARGS tags-to-mime "${DATA}/message.txt" --rest "${WORK}/rest.txt"
        SAVE "${WORK}/message.mime" STDERR_EMPTY
        STDOUT_HAS "MIME-Version: 1.0\r\n" "Content-Type: multipart/mixed; boundary="
                   "Message-ID: m1\r\n"
                   "\r\nContent-Description: a.txt\r\nContent-ID: c1\r\n\r\n"
                   "\r\nContent-Description: b.doc\r\nContent-ID: c2\r\n\r\n")
zu_tool(NAME its_table ARGS show "${WORK}/message.mime" STDOUT_HAS
        "attachment 0 (2 tags)\n  Content-Description  a.txt\n  Content-ID           c1\n"
        "attachment 1 (2 tags)\n  Content-Description  b.doc\n  Content-ID           c2\n")
zu_tool(NAME its_tags ARGS mime-to-tags "${WORK}/message.mime" STDOUT "${DATA}/message.tags")
zu_expect_same_file(NAME rest GOT "${WORK}/rest.txt" EXPECTED "${DATA}/message.rest.txt")
zu_tool(NAME mime_to_tags ARGS mime-to-tags "${DATA}/message.mime"
        STDOUT "${DATA}/message.tags" STDERR_EMPTY)
# Appended to the rest of the message, the tag string gives the message text back.
zu_tool(NAME mime_to_tags_onto ARGS mime-to-tags "${DATA}/message.mime"
        --onto "${WORK}/rest.txt" STDOUT "${DATA}/message.txt")
zu_tool(NAME onto_from_stdin ARGS mime-to-tags "${DATA}/message.mime" --onto -
        STDIN "${DATA}/message.rest.txt" STDOUT "${DATA}/message.txt")

# The length-prefixed example, 81 characters, and its JSON form, both ways.
zu_tool(NAME ia_to_json ARGS convert --to json "${DATA}/list.ia" STDOUT "${DATA}/list.json")
zu_tool(NAME json_to_ia ARGS convert --from json --to ia "${DATA}/list.json"
        STDOUT_TEXT "001001010Message-ID002m1001001002019Content-Description005a.txt010Content-ID002c1\n")
zu_tool(NAME empty_list_to_json ARGS convert --to json STDIN "${DATA}/empty_list.ia"
        STDOUT_TEXT "{\n  \"version\": 2,\n  \"tags\": {},\n  \"records\": []\n}\n")

# Every byte of names and values survives JSON -> length-prefixed -> JSON. odd_bytes.json is in
# the form of version 1.0 (byte escapes, no version), which still reads as it did; the tool
# writes version 2: UTF-8 text as it is, other bytes as base64.
zu_tool(NAME odd_to_ia ARGS convert --to ia "${DATA}/odd_bytes.json" SAVE "${WORK}/odd.ia")
zu_tool(NAME odd_ia_to_json ARGS convert --to json "${WORK}/odd.ia"
        STDOUT "${DATA}/odd_bytes_v2.json")
zu_tool(NAME odd_v1_to_v2 ARGS convert --to json "${DATA}/odd_bytes.json"
        STDOUT "${DATA}/odd_bytes_v2.json")
zu_tool(NAME odd_v2_to_ia ARGS convert --to ia "${DATA}/odd_bytes_v2.json" STDOUT "${WORK}/odd.ia")

# Names that are not UTF-8 make their object an array of [name, value] pairs; the others stay
# objects.
zu_tool(NAME pairs_to_ia ARGS convert --to ia "${DATA}/pairs.json" SAVE "${WORK}/pairs.ia")
zu_tool(NAME pairs_ia_to_json ARGS convert --to json "${WORK}/pairs.ia"
        STDOUT "${DATA}/pairs_as_written.json")
zu_tool(NAME pairs_again ARGS convert --to ia "${DATA}/pairs_as_written.json" STDOUT "${WORK}/pairs.ia")

# A list as the scan subcommand writes it, one object on one line with the file and message it
# comes from: the other subcommands read it and leave those two members out.
zu_tool(NAME scanned ARGS convert --to tags "${DATA}/scanned.json"
        STDOUT_TEXT " <<ZUBEGIN>> <<UID:<m3@example.com>>><<part1@example.com::Minutes.pdf>> <<ZUEND>> \n")

# MIME -> JSON -> MIME keeps the text: the decoded list carries the message's own
# MIME-Version and Content-Type, boundary included.
zu_tool(NAME mime_to_json ARGS convert --to json "${DATA}/message.mime"
        SAVE "${WORK}/message.json")
zu_tool(NAME json_to_mime ARGS convert --to mime "${WORK}/message.json"
        STDOUT "${DATA}/message.mime")
zu_tool(NAME mime_to_tags_by_convert ARGS convert --to tags "${WORK}/message.json"
        STDOUT "${DATA}/message.tags")
zu_tool(NAME tags_to_json ARGS convert --to json "${DATA}/message.tags"
        STDOUT_HAS "\"Message-ID\": \"m1\"" "\"Content-Description\": \"b.doc\"")

# The readable table.
zu_tool(NAME show ARGS show "${DATA}/list.ia" STDOUT "${DATA}/list.table")
zu_tool(NAME show_escapes ARGS show "${DATA}/odd_bytes.json"
        STDOUT_HAS "  Message-ID           <m\\xFF@example.com>\n"
                   "  X-Unit-Separator     a\\x1Fb\n"
                   "attachment 1 (3 tags)\n"
                   "2 attachments\n")
