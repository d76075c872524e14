#!/usr/bin/env bash
# The attacks of someone who holds only the installed program (and so the application account): changes in
# the name of a user key read from a list, another unit's documents, forged audit rows, the building blocks
# called directly, guessing passwords; and what the sessions and the password hash promise.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

q() { local v=${1//\\/\\\\}; v=${v//\'/\'\'}; printf "'%s'" "$v"; }
login() { app_sql "CALL login_cek($(q "$1"), $(q "$2"))"; }
key_of() { app_sql "CALL user_tampildata('$1')" | cut -f1; }
hash_of() { root_sql "SELECT CONCAT_WS(' ', user_salt, user_hash, user_putaran) FROM \`user\` WHERE user_nip = '$1'"; }
SESI_MATI="Sesi login tidak dikenal atau tidak aktif lagi"
TAG=$(date +%s%N | tail -c 11)                  # 10 digits of this run
nip_baru() { printf '17%s%s' "$TAG" "$1"; }   # 18 digits: 17, the run's 10, the caller's 6

ADMIN_NIP=198503122010012003
ADM=$(login "$ADMIN_NIP" 'Farmasi#2024' | cut -f1)
ADM_USER=$(key_of "$ADMIN_NIP")
STAF=$(login 199104172019032011 'Sukajadi2019' | cut -f1)   # Puskesmas Sukajadi, role Staf
[ -n "$ADM" ] && [ -n "$STAF" ] || { echo "demo users cannot log in" >&2; exit 1; }

# ---- the login hands out a session key, not the user's key -------------------------------------------
check "the session key is 64 hex digits" "1" "$(grep -cE '^[0-9a-f]{64}$' <<<"$ADM")"
check "no user has it as key" "" "$(key_of "$ADM")"
check "the sessions table holds only its SHA-256" "0 1" \
  "$(root_sql "SELECT SUM(sesi_hash = '$ADM'), SUM(sesi_hash = SHA2('$ADM', 256)) FROM user_sesi" | tr '\t' ' ')"

# ---- a user key read from the list is no session ------------------------------------------------------
DANA=$(app_sql "CALL sumberdana_tampildata('')" | head -n 1 | cut -f1)
WH=$(app_sql "CALL pilihUnit('Instalasi Farmasi Dinas Kesehatan')" | cut -f1)
app_sql "CALL stokawal_master_tambah('stok_awal', '$WH', '-', '$DANA', '2024-01-02 01:01:01', 'SEC-$TAG', 'Uji keamanan', '$ADM')"
DOK=$(root_sql "SELECT trans_uuid FROM trans_master WHERE trans_no = 'SEC-$TAG'")
before=$(hash_of "$ADMIN_NIP")
for call in \
  "master_user_ubah('$ADM_USER', 'Penyusup', '$ADMIN_NIP', 'Dibobol#123', '1', '$ADM_USER')" \
  "master_user_tambah('Penyusup', '$(nip_baru 000001)', 'Dibobol#123', '1', '$ADM_USER')" \
  "trans_master_updatestatus('$DOK', '2', '$ADM_USER')" \
  "transaksi_master_hapus('$DOK', '$ADM_USER')" \
  "master_jenis_tambah('Penyusup $TAG', '$ADM_USER')" \
  "master_user_update_pass('$ADM_USER', 'Dibobol#123')"; do
  expect_error "a listed user key is no session: ${call%%(*}" "CALL $call" "$SESI_MATI"
done
check "the listed key changed nothing: the administrator's password" "$before" "$(hash_of "$ADMIN_NIP")"
check "the listed key changed nothing: the document is in draft" "0" "$(app_sql "CALL trans_master_cekstatus('$DOK')")"
check "the listed key confirms no password" "" "$(app_sql "CALL master_user_cek_passlama('$ADM_USER', 'Farmasi#2024')" 2>/dev/null)"

# ---- rights by role and unit -----------------------------------------------------------------------
for call in \
  "master_user_ubah('$ADM_USER', 'Penyusup', '$ADMIN_NIP', 'Dibobol#123', '1', '$STAF')" \
  "master_user_tambah('Penyusup', '$(nip_baru 000002)', 'Dibobol#123', '1', '$STAF')" \
  "master_user_hapus('$ADM_USER', '$STAF')" \
  "master_Specimen_tambah('Pejabat Palsu', '', '', '$WH', '$STAF')"; do
  expect_error "a staff session may not: ${call%%(*}" "CALL $call" "Hanya administrator"
done
check "the staff session changed no user" "$before" "$(hash_of "$ADMIN_NIP")"
UNIT_LAIN="Dokumen unit lain tidak dapat dibuat atau diubah"
for call in \
  "trans_master_updatestatus('$DOK', '2', '$STAF')" \
  "transaksi_master_hapus('$DOK', '$STAF')" \
  "stokawal_master_ubah('$WH', '$DANA', '2024-01-02 01:01:01', 'SEC-$TAG', 'Diubah', '$DOK', '$STAF')" \
  "stokawal_master_tambah('stok_awal', '$WH', '-', '$DANA', '2024-01-02 01:01:01', 'SEC2-$TAG', 'Uji', '$STAF')"; do
  expect_error "another unit's session may not: ${call%%(*}" "CALL $call" "$UNIT_LAIN"
done
SED=$(app_sql "CALL pilihSediaan('a')" | head -n 1 | cut -f1)
app_sql "CALL transaksi_detail_tambah('$DOK', '$SED', '', '', '', '5', 'SEC-B', '2030-01-01', '100', '0', '$ADM')"
BARIS=$(root_sql "SELECT transd_uuid FROM trans_detail WHERE transd_trans_uuid = '$DOK'")
for call in \
  "transaksi_detail_tambah('$DOK', '$SED', '', '', '', '5', 'SEC-C', '2030-01-01', '100', '0', '$STAF')" \
  "transaksi_detail_ubah('$DOK', '$SED', '', '', '', '9', 'SEC-B', '2030-01-01', '100', '0', '$BARIS', '$STAF')" \
  "transaksi_detail_hapus('$BARIS', '$STAF')"; do
  expect_error "another unit's session may not: ${call%%(*}" "CALL $call" "$UNIT_LAIN"
done
check "the other unit changed nothing of the document" "0 SEC-B 5 Uji keamanan" \
  "$(root_sql "SELECT m.trans_status, d.transd_batch, d.transd_qty, m.trans_keterangan FROM trans_master m
               JOIN trans_detail d ON d.transd_trans_uuid = m.trans_uuid WHERE m.trans_uuid = '$DOK'" | tr '\t' ' ')"
if app_sql "CALL trans_master_updatestatus('$DOK', '2', '$ADM')"; then ok "the owning unit approves it"; else bad "approval by the owning unit"; fi

# ---- the audit trail names the real user; nobody else writes it ---------------------------------------
check "audit rows of the document name the administrator, never a session key" "$ADM_USER $ADM_USER $ADM_USER" \
  "$(root_sql "SELECT GROUP_CONCAT(audit_admin ORDER BY audit_id SEPARATOR ' ') FROM audit_log
               WHERE audit_kunci IN ('$DOK', '$BARIS')")"
check "the document names its maker" "$ADM_USER $ADM_USER" \
  "$(root_sql "SELECT trans_dibuat_oleh, trans_diubah_oleh FROM trans_master WHERE trans_uuid = '$DOK'" | tr '\t' ' ')"
# (counted by its own key: the other tests write audit rows meanwhile)
FORGED="palsu-$TAG"
expect_error "a forged audit row is refused" "CALL audit_tulis('$ADM_USER', 'user', 'HAPUS', '$FORGED')" "denied"
check "no audit row was written" "0" "$(root_sql "SELECT COUNT(*) FROM audit_log WHERE audit_kunci = '$FORGED'")"

# ---- no building block is callable; every procedure the client calls is --------------------------------
# Each routine the account may not run is called with a user variable for every parameter.
while IFS=$'\t' read -r kind name n; do
  args=""; [ "$n" -gt 0 ] && args=$(printf '@x,%.0s' $(seq "$n")) && args=${args%,}
  if [ "$kind" == PROCEDURE ]; then sql="CALL \`$name\`($args)"; else sql="SELECT \`$name\`($args)"; fi
  expect_error "building block $name is not callable" "$sql" "execute command denied"
done < <(root_sql "SELECT r.ROUTINE_TYPE, r.ROUTINE_NAME, COUNT(p.ORDINAL_POSITION)
                     FROM information_schema.ROUTINES r
                     LEFT JOIN information_schema.PARAMETERS p ON p.SPECIFIC_SCHEMA = r.ROUTINE_SCHEMA
                          AND p.SPECIFIC_NAME = r.ROUTINE_NAME AND p.ORDINAL_POSITION > 0
                     LEFT JOIN mysql.procs_priv g ON g.Db = r.ROUTINE_SCHEMA AND g.Routine_name = r.ROUTINE_NAME
                          AND g.User = 'farmasi_app' AND g.Host = '127.0.0.1'
                    WHERE r.ROUTINE_SCHEMA = '$DB' AND g.Routine_name IS NULL
                    GROUP BY r.ROUTINE_TYPE, r.ROUTINE_NAME")
check "the account holds no right on the whole database" "" \
  "$(root_sql "SELECT GRANTEE FROM information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE LIKE '''farmasi_app''@%' AND TABLE_SCHEMA = '$DB'")"

# ---- sessions end: after 8 idle hours, and at once when the user is deactivated ---------------------
run_ok() { if out=$(app_sql "$2" 2>&1); then ok "$1"; else bad "$1: $out"; fi; }
NIP_A=$(nip_baru 000003)
run_ok "the administrator adds a user" "CALL master_user_tambah('Uji Sesi $TAG', '$NIP_A', 'Sesi#$TAG', '1', '$ADM')"
USER_A=$(key_of "$NIP_A")
S1=$(login "$NIP_A" "Sesi#$TAG" | cut -f1)
idle() { root_sql "UPDATE user_sesi SET sesi_dipakai = NOW() - INTERVAL $2 WHERE sesi_hash = SHA2('$1', 256)"; }
idle "$S1" "479 MINUTE"
run_ok "a session idle for 7 h 59 min still works" "CALL master_satuan_tambah('Satuan $TAG', '$S1')"
check "its use counts as activity" "1" "$(root_sql "SELECT sesi_dipakai > NOW() - INTERVAL 1 MINUTE FROM user_sesi WHERE sesi_hash = SHA2('$S1', 256)")"
idle "$S1" "481 MINUTE"
expect_error "a session idle for 8 h 1 min has ended" "CALL master_satuan_tambah('Satuan 2 $TAG', '$S1')" "$SESI_MATI"
S2=$(login "$NIP_A" "Sesi#$TAG" | cut -f1)
S3=$(login "$NIP_A" "Sesi#$TAG" | cut -f1)
check "each login is a session of its own" "1" "$([ -n "$S2" ] && [ "$S2" != "$S3" ] && echo 1)"
run_ok "the administrator deactivates the user" "CALL master_user_ubah('$USER_A', 'Uji Sesi $TAG', '$NIP_A', 'Sesi#$TAG', '0', '$ADM')"
check "the deactivated user's sessions are gone" "0" \
  "$(root_sql "SELECT COUNT(*) FROM user_sesi WHERE sesi_user = '$USER_A'")"
expect_error "a deactivated user's session is refused at once" "CALL master_satuan_tambah('Satuan 3 $TAG', '$S2')" "$SESI_MATI"
run_ok "reactivated" "CALL master_user_ubah('$USER_A', 'Uji Sesi $TAG', '$NIP_A', 'Sesi#$TAG', '1', '$ADM')"
expect_error "reactivation brings no old session back" "CALL master_satuan_tambah('Satuan 3 $TAG', '$S3')" "$SESI_MATI"

# ---- guessing passwords: five failures within 15 minutes lock the NIP ----------------------------------
KUNCI="^ERROR 1644 \(45000\).*: NIP ini dikunci sementara karena 5 kali salah password dalam 15 menit; coba lagi dalam 1[45] menit\.$"
gagal() { root_sql "SELECT COUNT(*) FROM login_gagal WHERE gagal_user = '$USER_A'"; }
for i in 1 2 3 4; do check "failure $i: no row" "" "$(login "$NIP_A" "Salah#$i")"; done
check "the failures are recorded" "4" "$(gagal)"
check "a success after four failures logs in" "$NIP_A" "$(login "$NIP_A" "Sesi#$TAG" | cut -f3)"
check "and resets the count" "0" "$(gagal)"
for i in 1 2 3 4 5; do login "$NIP_A" "Salah#$i" >/dev/null; done
expect_error "the sixth attempt is refused with the reason, even with the right password" \
  "CALL login_cek('$NIP_A', 'Sesi#$TAG')" "$KUNCI"
expect_error "a wrong password while locked gets the same" "CALL login_cek('$NIP_A', 'Salah#6')" "dikunci sementara"
check "attempts while locked are not counted" "5" "$(gagal)"
S4=$(root_sql "CALL sesi_buat('$USER_A', @k); SELECT @k")
expect_error "the old-password check is locked too" "CALL master_user_cek_passlama('$S4', 'Sesi#$TAG')" "dikunci sementara"
root_sql "UPDATE login_gagal SET gagal_waktu = gagal_waktu - INTERVAL 15 MINUTE WHERE gagal_user = '$USER_A'"
check "15 minutes later the right password logs in again" "$NIP_A" "$(login "$NIP_A" "Sesi#$TAG" | cut -f3)"
for i in 1 2 3 4 5; do check "old-password check failure $i: no row" "" "$(app_sql "CALL master_user_cek_passlama('$S4', 'Salah#$i')")"; done
expect_error "wrong old passwords count as failed logins" "CALL login_cek('$NIP_A', 'Sesi#$TAG')" "dikunci sementara"
root_sql "DELETE FROM login_gagal WHERE gagal_user = '$USER_A'"

# ---- the slow hash, and older single SHA-256 rows rehashed at the next login -----------------------------
NIP_L=$(nip_baru 000004)
root_sql "INSERT INTO \`user\` (user_nip, user_nama, user_salt, user_hash, user_putaran, user_role_uuid, user_unit_uuid)
          SELECT '$NIP_L', 'Uji Lama $TAG', 'garamlama', SHA2(CONCAT('garamlama', 'Lama#2019'), 256), 0,
                 user_role_uuid, user_unit_uuid FROM \`user\` WHERE user_nip = '$NIP_A'"
check "an older row: a wrong password gets no row and keeps the old hash" "garamlama 0" \
  "$(login "$NIP_L" 'Lama#2018'; hash_of "$NIP_L" | cut -d' ' -f1,3)"
check "an older row logs in with its password" "$NIP_L" "$(login "$NIP_L" 'Lama#2019' | cut -f3)"
check "and is rehashed with a new salt in 100000 rounds" "1 1 100000" \
  "$(root_sql "SELECT user_salt <> 'garamlama', user_hash = sandi_hash(user_salt, 'Lama#2019', 100000), user_putaran
               FROM \`user\` WHERE user_nip = '$NIP_L'" | tr '\t' ' ')"
check "the rehashed password logs in" "$NIP_L" "$(login "$NIP_L" 'Lama#2019' | cut -f3)"
check "a wrong one still does not" "" "$(login "$NIP_L" 'Lama#2018')"

# leave the demo as it was: the test document goes, and so do the test users
app_sql "CALL trans_master_updatestatus('$DOK', '0', '$ADM'); CALL transaksi_master_hapus('$DOK', '$ADM')"
root_sql "DELETE FROM \`user\` WHERE user_nip IN ('$NIP_A', '$NIP_L')"
finish
