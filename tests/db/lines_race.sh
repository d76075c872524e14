#!/usr/bin/env bash
# A line's quantity change that waits on its document while another session deletes the line, or the whole
# document, must then report the line not found and change nothing; never success, and never a message with
# a blank status. The other session holds the document's lock while it deletes, so the change is surely
# waiting (having read the line before the delete) when the delete commits.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/documents_fixture.bash"
fixture_setup

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the other session deletes: the line, or the document with its lines.
for what in line document; do
  for kind in alokasi_keluar retur_masuk retur_keluar; do
    doc_new stok_awal "$GUDANG" "$APBD"; s=$DOC
    line_in "$s" "$OBAT" 10 "LR-$what-$kind"
    set_status "$s" 2
    case $kind in
      retur_keluar) doc_new "$kind" "$GUDANG" "$PBF" ;;
      *) doc_new "$kind" "$GUDANG" "$PKM1" ;;
    esac
    d=$DOC
    line_out "$d" "$OBAT" "$APBD" 4 "LR-$what-$kind"
    l=$(root_sql "SELECT transd_uuid FROM trans_detail WHERE transd_trans_uuid = '$d'")
    if [ "$what" == line ]; then
      gone="DELETE FROM trans_detail WHERE transd_uuid = '$l';"
    else
      gone="DELETE FROM trans_detail WHERE transd_trans_uuid = '$d'; DELETE FROM trans_master WHERE trans_uuid = '$d';"
    fi
    root_sql "START TRANSACTION; SELECT trans_uuid FROM trans_master WHERE trans_uuid = '$d' FOR UPDATE;
              DO SLEEP(1); $gone COMMIT;" >/dev/null &
    holder=$!
    sleep 0.3
    if out=$(app_sql "CALL $(stem "$kind")_detail_ubah('$l', '3', '$(sesi_dok "$s")')" 2>&1); then
      bad "$kind, $what deleted meanwhile: the quantity change reported success"
    elif grep -q "Data sediaan tidak ditemukan!" <<<"$out"; then
      ok "$kind, $what deleted meanwhile: not found"
    else
      bad "$kind, $what deleted meanwhile: $out"
    fi
    wait "$holder"
    check "$kind, $what deleted meanwhile: no line left behind" 0 \
      "$(root_sql "SELECT COUNT(*) FROM trans_detail WHERE transd_uuid = '$l'")"
  done
done

# A status no procedure knows never shows as a blank word: the document is reported not found.
if out=$(root_sql "CALL dok_cek_draft(NULL)" 2>&1); then
  bad "the draft check passed a document without a status"
else
  check "the draft check of a document without a status" 1 "$(grep -c "Data transaksi tidak ditemukan!" <<<"$out")"
fi
finish
