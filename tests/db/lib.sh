# Shared helpers of the database tests. Each test is a bash script run by CTest against the private
# test server that scripts/test started (FARVESTA_DB_DIR, FARVESTA_DB_PORT in the environment).
set -euo pipefail
: "${FARVESTA_DB_DIR:?test server folder not set}"
: "${FARVESTA_DB_PORT:?test server port not set}"

# shellcheck source=../../config/builtin.env
. "$(dirname "${BASH_SOURCE[0]}")/../../config/builtin.env"
DB=$FARVESTA_DB_NAME
fails=0
passes=0

# As the application account over TCP, exactly as the client connects. Prints tab-separated rows.
app_client() {
  mariadb --no-defaults --default-character-set=utf8mb4 -h127.0.0.1 -P"$FARVESTA_DB_PORT" -u"$FARVESTA_APP_USER" \
    -p"$FARVESTA_APP_PASSWORD" -N -B "$@" "$DB"
}
app_sql() { app_client -e "$1"; }
# As root over the socket, for checks the application account may not make.
root_sql() { mariadb --no-defaults --default-character-set=utf8mb4 --socket="$FARVESTA_DB_DIR/mysqld.sock" -uroot -N -B "$DB" -e "$1"; }

ok() { passes=$((passes + 1)); echo "ok: $1"; }
bad() { fails=$((fails + 1)); echo "FAIL: $1" >&2; }

# check NAME EXPECTED ACTUAL
check() { if [ "$2" == "$3" ]; then ok "$1"; else bad "$1: expected [$2] got [$3]"; fi; }

# expect_error NAME SQL PATTERN: the statement as the application account fails with a message matching PATTERN
expect_error() {
  local out
  if out=$(app_sql "$2" 2>&1); then bad "$1: succeeded, expected an error matching [$3]"; return; fi
  if grep -qE -- "$3" <<<"$out"; then ok "$1"; else bad "$1: error [$out] does not match [$3]"; fi
}

# Closing line that CTest output and CI read.
finish() { echo "$passes passed, $fails failed"; [ "$fails" -eq 0 ]; }
