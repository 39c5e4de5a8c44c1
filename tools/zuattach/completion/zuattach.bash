# bash completion for zuattach(1), loaded by bash-completion: the subcommands, each one's
# options, the forms of --from and --to, the kinds of format, and file names where a file or a
# folder goes. The option lists follow `zuattach SUBCOMMAND --help` (the test
# tool_completion_test compares them).

# The words of $1 that begin with the word being completed.
_zuattach_reply() {
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$cur")
}

_zuattach() {
    # shellcheck disable=SC2034 # split is set by _init_completion -s, for _split_longopt
    local cur prev words cword split
    # -s: --to=json is one word; -n :, so that a Maildir file name keeps its colon.
    _init_completion -s -n : || return

    local subcommands="tags-to-mime mime-to-tags convert show validate format truncate merge
        mime-type extension scan help"

    # The subcommand is the first word that is no option: the tool's own options take no value.
    local i command="" at=0
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            at=$i
            break
        fi
    done
    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            _zuattach_reply "-h --help --version"
        else
            _zuattach_reply "$subcommands"
        fi
        return
    fi

    # Each subcommand's options, and those of them that take a value.
    local output="-o --output" forms="tags ia mime json" options valued
    case $command in
        tags-to-mime) options="$output --rest" valued="$output --rest" ;;
        mime-to-tags) options="$output --onto" valued="$output --onto" ;;
        convert) options="--from --to $output" valued=$options ;;
        show) options="--from $output" valued=$options ;;
        validate) options="--from $output -q --quiet" valued="--from $output" ;;
        format | truncate)
            forms="ia mime"
            options="--from $output"
            [[ $command == truncate ]] && options+=" --limit"
            valued=$options
            ;;
        merge) options="--link --from --to $output" valued=$options ;;
        mime-type | extension) options=$output valued=$options ;;
        scan)
            options="--hash --nested -r --recursive --mbox --eml --part --name --type
                --attachments-only --extract --overwrite --skip-existing --flat --mode -j --jobs
                --json --to --tree -O --stdout --progress --no-progress -q --quiet $output"
            valued="--part --name --type --extract --mode -j --jobs --to $output"
            ;;
        help) options="" valued="" ;;
        *) return ;;
    esac
    options+=" -h --help"

    # The value of an option (--to json, or --to=json, which _init_completion splits).
    if [[ " $valued " == *" $prev "* ]]; then
        case $prev in
            --from | --to) _zuattach_reply "$forms" ;;
            -o | --output | --rest | --onto) _filedir ;;
            --extract) _filedir -d ;;
            --type) _zuattach_reply "application/ application/pdf image/ image/* text/ text/*" ;;
        esac
        __ltrim_colon_completions "$cur"
        return
    fi

    # Which positional argument this word is: options and their values do not count, but -
    # (standard input) and every word after -- do.
    local position=0 ended=""
    for ((i = at + 1; i < cword; i++)); do
        if [[ -n $ended || ${words[i]} == - || ${words[i]} != -* ]]; then
            position=$((position + 1))
        elif [[ ${words[i]} == -- ]]; then
            ended=yes
        elif [[ ${words[i]} != *=* && " $valued " == *" ${words[i]} "* ]]; then
            i=$((i + 1))
        fi
    done

    if [[ -z $ended && $cur == -* ]]; then
        _zuattach_reply "$options"
        return
    fi
    case $command in
        format)
            if ((position == 0)); then
                _zuattach_reply "tif display hash"
            else
                _filedir
            fi
            ;;
        help)
            if ((position == 0)); then
                _zuattach_reply "$subcommands"
            fi
            ;;
        mime-type | extension) ;;
        *) _filedir ;;
    esac
    __ltrim_colon_completions "$cur"
} &&
    complete -F _zuattach zuattach
