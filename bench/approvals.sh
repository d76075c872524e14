#!/usr/bin/env bash
# Approvals per second on one server against the three-node cluster, the same work in the same run:
# CLIENTS clients at once each approve ROUNDS outbound documents of 1 drawn on one shared batch (so the
# approvals compete for the same balance row). On the cluster the clients are spread over the three nodes.
# A call rolled back at commit (1213) is repeated as the program repeats it (3 times, 50/100/200 ms); the
# conflicts, repeats and calls that still failed are counted. Each session waits 10 s for a row, as the program sets.
#   bench/approvals.sh [CLIENTS [ROUNDS]]
# Needs the private server (FARVESTA_DB_DIR, FARVESTA_DB_PORT, demo loaded) and the cluster (scripts/cluster
# load; FARVESTA_CLUSTER_DIR, FARVESTA_CLUSTER_PORT) running.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
clients=${1:-6} rounds=${2:-20}
cluster_dir=${FARVESTA_CLUSTER_DIR:-$here/build/cluster}
cluster_port=${FARVESTA_CLUSTER_PORT:-30491}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # LABEL SOCKET PORT...: prepares on the first, runs the clients over the ports in turn
  local label=$1 sock=$2; shift 2
  local ports=("$@")
  export FARVESTA_DB_DIR=$(dirname "$sock") FARVESTA_DB_PORT=${ports[0]}
  # shellcheck source=../tests/db/lib.sh
  source "$here/tests/db/lib.sh"
  source "$here/tests/db/documents_fixture.bash"
  fixture_setup
  doc_new stok_awal "$GUDANG" "$APBD"; line_in "$DOC" "$OBAT" $((clients * rounds * 2)) "BENCH"; set_status "$DOC" 2
  local c r
  for c in $(seq "$clients"); do
    : >"$work/docs$c"
    for r in $(seq "$rounds"); do
      doc_new alokasi_keluar "$GUDANG" "$PKM1"; line_out "$DOC" "$OBAT" "$APBD" 1 "BENCH"; echo "$DOC" >>"$work/docs$c"
    done
  done
  : >"$work/conflicts"; : >"$work/failed"
  local start end
  start=$(date +%s.%N)
  for c in $(seq "$clients"); do
    (
      port=${ports[$(((c - 1) % ${#ports[@]}))]}
      while read -r d; do
        for attempt in 0 1 2 3; do
          if out=$(mariadb --no-defaults -h127.0.0.1 -P"$port" -u"$FARVESTA_APP_USER" -p"$FARVESTA_APP_PASSWORD" \
              -N -B "$DB" -e "SET SESSION innodb_lock_wait_timeout = 10; CALL trans_master_updatestatus('$d', '2', '$ADMIN')" 2>&1); then break; fi
          if grep -q "ERROR 1213" <<<"$out" && [ "$attempt" -lt 3 ]; then
            echo x >>"$work/conflicts"; sleep "0.$((5 << attempt))"
          else
            echo x >>"$work/failed"; break
          fi
        done
      done <"$work/docs$c"
    ) &
  done
  wait
  end=$(date +%s.%N)
  local n=$((clients * rounds))
  printf '| %s | %d clients x %d | %.1f approvals/s | %d conflicts repeated | %d failed |\n' "$label" "$clients" \
    "$rounds" "$(echo "$n / ($end - $start)" | bc -l)" "$(wc -l <"$work/conflicts")" "$(wc -l <"$work/failed")"
}

run "one server" "${FARVESTA_DB_DIR:?private server folder}/mysqld.sock" "${FARVESTA_DB_PORT:?private server port}"
run "cluster, 3 nodes" "$cluster_dir/node1/mysqld.sock" "$cluster_port" $((cluster_port + 1)) $((cluster_port + 2))
