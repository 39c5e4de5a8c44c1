# validate, format, truncate, merge and the Mimes.ini lookups.

zu_tool(NAME valid ARGS validate "${DATA}/message.mime" STDOUT_TEXT "valid: 2 attachments\n")
zu_tool(NAME invalid ARGS validate "${DATA}/duplicates.json" STATUS 3 STDOUT_TEXT ""
        STDERR_HAS
        "zuattach: TYPE_E_DUPLICATEID (0x800288C6): attachments 0 and 2 share the attachment id c1\n"
        "zuattach: TYPE_E_UNSUPFORMAT (0x80028019): attachment 3 has no Content-Description\n"
        "zuattach: TYPE_E_NAMECONFLICT (0x8002802D): attachments 1 and 4 share the display name b.txt\n"
        "zuattach: TYPE_E_UNSUPFORMAT (0x80028019): attachment 5 has an empty Content-ID\n")
# -q: the status alone; a file that cannot be read is still named.
zu_tool(NAME valid_quiet ARGS validate -q "${DATA}/message.mime" STDOUT_TEXT "" STDERR_EMPTY)
zu_tool(NAME invalid_quiet ARGS validate --quiet "${DATA}/duplicates.json" STATUS 3
        STDOUT_TEXT "" STDERR_EMPTY)
zu_tool(NAME invalid_quiet_output ARGS validate -q -o "${WORK}/verdict.txt"
        "${DATA}/duplicates.json" STATUS 3 STDOUT_TEXT "" STDERR_EMPTY)
if(EXISTS "${WORK}/verdict.txt")
  zu_fail("validate -q -o wrote ${WORK}/verdict.txt")
endif()
zu_tool(NAME missing_quiet ARGS validate -q "${WORK}/none.json" STATUS 4
        STDERR_HAS "cannot read '${WORK}/none.json'")

# The body texts, of both encoded forms of one list.
zu_tool(NAME hashes_mime ARGS convert --to mime "${DATA}/hashes.json" SAVE "${WORK}/hashes.mime")
zu_tool(NAME hashes_ia ARGS convert --to ia "${DATA}/hashes.json" SAVE "${WORK}/hashes.ia")
zu_tool(NAME tif_mime ARGS format tif "${WORK}/hashes.mime"
        STDOUT_TEXT "C.pdf,hash=9f,a.doc,b.txt,hash=77\n")
zu_tool(NAME tif_ia ARGS format tif "${WORK}/hashes.ia" STDOUT_TEXT "C.pdf,a.doc,b.txt\n")
foreach(form mime ia)
  zu_tool(NAME display_${form} ARGS format display "${WORK}/hashes.${form}"
          STDOUT_TEXT "b.txt,a.doc,C.pdf\n")
  zu_tool(NAME hash_${form} ARGS format hash --from ${form} "${WORK}/hashes.${form}"
          STDOUT_TEXT "abc123\n")
endforeach()
# A record marked CONTENTCHANGED adds a fresh change indicator of 32 hex digits.
file(READ "${DATA}/hashes.json" hashes)
string(REPLACE "\"CONTENTHASH\": \"77\"" "\"CONTENTHASH\": \"77\", \"CONTENTCHANGED\": \"1\""
       changed "${hashes}")
file(WRITE "${WORK}/changed.json" "${changed}")
zu_tool(NAME changed_mime ARGS convert --to mime "${WORK}/changed.json"
        SAVE "${WORK}/changed.mime")
string(REPEAT "[0-9a-f]" 32 indicator)
zu_tool(NAME tif_changed ARGS format tif "${WORK}/changed.mime"
        STDOUT_MATCHES "^C\\.pdf,hash=9f,a\\.doc,b\\.txt,hash=77${indicator}\n$")
zu_tool(NAME no_hash ARGS format hash "${DATA}/list.ia" STATUS 3
        STDERR_HAS "TYPE_E_UNSUPFORMAT (0x80028019): the list has no X-ZU-Content-Hash tag")

# Truncation drops attachments from the end until the text is shorter than the limit.
file(SIZE "${DATA}/message.mime" whole)
zu_tool(NAME truncate_none ARGS truncate --limit ${whole} "${DATA}/message.mime"
        STDOUT "${DATA}/message.mime")
math(EXPR shorter "${whole} - 1")
zu_tool(NAME truncate_one ARGS truncate --limit ${shorter} "${DATA}/message.mime"
        SAVE "${WORK}/truncated.mime")
zu_tool(NAME truncated_list ARGS show "${WORK}/truncated.mime"
        STDOUT_HAS "  Content-Description  a.txt\n" "1 attachment\n")
zu_tool(NAME truncate_all ARGS truncate --limit 10 "${DATA}/message.mime" STDOUT_TEXT "")
zu_tool(NAME truncate_ia ARGS truncate --limit 10 "${DATA}/list.ia" STDOUT "${DATA}/list.ia")

# The merge of the documented example: b.txt pairs, c.txt is appended without Content-ID.
zu_tool(NAME merge ARGS merge "${DATA}/merge_base.json" "${DATA}/merge_other.json"
        --link X-Link STDOUT "${DATA}/merged.json")
zu_tool(NAME merge_to_mime ARGS merge "${DATA}/merge_base.json" "${DATA}/merge_other.json"
        --link X-Link --to mime STATUS 3
        STDERR_HAS "TYPE_E_UNSUPFORMAT (0x80028019): attachment 2 has no Content-ID")
zu_tool(NAME merge_stdin ARGS merge - "${DATA}/merge_other.json" --link X-Link
        STDIN "${DATA}/merge_base.json" STDOUT "${DATA}/merged.json")
zu_tool(NAME merge_without_name ARGS merge "${DATA}/list.json" "${DATA}/duplicates.json"
        --link L STATUS 3
        STDERR_HAS "TYPE_E_ELEMENTNOTFOUND (0x8002802B): attachment 3 of OTHER has no Content-Description")

# The lookups in the Mimes.ini beside the library.
zu_tool(NAME mime_type ARGS mime-type pdf STDOUT_TEXT "application/pdf\n")
zu_tool(NAME extension ARGS extension application/pdf STDOUT_TEXT ".pdf\n")
# The Mimes.ini named is the one beside the library the tool runs with (a drive path of the same
# folder under Wine).
get_filename_component(library_dir "${LIBRARY}" DIRECTORY)
set(ini "${library_dir}/Mimes.ini")
if(EMULATOR)
  string(REPLACE "/" "\\" ini "Z:${ini}")
endif()
zu_tool(NAME unknown_extension ARGS mime-type no-such-extension STATUS 1
        STDERR_HAS "zuattach: E_FAIL (0x80004005): no MIME type for the extension "
                   "'no-such-extension' in ${ini}, or that file is missing\n")
zu_tool(NAME unknown_type ARGS extension no/such-type STATUS 1
        STDERR_HAS "no extension for the MIME type 'no/such-type' in ${ini}, or that file")
foreach(command mime-type extension)
  zu_tool(NAME help_${command}_ini ARGS ${command} --help
          STDOUT_HAS "Mimes.ini in the folder of its own file, which users may edit; here that "
                     "is ${ini}.")
endforeach()
