#!/bin/sh
# Pipes key lines into "kalvora-cli keys" and checks the JSON lines it prints.
#   keys_test.sh [RUNNER...] CLI     (RUNNER: scripts/wine-run for the Windows build)
set -u
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run_keys INPUT RUNNER... CLI: stdout in $tmp/out, stderr in $tmp/err, exit status in $status.
# INPUT goes through printf, so \n and \r are line ends and CRs.
run_keys() {
  input=$1
  shift
  printf "$input" | "$@" keys >"$tmp/out" 2>"$tmp/err"
  status=$?
}

expect_last() {
  last=$(tail -n 1 "$tmp/out")
  [ "$last" = "$1" ] || fail "$2: last line $last, expected $1"
}

run_keys '1\n2\n+\n7\n=\n' "$@"
[ "$status" -eq 0 ] || fail "sum: exit status $status"
[ "$(wc -l <"$tmp/out")" -eq 5 ] || fail "sum: expected 5 lines, got $(cat "$tmp/out")"
expect_last '{"display":"19","plain":"19","tape":"12 + 7 =","info":"","err":"","lastKey":"=","mem":"0/1","gt":"19/1"}' sum

# A recalled grand total with no operator pending starts a new line: it is not shown under the
# tape of the last calculation.
run_keys '1\n0\n0\n+\n5\n0\n=\n2\n0\n0\n+\n2\n5\n=\n1\n0\n*\n3\n=\ngt\n' "$@"
expect_last '{"display":"405","plain":"405","tape":"","info":"Genel toplam. Sıfırlamak için GT tuşuna yeniden basınız.","err":"","lastKey":"gt","mem":"0/1","gt":"405/1"}' "grand total"
run_keys '7\nm+\n1\n0\n*\nmr\n=\nmr\n' "$@"
expect_last '{"display":"7","plain":"7","tape":"","info":"","err":"","lastKey":"mr","mem":"7/1","gt":"70/1"}' "memory recall"

# CR LF line ends, a unit name with a space and a Turkish letter, written as UTF-8.
run_keys '1\r\n0\r\n0\r\nconvert 3456.78 div TL|gr altın\r\n' "$@"
[ "$status" -eq 0 ] || fail "convert: exit status $status"
expect_last '{"display":"0,0289","plain":"0,0289","tape":"100 TL→gr altın","info":"100 TL = 0,0289 gr altın","err":"","lastKey":"convert","mem":"0/1","gt":"0/1"}' convert

# A malformed conversion is reported, prints no line and changes nothing; the rest goes on.
run_keys '5\nconvert abc mul USD|TL\nconvert 2 up USD|TL\nconvert 2 mul USD\nsign\nconvert 17/3 mul USD|TL\n' "$@"
[ "$status" -eq 1 ] || fail "malformed: exit status $status, expected 1"
[ "$(wc -l <"$tmp/out")" -eq 3 ] || fail "malformed: expected 3 lines, got $(cat "$tmp/out")"
for n in 2 3 4; do
  grep -q "line $n: " "$tmp/err" || fail "malformed: no message for line $n in $(cat "$tmp/err")"
done
expect_last '{"display":"-28,3333","plain":"-28,3333","tape":"-5 USD→TL","info":"-5 USD = -28,3333 TL","err":"","lastKey":"convert","mem":"0/1","gt":"0/1"}' malformed

# An empty line ends the input.
run_keys '5\n\n6\n' "$@"
[ "$(wc -l <"$tmp/out")" -eq 1 ] || fail "empty line: expected 1 line, got $(cat "$tmp/out")"

[ "$failures" -eq 0 ] && echo "kalvora-cli keys: all checks passed"
[ "$failures" -eq 0 ]
