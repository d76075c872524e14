#!/usr/bin/env bash
# The rules of the stock and the masters on a three-node Galera cluster (scripts/cluster, started by the
# CTest fixture), where a row lock taken on one node does not reach the others: each race runs its two sides
# on two different nodes at the same moment, many rounds, and the outcome is checked on every node.
# A call that the cluster rolls back at commit (1213) is repeated as the program repeats it (up to 3 times,
# after 50, 100 and 200 ms), so each side ends as a user of the program would see it.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
CLUSTER_DIR=${FARVESTA_CLUSTER_DIR:-$here/build/cluster}
BASE=${FARVESTA_CLUSTER_PORT:-30491}
export FARVESTA_DB_DIR=$CLUSTER_DIR/node1 FARVESTA_DB_PORT=$BASE
source "$here/tests/db/lib.sh"
source "$here/tests/db/documents_fixture.bash"
fixture_setup

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

node_port() { echo $((BASE + $1 - 1)); }
root_on() {  # NODE SQL: as root on that node, after it has applied everything committed before
  mariadb --no-defaults --default-character-set=utf8mb4 --socket="$CLUSTER_DIR/node$1/mysqld.sock" -uroot -N -B "$DB" \
    -e "SET SESSION wsrep_sync_wait = 1; $2"
}
# call NODE SQL: the call as the application account on that node, repeated on a deadlock as the program
# repeats it. Prints what the last attempt printed; the exit code is that attempt's. Counts the repeats.
call() {
  local node=$1 sql=$2 out attempt
  for attempt in 0 1 2 3; do
    if out=$(mariadb --no-defaults --default-character-set=utf8mb4 -h127.0.0.1 -P"$(node_port "$node")" \
        -u"$FARVESTA_APP_USER" -p"$FARVESTA_APP_PASSWORD" -N -B "$DB" -e "$sql" 2>&1); then
      printf '%s\n' "$out"; return 0
    fi
    if ! grep -q "ERROR 1213" <<<"$out" || [ "$attempt" = 3 ]; then printf '%s\n' "$out"; return 1; fi
    echo "$node" >>"$work/repeats"
    sleep "0.$((5 << attempt))"
  done
}
# both NODE_A SQL_A NODE_B SQL_B: the two calls at the same moment; their outputs in $work/a, $work/b and
# their exit codes in $work/a.rc, $work/b.rc.
both() {
  rm -f "$work/go"
  (while [ ! -e "$work/go" ]; do :; done; if call "$1" "$2" >"$work/a"; then echo 0; else echo 1; fi >"$work/a.rc") &
  local pa=$!
  (while [ ! -e "$work/go" ]; do :; done; if call "$3" "$4" >"$work/b"; then echo 0; else echo 1; fi >"$work/b.rc") &
  local pb=$!
  sleep 0.05
  touch "$work/go"
  wait "$pa" "$pb"
}
# Every balance of the fixture's units as the approved lines make it, and as the balance table holds it,
# on node N: one line per batch, "expected held".
balances() {
  root_on "$1" "SELECT k.stok_uuid,
      IFNULL((SELECT SUM(IF(m.trans_kode IN ('stok_awal', 'pengadaan', 'alokasi_masuk', 'retur_masuk'), d.transd_qty, -d.transd_qty))
                FROM trans_detail d JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid
               WHERE m.trans_status = '2' AND m.trans_unit = k.stok_unit
                 AND (d.transd_stok = k.stok_uuid OR (d.transd_stok IS NULL AND d.transd_sediaan = k.stok_sediaan
                      AND d.transd_batch = k.stok_batch AND d.transd_sumberdana = k.stok_sumberdana
                      AND d.transd_expired = k.stok_expired AND d.transd_hargaperolehan = k.stok_harga))), 0),
      k.stok_jumlah
    FROM stok k WHERE k.stok_unit = '$GUDANG' ORDER BY k.stok_uuid"
}
check_balances() {  # NAME: on every node the balances equal their approved lines, none below zero, all alike
  local n first="" drift
  for n in 1 2 3; do
    balances "$n" >"$work/bal$n"
    drift=$(awk -F'\t' '$2 != $3 || $3 < 0' "$work/bal$n")
    check "$1: node $n, every balance equals its approved lines" "" "$drift"
    if [ -z "$first" ]; then first=$n; else
      check "$1: node $n holds the balances of node $first" "$(cat "$work/bal$first")" "$(cat "$work/bal$n")"
    fi
  done
}

# 1. Two outbound documents of 7 each drawing on a batch of 10, approved at once on two nodes: one gets the
#    stock, the other is refused for want of it; never both.
rounds=12 both_ok=0
for round in $(seq "$rounds"); do
  doc_new stok_awal "$GUDANG" "$APBD"; s=$DOC
  line_in "$s" "$OBAT" 10 "CA-$round"
  set_status "$s" 2
  doc_new alokasi_keluar "$GUDANG" "$PKM1"; x=$DOC
  doc_new alokasi_keluar "$GUDANG" "$PKM2"; y=$DOC
  line_out "$x" "$OBAT" "$APBD" 7 "CA-$round"
  line_out "$y" "$OBAT" "$APBD" 7 "CA-$round"
  both 1 "CALL trans_master_updatestatus('$x', '2', '$ADMIN')" 2 "CALL trans_master_updatestatus('$y', '2', '$ADMIN')"
  if [ "$(cat "$work/a.rc")$(cat "$work/b.rc")" = 00 ]; then both_ok=$((both_ok + 1)); fi
  approved=$(root_on 3 "SELECT COUNT(*) FROM trans_master WHERE trans_uuid IN ('$x', '$y') AND trans_status = '2'")
  [ "$approved" = 1 ] || bad "approvals on two nodes, round $round: $approved of the two approved ($(cat "$work/a" "$work/b"))"
