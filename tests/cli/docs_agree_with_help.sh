#!/usr/bin/env bash
# The manual page and the shell completions are made from the command line itself; this checks
# that they say what --help says: every option --help lists is in the manual page and in each
# completion, the version is the program's, and bash completes commands, kinds and files.
# Arguments: the dotforge-cli program, the folder of the generated files, the samples folder.
set -euo pipefail
cli=$1 docs=$2 samples=$3
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

version=$("$cli" --version)
[[ $version =~ ^dotforge-cli\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"
grep -q -F "\"${version//-/\\-}\"" "$docs/dotforge-cli.1" || fail "the manual page's version is not '$version'"

options=$("$cli" --help | grep -o -E '(^|[ ,])--[a-z][a-z0-9-]*' | sed 's/^[ ,]*//' | sort -u)
[ -n "$options" ] || fail "--help lists no options"
for option in $options; do
    grep -q -F -- "${option//-/\\-}" "$docs/dotforge-cli.1" || fail "$option is not in the manual page"
    grep -q -E -- "(^|[ '|])$option([ '|)]|$)" "$docs/dotforge-cli.bash" ||
        fail "$option is not in the bash completion"
    grep -q -F -- "'$option" "$docs/_dotforge-cli" || grep -q -F -- ")$option" "$docs/_dotforge-cli" ||
        fail "$option is not in the zsh completion"
    grep -q -E -- "-l ${option#--}( |$)" "$docs/dotforge-cli.fish" || fail "$option is not in the fish completion"
done

if [ -f /usr/share/bash-completion/bash_completion ]; then
    complete_line() { # the words typed, the last one being completed
        bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"; shift
            cd "$1"; shift
            COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
            _dotforge_cli dotforge-cli "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
            [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' \
            _ "$docs/dotforge-cli.bash" "$samples" dotforge-cli "$@"
    }
    while IFS='|' read -r words expected; do
        read -r -a typed <<<"$words"
        [ "${words: -1}" = " " ] && typed+=("")
        got=$(complete_line "${typed[@]}")
        [ "$got" = "$expected" ] || fail "completing '$words' gave '$got', not '$expected'"
    done <<'CASES'
dotforge-cli re|render reveal 
dotforge-cli render --kind |colored-dot fast-random-dot random-dot-textured textured 
dotforge-cli render --paper a4|a4 a4:landscape 
dotforge-cli depth --model tre|trefoil.glb trefoil.obj 
dotforge-cli render -d py|pyramid.png 
dotforge-cli render -d tre|
dotforge-cli animate -o x --frames-dir zz|
CASES
fi

for shell in zsh fish; do
    if command -v $shell >/dev/null; then
        file=$docs/_dotforge-cli
        [ $shell = fish ] && file=$docs/dotforge-cli.fish
        $shell -n "$file" || fail "$shell does not read $file"
    fi
done

[ $failures -eq 0 ] || exit 1
echo "the manual page and the completions agree with --help"
