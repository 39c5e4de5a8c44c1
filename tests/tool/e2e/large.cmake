# A list of 100,000 records goes through every form that can hold it.

# Built a thousand entries at a time: appending to one long variable is quadratic in CMake.
set(entries "")
foreach(thousand RANGE 99)
  set(chunk "")
  foreach(unit RANGE 999)
    math(EXPR i "${thousand} * 1000 + ${unit}")
    string(APPEND chunk "<<c${i}::file${i}.txt>>")
  endforeach()
  string(APPEND entries "${chunk}")
endforeach()
file(WRITE "${WORK}/large.txt" "A large message.\n <<ZUBEGIN>> <<UID:big>>${entries} <<ZUEND>> ")
file(WRITE "${WORK}/large.tags" " <<ZUBEGIN>> <<UID:big>>${entries} <<ZUEND>> \n")

zu_tool(NAME to_mime ARGS tags-to-mime "${WORK}/large.txt" -o "${WORK}/large.mime"
        --rest "${WORK}/large.rest")
zu_expect_text(NAME rest FILE "${WORK}/large.rest" TEXT "A large message.\n")
zu_tool(NAME back ARGS mime-to-tags "${WORK}/large.mime" STDOUT "${WORK}/large.tags")
zu_tool(NAME to_json ARGS convert --to json "${WORK}/large.mime" -o "${WORK}/large.json")
zu_tool(NAME json_to_tags ARGS convert --to tags "${WORK}/large.json" STDOUT "${WORK}/large.tags")
zu_tool(NAME validate ARGS validate "${WORK}/large.json" STDOUT_TEXT "valid: 100000 attachments\n")
zu_tool(NAME show ARGS show "${WORK}/large.txt" STDOUT_HAS "attachment 99999 (2 tags)\n"
        "  Content-Description  file99999.txt\n" "100000 attachments\n")
zu_tool(NAME display ARGS format display "${WORK}/large.mime" STDOUT_HAS "file0.txt,file1.txt,"
        ",file99999.txt\n")
