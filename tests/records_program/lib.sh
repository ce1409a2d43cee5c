# What the records program tests share, sourced after their arguments are
# read: a work folder of their own, removed on exit, as the home and data
# folders of the tools they run; check(), which marks the test failed and
# goes on, so that one run tells every difference; and q(), a query on a
# records file with the sqlite3 command-line tool.
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/xdg HOME=$work/home

check() {  # check WHAT GOT WANT
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: got '$2', expected '$3'"
    fail=1
  fi
}

q() { sqlite3 -batch -noheader "$@"; }
