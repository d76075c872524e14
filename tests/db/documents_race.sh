#!/usr/bin/env bash
# Two clients approving competing Alokasi Keluar documents at the same moment: the batch rows are locked,
# so exactly one of them gets the stock and the balance never goes below zero. Odd rounds draw on two
# batches, listed in opposite order in the two documents, which must not deadlock either.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/documents_fixture.bash"
fixture_setup

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rounds=20

approve_bg() {  # approve_bg DOC OUTFILE: approval in its own connection, its exit code in OUTFILE.rc
  (
    if timeout 120 mariadb --no-defaults -h127.0.0.1 -P"$FARVESTA_DB_PORT" -u"$FARVESTA_APP_USER" \
        -p"$FARVESTA_APP_PASSWORD" -N -B "$DB" -e "CALL trans_master_updatestatus('$1', '2', '$ADMIN')" >"$2" 2>&1; then
      echo 0 >"$2.rc"
    else
      echo 1 >"$2.rc"
    fi
  ) &
}

for round in $(seq "$rounds"); do
  b1="R$round-A" b2="R$round-B"
  if ((round % 2)); then batches=("$b1" "$b2"); else batches=("$b1"); fi
  doc_new stok_awal "$GUDANG" "$APBD"; s=$DOC
  for b in "${batches[@]}"; do line_in "$s" "$OBAT" 10 "$b"; done
  set_status "$s" 2
  doc_new alokasi_keluar "$GUDANG" "$PKM1"; x=$DOC
  doc_new alokasi_keluar "$GUDANG" "$PKM2"; y=$DOC
  for ((i = 0; i < ${#batches[@]}; i++)); do
    line_out "$x" "$OBAT" "$APBD" 7 "${batches[i]}"
    line_out "$y" "$OBAT" "$APBD" 7 "${batches[${#batches[@]} - 1 - i]}"
  done

  # A third session holds the batch rows for a moment so that both approvals are surely queued on them
  # when they are let go; the outcome checked below does not depend on how long it holds them.
  root_sql "START TRANSACTION;
            SELECT COUNT(*) FROM stok WHERE stok_unit = '$GUDANG' AND stok_batch IN ('$b1', '$b2') FOR UPDATE;
            DO SLEEP(0.3); COMMIT;" >/dev/null &
  holder=$!
  sleep 0.05
  approve_bg "$x" "$work/x"
  approve_bg "$y" "$work/y"
  wait

  sx=$(status_of "$x") sy=$(status_of "$y")
  got="$sx$sy"
  if [ "$got" == "20" ] || [ "$got" == "02" ]; then
    ok "round $round: exactly one approval went through"
  else
    bad "round $round: statuses $sx and $sy; outputs: $(cat "$work/x" "$work/y")"
  fi
  for b in "${batches[@]}"; do
    check "round $round: batch $b keeps 10 - 7" 3 "$(saldo "$GUDANG" "$OBAT" "$b")"
  done
  loser=$([ "$sx" == 0 ] && echo x || echo y)
  if grep -q "tidak mencukupi: tersedia 3, dibutuhkan 7" "$work/$loser"; then
    ok "round $round: the other was refused for lack of stock"
  else
    bad "round $round: the refused approval said: $(cat "$work/$loser")"
  fi
done

finish