done
check "approvals on two nodes: never both of two competing documents approved" 0 "$both_ok"
check_balances "approvals on two nodes"

# 2. A line's quantity changed on one node while its document is approved on another: the stock moves by the
#    quantity the approved document holds.
for round in $(seq 16); do
  doc_new stok_awal "$GUDANG" "$APBD"; s=$DOC
  line_in "$s" "$OBAT2" 10 "LQ-$round"
  set_status "$s" 2
  doc_new alokasi_keluar "$GUDANG" "$PKM1"; d=$DOC
  line_out "$d" "$OBAT2" "$APBD" 4 "LQ-$round"
  l=$(root_on 1 "SELECT transd_uuid FROM trans_detail WHERE transd_trans_uuid = '$d'")
  if ((round % 2)); then first=1 second=2; else first=2 second=1; fi
  both "$first" "CALL alokasikeluar_detail_ubah('$l', '6', '$ADMIN')" "$second" "CALL trans_master_updatestatus('$d', '2', '$ADMIN')"
done
check_balances "line change against approval on two nodes"

# 3. The same master name added on two nodes: one record, and the other add is told the name exists.
dup=0 told=0
for round in $(seq 16); do
  name="Jenis Kembar $TAG $round"
  both 1 "CALL master_jenis_tambah('$name', '$ADMIN')" 3 "CALL master_jenis_tambah('$name', '$ADMIN')"
  [ "$(root_on 2 "SELECT COUNT(*) FROM jenis WHERE jenis_nama = '$name'")" = 1 ] || dup=$((dup + 1))
  if [ "$(cat "$work/a.rc")$(cat "$work/b.rc")" != 00 ] && grep -q "Nama jenis sudah ada!" "$work/a" "$work/b"; then
    told=$((told + 1))
  fi
done
check "one name added on two nodes: no duplicate" 0 "$dup"
check "one name added on two nodes: the second add is told \"Nama jenis sudah ada!\"" 16 "$told"

# 4. The last two active users, each an administrator, deactivating each other on two nodes: one stays.
active_before=$(root_on 1 "SELECT GROUP_CONCAT(user_uuid) FROM \`user\` WHERE user_aktif = '1'")
admin_role=$(root_on 1 "SELECT role_uuid FROM role WHERE role_admin = '1' LIMIT 1")
pair=$(root_on 1 "
  SET @a = UUID(), @b = UUID();
  INSERT INTO \`user\` (user_uuid, user_nip, user_nama, user_salt, user_hash, user_role_uuid, user_unit_uuid)
  VALUES (@a, LEFT(CONCAT('5', REPLACE(UUID(), '-', '')), 18), 'Terakhir A $TAG', LOWER(HEX(RANDOM_BYTES(16))), SHA2(UUID(), 256), '$admin_role', '$GUDANG'),
         (@b, LEFT(CONCAT('4', REPLACE(UUID(), '-', '')), 18), 'Terakhir B $TAG', LOWER(HEX(RANDOM_BYTES(16))), SHA2(UUID(), 256), '$admin_role', '$GUDANG');
  SELECT @a, @b, (SELECT user_nip FROM \`user\` WHERE user_uuid = @a), (SELECT user_nip FROM \`user\` WHERE user_uuid = @b)")
read -r UA UB NIPA NIPB <<<"$pair"
none=0
for round in $(seq 8); do
  keys=$(root_on 1 "UPDATE \`user\` SET user_aktif = IF(user_uuid IN ('$UA', '$UB'), '1', '0');
                    CALL sesi_buat('$UA', @sa); CALL sesi_buat('$UB', @sb); SELECT @sa, @sb")
  read -r SA SB <<<"$keys"
  both 1 "CALL master_user_ubah('$UB', 'Terakhir B $TAG', '$NIPB', 'Sandi#Uji2025', '0', '$SA')" \
       2 "CALL master_user_ubah('$UA', 'Terakhir A $TAG', '$NIPA', 'Sandi#Uji2025', '0', '$SB')"
  for n in 1 2 3; do
    [ "$(root_on "$n" "SELECT COUNT(*) FROM \`user\` WHERE user_aktif = '1'")" -ge 1 ] || none=$((none + 1))
  done
done
check "the last two active users deactivated on two nodes: at least one active user on every node" 0 "$none"
root_on 1 "UPDATE \`user\` SET user_aktif = IF(FIND_IN_SET(user_uuid, '$active_before'), '1', '0');
           DELETE FROM user_sesi WHERE sesi_user IN ('$UA', '$UB'); DELETE FROM \`user\` WHERE user_uuid IN ('$UA', '$UB')" >/dev/null

# 5. A node stopped while documents are approved and started again joins and holds the same balances.
load() {  # approvals through node 1 and node 2 for a while
  local i
  for i in $(seq 10); do
    doc_new stok_awal "$GUDANG" "$APBD"; line_in "$DOC" "$OBAT" 5 "NR-$i"; set_status "$DOC" 2
    doc_new alokasi_keluar "$GUDANG" "$PKM2"; line_out "$DOC" "$OBAT" "$APBD" 2 "NR-$i"
    call 2 "CALL trans_master_updatestatus('$DOC', '2', '$ADMIN')" >/dev/null
  done
}
load >"$work/load.log" 2>&1 &
loader=$!
sleep 1
"$here/scripts/cluster" stop 3
sleep 1
"$here/scripts/cluster" start 3
wait "$loader" || bad "the load while node 3 was away: $(tail -3 "$work/load.log")"
"$here/scripts/cluster" wait
check_balances "node 3 stopped during the load and started again"

echo "calls repeated after a conflict: $(cat "$work/repeats" 2>/dev/null | wc -l)"
finish
