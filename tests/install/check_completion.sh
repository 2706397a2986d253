#!/usr/bin/env bash
# usage: check_completion.sh COMPLETION_FILE
#
# Inside the test namespace, with its hosts file: the completion offers the
# hosts database's names for the one argument, and nothing after it.
set -u
# shellcheck disable=SC1090
source "$1"
failures=0

complete_words()
{
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    _tembrel
    echo "${COMPREPLY[*]}"
}

check()
{
    local expected=$1
    shift
    local actual
    actual=$(complete_words "$@")
    if [ "$actual" = "$expected" ]; then
        echo "ok   tembrel ${*:2}<TAB>"
    else
        echo "FAIL tembrel ${*:2}<TAB>: offers '$actual', expected '$expected'"
        failures=$((failures + 1))
    fi
}

#     offers                                   words so far
check "multi.tembrel.test"                     tembrel mu
check "web.tembrel.test www.tembrel.test"       tembrel w
check "localhost"                              tembrel local
check ""                                       tembrel nothing.like.it
check ""                                       tembrel multi.tembrel.test mu

[ "$failures" = 0 ] && echo "ok   every completion"
[ "$failures" = 0 ]
