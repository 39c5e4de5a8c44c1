#!/usr/bin/env bash
# -o FILE on POSIX: devices, FIFOs and links, the mode, owner and group of a replaced file,
# files the user may not write (as root and, through setpriv, as nobody), two outputs that are
# one file, and the temporary file under SIGINT, SIGTERM and SIGHUP.
#   posix_output_test.sh TOOL DATA WORK
set -u
tool=$1
data=$2
work=$3
. "$(dirname "${BASH_SOURCE[0]}")/shell_checks.sh"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

# run NAME STATUS STDERR-PART -- command...: the tool's status, and a part of its standard error.
run() {
    local name=$1 status=$2 part=$3
    shift 4
    "$@" >"$name.out" 2>"$name.err"
    expect "$name: exit status" "$status" "$?"
    if [ -n "$part" ] && ! grep -qF -- "$part" "$name.err"; then
        fail "$name: standard error lacks '$part': $(cat "$name.err")"
    fi
}

# The JSON text the conversion writes, to compare files with.
"$tool" convert --to json "$data/list.ia" >expected.json || fail "the reference conversion"
json() {
    "$tool" convert --to json "$data/list.ia" "$@"
}

# Devices and FIFOs are written in place; a full device reports its error. Root writes to
# device nodes of the test's own, so that a tool that replaced them would not replace the
# system's; others cannot replace /dev/null anyway.
if [ "$(id -u)" = 0 ]; then
    mknod -m 666 null c 1 3 && mknod -m 666 full c 1 7 || fail "mknod"
    null=null
    full=full
else
    null=/dev/null
    full=/dev/full
fi
run null 0 "" -- json -o $null
expect "the null device stays a device" "character special file" "$(stat -c %F $null)"
run full 4 "zuattach: cannot write '$full': No space left on device" -- json -o $full
expect "the full device stays a device" "character special file" "$(stat -c %F $full)"
mkfifo out.fifo
timeout 20 cat out.fifo >from_fifo &
reader=$!
run fifo 0 "" -- json -o out.fifo
wait $reader
cmp -s from_fifo expected.json || fail "the FIFO's reader got other bytes"
expect "the FIFO stays a FIFO" "fifo" "$(stat -c %F out.fifo)"

# A link is resolved: its target is replaced, in the target's folder, and the link stays.
mkdir links targets
echo old >targets/real.json
ln -s ../targets/real.json links/link.json
run link 0 "" -- json -o links/link.json
expect "the link stays a link" "symbolic link" "$(stat -c %F links/link.json)"
cmp -s targets/real.json expected.json || fail "the link's target was not replaced"
ln -s nowhere.json links/dangling.json
run dangling 0 "" -- json -o links/dangling.json
expect "a dangling link stays" "symbolic link" "$(stat -c %F links/dangling.json)"
cmp -s links/nowhere.json expected.json || fail "the dangling link's target was not made"
expect "no temporary file beside the links" "dangling.json link.json nowhere.json" \
    "$(ls links | tr '\n' ' ' | sed 's/ $//')"
expect "no temporary file beside the target" "real.json" "$(ls targets)"

# The replaced file keeps its mode; a new one gets the mode of the umask, as with `>`.
for mode in 600 640 604 755; do
    echo old >"mode$mode"
    chmod "$mode" "mode$mode"
    run "mode$mode" 0 "" -- json -o "mode$mode"
    expect "mode $mode kept" "$mode" "$(stat -c %a "mode$mode")"
done
(umask 077 && json -o new077) || fail "new file under umask 077"
expect "a new file under umask 077" "600" "$(stat -c %a new077)"
(umask 022 && json -o new022) || fail "new file under umask 022"
expect "a new file under umask 022" "644" "$(stat -c %a new022)"

# Two outputs that are one file, by any name, would lose a text.
touch same.out
ln -s same.out same.link
run same_link 2 "are the same file" -- \
    "$tool" tags-to-mime "$data/message.txt" --rest same.link -o same.out
run same_spelling 2 "are the same file" -- \
    "$tool" tags-to-mime "$data/message.txt" --rest ./links/../same.out -o same.out
"$tool" tags-to-mime "$data/message.txt" --rest same.out >same.out 2>same_stdout.err
expect "the rest and standard output in one file: exit status" 2 "$?"
run both_null 0 "" -- "$tool" tags-to-mime "$data/message.txt" --rest $null -o $null

