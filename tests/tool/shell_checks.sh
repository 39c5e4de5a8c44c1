# The checks of the tool's shell tests: sourced, it counts each failed check, and
# finish_checks ends the test with their number.

failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect NAME WANTED GOT
expect() {
    if [ "$2" != "$3" ]; then
        fail "$1: got '$3', expected '$2'"
    fi
}

finish_checks() {
    if [ $failures -gt 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
