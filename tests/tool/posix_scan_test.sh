#!/usr/bin/env bash
# zuattach scan on POSIX with what a shell and another local user can hand it: FIFOs and pipes
# as paths, -o naming standard output, another user's file in a sticky folder, a limit of
# processes that leaves no thread to start, a file name of the longest legal length, and a
# closed standard output.
#   posix_scan_test.sh TOOL DATA EXAMPLES WORK
set -u
tool=$1
data=$2
examples=$3
work=$4
. "$(dirname "${BASH_SOURCE[0]}")/shell_checks.sh"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

# has NAME FILE TEXT: the file holds the text.
has() {
    if ! grep -qF -- "$3" "$2"; then
        fail "$1: $2 lacks '$3': $(head -c 2000 "$2")"
    fi
}

message=$data/scan.eml
"$tool" scan --json "$message" >expected.jsonl 2>/dev/null || fail "the reference scan"
# The list of the message as it is listed under another file name.
listed_as() {
    sed "s|\"file\": \"[^\"]*\"|\"file\": \"$1\"|" expected.jsonl
}

# A pipe given as a path (process substitution) and a named FIFO are read once, as standard
# input is; the FIFO's writer writes the message once.
"$tool" scan --json <(cat "$message") >pipe.out 2>pipe.err
expect "a pipe as a path: exit status" 0 "$?"
has "a pipe as a path" pipe.out '"name": "logo.png"'
expect "a pipe as a path: one list" 1 "$(wc -l <pipe.out)"
mkfifo message.fifo
(cat "$message" >message.fifo) &
timeout 20 "$tool" scan --json message.fifo >fifo.out 2>fifo.err
expect "a named FIFO: exit status" 0 "$?"
wait
listed_as message.fifo | cmp -s - fifo.out || fail "a named FIFO: $(cat fifo.out fifo.err)"

# -o naming standard output writes it where it is: appended to the file of `>>`, whatever the
# name; the file keeps what it held.
for name in /dev/stdout /dev/fd/1 /proc/self/fd/1; do
    echo "kept" >log.txt
    "$tool" scan --json "$message" -o "$name" >>log.txt 2>stdout_name.err
    expect "-o $name: exit status" 0 "$?"
    expect "-o $name: the old content is kept" "kept" "$(head -n 1 log.txt)"
    { echo kept && cat expected.jsonl; } | cmp -s - log.txt || fail "-o $name: $(cat log.txt)"
done
echo "kept" >log.txt
"$tool" scan --json "$message" -o log.txt >>log.txt 2>stdout_file.err
expect "-o the file of standard output: exit status" 0 "$?"
{ echo kept && cat expected.jsonl; } | cmp -s - log.txt || fail "-o log.txt >>log.txt"
"$tool" scan --json "$message" -o /dev/stdout | cmp -s - expected.jsonl ||
    fail "-o /dev/stdout into a pipe"

# A file name of 250 bytes, legal, is written: the temporary file beside it has a short name.
long=$(printf 'n%.0s' $(seq 1 245)).json
"$tool" scan --json "$message" -o "$long" 2>long.err
expect "a 250-byte name: exit status" 0 "$?"
cmp -s "$long" expected.jsonl || fail "a 250-byte name: $(cat long.err)"

# Standard output closed, two inputs: the failure to write it is counted in the summary.
"$tool" scan "$message" "$examples/mail.mbox" >&- 2>closed.err
expect "a closed standard output: exit status" 4 "$?"
has "a closed standard output" closed.err "zuattach: cannot write standard output: "
has "a closed standard output" closed.err " 1 error, "

if [ "$(id -u)" != 0 ]; then
    echo "not root: the cases of another user are left out" >&2
else
    as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # Another user's file in a sticky folder may not be replaced, even where the user may write
    # it: refused at once (status 4), before the input is read; a FIFO that no one writes would
    # hold a tool that went on to the work.
    mkdir sticky && chmod 1777 sticky
    echo "root's" >sticky/theirs.json && chmod 666 sticky/theirs.json
    mkfifo sticky/input.fifo && chmod 666 sticky/input.fifo
    timeout 20 "${as_nobody[@]}" "$tool" scan --json sticky/input.fifo -o sticky/theirs.json \
        >sticky.out 2>sticky.err
    expect "another user's file in a sticky folder: exit status" 4 "$?"
    has "another user's file in a sticky folder" sticky.err \
        "zuattach: cannot write 'sticky/theirs.json': Operation not permitted"
    expect "the other user's file is kept" "root's" "$(cat sticky/theirs.json)"
    expect "no temporary file left" "input.fifo theirs.json" "$(ls sticky | tr '\n' ' ' | sed 's/ $//')"
    # The user's own file there is replaced.
    "${as_nobody[@]}" sh -c "echo old >sticky/mine.json"
    "${as_nobody[@]}" "$tool" scan --json "$message" -o sticky/mine.json 2>mine.err
    expect "the user's own file in a sticky folder: exit status" 0 "$?"
    cmp -s sticky/mine.json expected.jsonl || fail "the user's own file: $(cat mine.err)"

    # No thread can be started (a limit of one process for the user, which the tool is): the
    # run goes on in the calling thread, and lists every message. Each message of an mbox is a
    # task of its own, which would go to a thread.
    cp "$examples/mail.mbox" "$message" .
    chmod a+r mail.mbox scan.eml
    "$tool" scan --json -q -j 4 mail.mbox scan.eml >threads_expected.jsonl 2>/dev/null
    # LeakSanitizer (an ASan build) needs a thread of its own at the end, which it cannot have.
    (ulimit -u 1 && export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" &&
        exec "${as_nobody[@]}" "$tool" scan --json -q -j 4 mail.mbox scan.eml) \
        >threads.out 2>threads.err
    expect "no thread to start: exit status" 0 "$?"
    cmp -s threads.out threads_expected.jsonl || fail "no thread to start: $(cat threads.err)"
fi

finish_checks