# A read-only file: root's `>` writes it and so does the tool, keeping the mode; an unprivileged
# user's `>` is refused and so is the tool.
echo old >readonly.json
chmod 444 readonly.json
if [ "$(id -u)" = 0 ]; then
    cp readonly.json shell_probe && chmod 444 shell_probe
    sh -c 'echo x >shell_probe' 2>/dev/null || fail "root's > did not write a read-only file"
    run root_readonly 0 "" -- json -o readonly.json
    cmp -s readonly.json expected.json || fail "root: the read-only file was not replaced"
    expect "root: the read-only mode kept" "444" "$(stat -c %a readonly.json)"

    # The owner and group stay where root may give them.
    echo old >owned.json
    chown nobody:nogroup owned.json
    chmod 640 owned.json
    run owned 0 "" -- json -o owned.json
    expect "owner and group kept" "nobody:nogroup 640" "$(stat -c '%U:%G %a' owned.json)"

    as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    mkdir shared && chmod 777 shared
    echo old >shared/readonly.json && chmod 444 shared/readonly.json
    echo old >shared/open.json && chmod 666 shared/open.json
else
    as_nobody=()
    mkdir shared
    echo old >shared/readonly.json && chmod 444 shared/readonly.json
    echo old >shared/open.json && chmod 666 shared/open.json
    echo "not root: the unprivileged cases run as $(id -un), root's are left out" >&2
fi
if "${as_nobody[@]}" sh -c 'echo x >shared/readonly.json' 2>/dev/null; then
    fail "an unprivileged user's > wrote a read-only file"
fi
run unprivileged_readonly 4 "zuattach: cannot write 'shared/readonly.json': Permission denied" \
    -- "${as_nobody[@]}" "$tool" convert --to json "$data/list.ia" -o shared/readonly.json
expect "the read-only file is kept" "old" "$(cat shared/readonly.json)"
run unprivileged_open 0 "" -- \
    "${as_nobody[@]}" "$tool" convert --to json "$data/list.ia" -o shared/open.json
cmp -s shared/open.json expected.json || fail "a file the user may write was not replaced"
expect "its mode kept" "666" "$(stat -c %a shared/open.json)"
expect "no temporary file left" "open.json readonly.json" "$(ls shared | tr '\n' ' ' | sed 's/ $//')"

# A signal while the tool waits for its input: the temporary file, made before the input is
# read, is removed, and the signal ends the tool (128 + its number). Job control keeps SIGINT
# from being ignored in the background job.
set -m
mkfifo input.fifo
# Waits until the tool has made its temporary file beside `target`; the bound only keeps a
# broken tool from hanging the test.
wait_for_temporary() {
    local target=$1 waited=0
    until compgen -G "$(dirname "$target")/.zuattach-*.tmp" >/dev/null; do
        if [ $waited -ge 200 ]; then
            fail "no temporary file beside $target before the input was read"
            return
        fi
        sleep 0.05
        waited=$((waited + 1))
    done
}
interrupt() {
    local signal=$1 status=$2
    echo old >targets/kept.json
    "$tool" convert --to json -o links/kept.json - <input.fifo 2>"signal_$signal.err" &
    local pid=$!
    exec 3>input.fifo
    wait_for_temporary targets/kept.json
    kill -s "$signal" $pid
    wait $pid
    expect "$signal: exit status" "$status" "$?"
    exec 3>&-
    expect "$signal: the temporary file is removed" "kept.json real.json" \
        "$(ls targets | tr '\n' ' ' | sed 's/ $//')"
    expect "$signal: the target is kept" "old" "$(cat targets/kept.json)"
}
ln -s ../targets/kept.json links/kept.json
interrupt INT 130
interrupt TERM 143
interrupt HUP 129

# An ignored SIGHUP stays ignored (nohup): the tool goes on and writes its output.
trap '' HUP
"$tool" convert --to json -o targets/kept.json - <input.fifo &
pid=$!
exec 3>input.fifo
wait_for_temporary targets/kept.json
kill -s HUP $pid
cat "$data/list.ia" >&3
exec 3>&-
wait $pid
expect "ignored SIGHUP: exit status" 0 "$?"
cmp -s targets/kept.json expected.json || fail "ignored SIGHUP: the output was not written"
trap - HUP

finish_checks
