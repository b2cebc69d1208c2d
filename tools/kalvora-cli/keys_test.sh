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
# INPUT goes through printf, so \n and \r are line ends and CRs. $options go after "keys".
options=""
run_keys() {
  input=$1
  shift
  # shellcheck disable=SC2086
  printf "$input" | "$@" keys $options >"$tmp/out" 2>"$tmp/err"
  status=$?
}

# expect_in TEXT NAME: the last line holds TEXT.
expect_in() {
  last=$(tail -n 1 "$tmp/out")
  case $last in
    *"$1"*) ;;
    *) fail "$2: last line $last, expected it to hold $1" ;;
  esac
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

# Decimals, rounding and KDV, one key a line (spaces here are line ends).
# table_row OPTIONS KEYS WANT RUNNER... CLI
table_row() {
  options=$1
  keys=$2
  want=$3
  shift 3
  run_keys "$(echo "$keys" | tr ' ' '\n')\n" "$@"
  [ "$status" -eq 0 ] || fail "$keys ($options): exit status $status"
  expect_in "$want" "$keys ($options)"
}
# Each row: the options joined by "~" ("-" for none), the keys joined by "_", what the last line
# holds.
while read -r opts keys want; do
  [ "$opts" = - ] && opts=""
  table_row "$(echo "$opts" | tr '~' ' ')" "$(echo "$keys" | tr '_' ' ')" "$want" "$@"
done <<'ROWS'
--decimals~2 1_0_/_3_= "display":"3,33"
--decimals~2~--rounding~up 1_0_/_3_= "display":"3,34"
--decimals~2~--rounding~down 2_/_3_= "display":"0,66"
--decimals~2~--rounding~up 1_0_sign_/_3_= "display":"-3,34"
--decimals~0 5_/_2_= "display":"3"
--decimals~2 1_0_/_4_= "display":"2,50"
--decimals~2 1_/_3_=_*_3_= "display":"0,99"
--decimals~4 2_sqrt "display":"1,4142"
--decimals~A 1_2_3_4_+_5_= "display":"12,39","plain":"12,39","tape":"12,34 + 0,05 ="
- 1_0_0_0_kdv+ "display":"1.200","plain":"1200","tape":"1.000 + %20 KDV =","info":"KDV (%20): 200"
- 1_2_0_0_kdv- "display":"1.000","plain":"1000","tape":"1.200 − %20 KDV =","info":"KDV (%20): 200"
- 1_0_0_kdv- "display":"83,33","plain":"83,33","tape":"100 − %20 KDV =","info":"KDV (%20): 16,67"
- 9_9_._9_9_kdv+ "info":"KDV (%20): 20"
--kdv~10 1_1_0_kdv- "display":"100"
--kdv~0,5 2_0_0_kdv+ "display":"201","plain":"201","tape":"200 + %0,5 KDV =","info":"KDV (%0,5): 1"
- 1_0_0_+_2_0_0_kdv+ "display":"360","plain":"360","tape":"300 + %20 KDV =","info":"KDV (%20): 60","err":"","lastKey":"kdv+","mem":"0/1","gt":"660/1"
ROWS
options=""

# Options that are unknown, lack a value or have one not allowed: exit status 2, no line.
for bad in "--decimals 1" "--rounding sideways" "--kdv 0" "--kdv 100,5" "--kdv" "--color 2"; do
  options=$bad
  run_keys '5\n' "$@"
  [ "$status" -eq 2 ] || fail "$bad: exit status $status, expected 2"
  [ ! -s "$tmp/out" ] || fail "$bad: printed $(cat "$tmp/out")"
  [ -s "$tmp/err" ] || fail "$bad: said nothing on stderr"
done
options=""

# An empty line ends the input.
run_keys '5\n\n6\n' "$@"
[ "$(wc -l <"$tmp/out")" -eq 1 ] || fail "empty line: expected 1 line, got $(cat "$tmp/out")"

[ "$failures" -eq 0 ] && echo "kalvora-cli keys: all checks passed"
[ "$failures" -eq 0 ]
