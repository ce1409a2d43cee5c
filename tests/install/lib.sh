# What the install tests share: the build folder given as their argument, a
# scratch folder removed at the end, and the count of failed checks.
#   source lib.sh BUILD_DIR
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
