# Bad input of every form: exit status 3 and a message naming the result code and the fault.

zu_tool(NAME no_block ARGS tags-to-mime "${DATA}/bad/no_block.txt" STATUS 3
        STDERR_HAS "zuattach: TYPE_E_UNSUPFORMAT (0x80028019): the text has no tag block (no <<ZUBEGIN>>)")
zu_tool(NAME no_end ARGS tags-to-mime "${DATA}/bad/no_end.txt" STATUS 3
        STDERR_HAS "TYPE_E_UNSUPFORMAT (0x80028019): the tag block at byte 5 has no <<ZUEND>>")
zu_tool(NAME line_break ARGS tags-to-mime "${DATA}/bad/line_break.txt" STATUS 3
        STDERR_HAS "ZU_E_TAGBLOCKLINEBREAK (0x80030109): the tag block at byte 1 holds a line break at byte 23")
zu_tool(NAME nul ARGS tags-to-mime "${DATA}/bad/nul_byte.txt" STATUS 3
        STDERR_HAS "the input holds a NUL byte at byte 5")

zu_tool(NAME ia_version ARGS show --from ia "${DATA}/bad/version2.ia" STATUS 3
        STDERR_HAS "NTE_BAD_VER (0x80090007)" "the version of the list is 2, not 1")
zu_tool(NAME ia_cut_short ARGS convert --from ia --to json "${DATA}/bad/cut_short.ia" STATUS 3
        STDERR_HAS "the length of the value of list tag 0 is 99, but only 5 bytes follow")
zu_tool(NAME ia_trailing ARGS show --from ia "${DATA}/bad/trailing.ia" STATUS 3
        STDERR_HAS "the length-prefixed block ends at byte 9, but more text follows")

zu_tool(NAME json_not_string ARGS show "${DATA}/bad/not_string.json" STATUS 3
        STDERR_HAS "bad JSON form: list tags: the value of \"a\" must be a string or {\"base64\": \"...\"}, not a number")
zu_tool(NAME json_escape ARGS show "${DATA}/bad/bad_escape.json" STATUS 3
        STDERR_HAS "has a \"%\" that is not followed by two hex digits")
zu_tool(NAME json_cut_short ARGS show --from json "${DATA}/bad/cut_short.json" STATUS 3
        STDERR_HAS "bad JSON form: not valid JSON")
zu_tool(NAME json_base64_without_version ARGS show "${DATA}/bad/base64_without_version.json"
        STATUS 3 STDERR_HAS "bad JSON form: list tags: {\"base64\": ...} belongs to the form of version 2; the list needs \"version\": 2")
zu_tool(NAME json_bad_base64 ARGS show "${DATA}/bad/bad_base64.json" STATUS 3
        STDERR_HAS "bad JSON form: list tags: \"/w=\" is not base64 as the form writes it")
zu_tool(NAME json_version3 ARGS show "${DATA}/bad/version3.json" STATUS 3
        STDERR_HAS "bad JSON form: this is a line of zuattach scan --json")

zu_tool(NAME mime_no_message_id ARGS mime-to-tags "${DATA}/bad/no_message_id.mime" STATUS 3
        STDERR_HAS "TYPE_E_ELEMENTNOTFOUND (0x8002802B): the list has no Message-ID, which the tag string needs")
zu_tool(NAME mime_empty ARGS mime-to-tags "${DATA}/bad/empty.txt" STATUS 3
        STDERR_HAS "the input is empty")
# Another form would read as a MIME text without fields, and lack its Message-ID.
zu_tool(NAME mime_to_tags_json ARGS mime-to-tags "${DATA}/list.json" STATUS 3
        STDERR_HAS "zuattach: the input looks like JSON (json), but this command reads a MIME text (mime)")
zu_tool(NAME mime_to_tags_ia ARGS mime-to-tags "${DATA}/list.ia" STATUS 3
        STDERR_HAS "the input looks like a length-prefixed block (ia), but this command reads a MIME text (mime)")

# Lists that a form cannot carry.
zu_tool(NAME tags_unsafe ARGS convert --to tags "${DATA}/bad/tag_string_unsafe.json" STATUS 3
        STDERR_HAS "attachment 0 ('c1', 'x>>y') would read back as 'c1', 'x'")
zu_tool(NAME mime_unsafe ARGS convert --to mime "${DATA}/bad/mime_unsafe.json" STATUS 3
        STDERR_HAS "ZU_E_INVALIDDATA (0x8007000D): the value of Content-Description in attachment 0")
zu_tool(NAME mime_duplicates ARGS convert --to mime "${DATA}/duplicates.json" STATUS 3
        STDERR_HAS "zuattach: TYPE_E_DUPLICATEID (0x800288C6): attachments 0 and 2 share the attachment id c1")
zu_tool(NAME ia_invalid_record ARGS convert --to ia "${DATA}/duplicates.json" STATUS 3
        STDERR_HAS "TYPE_E_UNSUPFORMAT (0x80028019): attachment 3 has no Content-Description")
zu_tool(NAME tags_invalid_record ARGS convert --to tags "${DATA}/duplicates.json" STATUS 3
        STDERR_HAS "TYPE_E_ELEMENTNOTFOUND (0x8002802B): attachment 3 has no Content-Description")

# The length-prefixed form holds at most 999 records.
set(records "{\"Content-ID\": \"c0\", \"Content-Description\": \"f0\"}")
foreach(i RANGE 1 999)
  string(APPEND records ",\n{\"Content-ID\": \"c${i}\", \"Content-Description\": \"f${i}\"}")
endforeach()
file(WRITE "${WORK}/1000.json" "{\"records\": [${records}]}")
zu_tool(NAME ia_limit ARGS convert --to ia "${WORK}/1000.json" STATUS 3
        STDERR_HAS "TYPE_E_UNSUPFORMAT (0x80028019): the list has 1000 attachments; the length-prefixed form holds at most 999")
