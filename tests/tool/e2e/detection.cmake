# The input form is detected when --from is not given, and never guessed when ambiguous.

foreach(file message.txt message.mime list.ia list.json)
  zu_tool(NAME detect_${file} ARGS show "${DATA}/${file}"
          STDOUT_HAS "  Message-ID           m1\n" "  Content-ID           c1\n")
endforeach()
zu_tool(NAME detect_stdin ARGS show STDIN "${DATA}/list.json" STDOUT "${DATA}/list.table")
zu_tool(NAME detect_dash ARGS show - STDIN "${DATA}/list.ia" STDOUT "${DATA}/list.table")

# A message with header fields and a tag block is both a MIME text and a tag text.
zu_tool(NAME ambiguous ARGS show "${DATA}/ambiguous.txt" STATUS 3
        STDERR_HAS "zuattach: the input could be a text with a tag block (tags) or a MIME text (mime); say which with --from")
zu_tool(NAME ambiguous_as_tags ARGS show --from tags "${DATA}/ambiguous.txt"
        STDOUT_HAS "  Content-ID           c1\n" "1 attachment\n")
zu_tool(NAME ambiguous_as_mime ARGS show --from mime "${DATA}/ambiguous.txt"
        STDOUT_HAS "  Subject  files\n" "0 attachments\n")

zu_tool(NAME none ARGS show "${DATA}/bad/no_form.txt" STATUS 3
        STDERR_HAS "the input is none of the forms the tool reads")
zu_tool(NAME empty ARGS show "${DATA}/bad/empty.txt" STATUS 3
        STDERR_HAS "zuattach: the input is empty")
zu_tool(NAME ia_hint ARGS show "${DATA}/bad/cut_short.ia" STATUS 3
        STDERR_HAS "as a length-prefixed block: at byte 22, the length of the value of list tag 0 is 99, but only 5 bytes follow")
# format and truncate read only encoded lists.
zu_tool(NAME format_json ARGS format display "${DATA}/list.json" STATUS 3
        STDERR_HAS "the input looks like JSON (json), but this command reads a length-prefixed block (ia) or a MIME text (mime)")
