#!/usr/bin/env bash
# Login, users, the own-password change and the signing officials, as the application calls them.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
REPO=$(cd "$(dirname "$0")/../.." && pwd)

q() { local v=${1//\\/\\\\}; v=${v//\'/\'\'}; printf "'%s'" "$v"; }
u8() { app_sql "SET NAMES utf8mb4; $1"; }
esc() { local v=${1//\\/\\\\}; v=${v//$'\n'/\\n}; printf '%s' "$v"; }
run() { local out; if out=$(u8 "$2" 2>&1); then ok "$1"; else bad "$1: $out"; fi; }
login() { u8 "CALL login_cek($(q "$1"), $(q "$2"))"; }
# Forgets the failed logins of a NIP after each wrong password, so that the NIP never locks: other tests
# log in with the demo users at the same time.
unlock() { root_sql "DELETE g FROM login_gagal g JOIN \`user\` u ON u.user_uuid = g.gagal_user WHERE u.user_nip = '$1'"; }

# ---- every demo user logs in with its own password, and with nothing else ------------------------
#        NIP                  password          unit                                 kind  name
DEMO=$'198503122010012003\tFarmasi#2024\tInstalasi Farmasi Dinas Kesehatan\ti\tapt. Siti Rahmawati, S.Farm.
197908232005011004\tGudang!Obat79\tInstalasi Farmasi Dinas Kesehatan\ti\tBambang Sutrisno, S.Si., Apt.
199104172019032011\tSukajadi2019\tPuskesmas Sukajadi\te\tDewi Lestari, A.Md.Farm.
198811052014021002\tSidorejo@88\tPuskesmas Sidorejo\te\tapt. Agus Priyanto, S.Farm.
199302282020122005\tNgaliyan2020\tPuskesmas Ngaliyan\te\tRina Marlina, A.Md.Farm.'
while IFS=$'\t' read -r nip pass unit kind nama; do
  check "login $nip: NIP, name, unit and unit kind" "$nip	$nama	$unit	$kind" "$(login "$nip" "$pass" | cut -f3,4,6,7)"
  for wrong in "${pass}x" "${pass:0:-1}" "${pass^^}" "${pass,,}" " $pass" "$pass " ""; do
    [ "$wrong" == "$pass" ] && continue
    check "login $nip: password [$wrong] gets no row" "" "$(login "$nip" "$wrong")"
    unlock "$nip"
  done
  for other in "$nip " " $nip" "${nip}0" "${nip:0:17}" "0$nip"; do
    check "login [$other] with the right password gets no row" "" "$(login "$other" "$pass")"
  done
done <<<"$DEMO"
check "the first demo user is a warehouse user" "Instalasi Farmasi Dinas Kesehatan" \
  "$(login 198503122010012003 'Farmasi#2024' | cut -f6)"
check "an inactive user cannot log in" "" "$(login 198001012006041001 'Nonaktif123')"

# ---- hostile NIP and password texts log nobody in and change nothing -----------------------------
snapshot() {
  root_sql "SELECT MD5(GROUP_CONCAT(CONCAT_WS('|', user_uuid, user_nip, user_nama, user_salt, user_hash, user_putaran,
                                              user_role_uuid, user_unit_uuid, user_aktif) ORDER BY user_nip))
              FROM \`user\` WHERE user_nip IN ('198503122010012003', '197908232005011004', '199104172019032011',
                                              '198811052014021002', '199302282020122005', '198001012006041001')"
}
before=$(snapshot)
HOSTILE=(
  "' OR '1'='1" "' OR 1=1 -- " "198503122010012003' -- " "198503122010012003'#" "198503122010012003' OR '1'='1"
  "\\' OR 1=1 #" "\\\\' OR 1=1 #" "'; UPDATE \`user\` SET user_aktif = '0'; -- " "\" OR \"\"=\""
  "198503122010012003\\" "%" "_%" "1' UNION SELECT user_uuid, 1, 2, 3, 4, 5, 6, 7 FROM \`user\` -- "
  "'); DROP TABLE \`user\`; -- " $'198503122010012003\n\' OR 1=1' "198503122010012003 😀 '"
)
for h in "${HOSTILE[@]}"; do
  hn=${h//$'\n'/\\n}
  check "hostile NIP [$hn] logs nobody in" "" "$(login "$h" 'Farmasi#2024')"
  check "hostile password [$hn] logs nobody in" "" "$(login 198503122010012003 "$h")"
  unlock 198503122010012003
  check "hostile text [$hn] confirms no password" "" \
    "$(u8 "CALL master_user_cek_passlama($(q "$h"), $(q "$h"))")"
done
check "hostile logins changed no user" "$before" "$(snapshot)"
check "the user table is still there" "6" "$(root_sql "SELECT COUNT(*) FROM \`user\` WHERE user_nip IN
  ('198503122010012003', '197908232005011004', '199104172019032011', '198811052014021002',
   '199302282020122005', '198001012006041001')")"

# ---- passwords are stored salted and hashed with many rounds ---------------------------------------
while IFS=$'\t' read -r nip pass _; do
  check "$nip: no column holds the typed password" "0" "$(root_sql "SELECT COUNT(*) FROM \`user\`
    WHERE LOCATE(BINARY $(q "$pass"), CONCAT_WS('|', user_uuid, user_nip, user_nama, user_salt, user_hash)) > 0")"
  check "$nip: hash of salt and password in 100000 rounds" "1 100000" \
    "$(root_sql "SELECT user_hash = sandi_hash(user_salt, $(q "$pass"), 100000), user_putaran FROM \`user\`
                  WHERE user_nip = '$nip'" | tr '\t' ' ')"
done <<<"$DEMO"
check "the rounds: the single SHA-256 of older rows, then SHA-256 over the digest and the password" \
  "$(root_sql "SELECT SHA2('sPassword1', 256), SHA2(CONCAT(UNHEX(SHA2(CONCAT(UNHEX(SHA2('sPassword1', 256)), 'Password1'), 256)), 'Password1'), 256)")" \
  "$(root_sql "SELECT sandi_hash('s', 'Password1', 0), sandi_hash('s', 'Password1', 2)")"
check "every user has a salt of its own" "0" \
  "$(root_sql "SELECT COUNT(*) FROM \`user\` a JOIN \`user\` b ON a.user_salt = b.user_salt AND a.user_uuid < b.user_uuid")"

# ---- users: add, change, own password, delete ----------------------------------------------------
ADM=$(login 198503122010012003 'Farmasi#2024' | cut -f1)   # the administrator's session
A=$(q "$ADM")
ADM_USER=$(u8 "CALL user_tampildata('198503122010012003')" | cut -f1)
# a session of the inactive demo user (made directly: the user cannot log in)
NONAKTIF=$(root_sql "CALL sesi_buat((SELECT user_uuid FROM \`user\` WHERE user_nip = '198001012006041001'), @k); SELECT @k")
STAF=$(root_sql "SELECT role_uuid FROM role WHERE role_nama = 'Staf'")
NIP=$(printf '19%s' "$(date +%s%N | tail -c 17)")
NIP2=$(printf '18%s' "$(date +%s%N | tail -c 17)")
NAMA="Uji $NIP O'Brien \"😀\" \\"
P1="Rahasia' \"\\ 😀 -- ok"
P2="Baru#$NIP"
P3="Ketiga!$NIP"

run "user: add" "CALL master_user_tambah($(q "$NAMA"), '$NIP', $(q "$P1"), '1', $A)"
NEW=$(u8 "CALL user_tampildata('$NIP')" | cut -f1)
check "user: logs in with the typed password; the adding user's unit, the staff role" \
  "$NIP	$(esc "$NAMA")	$STAF	Instalasi Farmasi Dinas Kesehatan	i	Staf	0" "$(login "$NIP" "$P1" | cut -f3-)"
check "user: list row" "$NEW	$(login "$NIP" "$P1" | cut -f2)	$NIP	$(esc "$NAMA")	1	$STAF" \
  "$(u8 "CALL user_tampildata('$NIP')" | cut -f1-6)"
check "user: found by part of the name in another case" "$NEW" "$(u8 "CALL user_tampildata($(q "uji $NIP o'b"))" | cut -f1)"
check "user: the typed password is stored nowhere" "0" "$(root_sql "SET NAMES utf8mb4; SELECT COUNT(*) FROM \`user\`
  WHERE LOCATE(BINARY $(q "$P1"), CONCAT_WS('|', user_uuid, user_nip, user_nama, user_salt, user_hash)) > 0")"
check "user: nor in the audit trail" "0" "$(root_sql "SET NAMES utf8mb4; SELECT COUNT(*) FROM audit_log
  WHERE LOCATE(BINARY $(q "$P1"), CONCAT_WS('|', audit_admin, audit_tabel, audit_aksi, audit_kunci)) > 0")"

# user_refused WHAT MESSAGE CALL
user_refused() { expect_error "user: $1 refused" "SET NAMES utf8mb4; CALL $3" "$2"; }
user_refused "a taken NIP"          "NIP sudah terdaftar untuk user lain"   "master_user_tambah('Dua', '198503122010012003', 'Password1', '1', $A)"
user_refused "a 17-digit NIP"       "NIP harus 18 digit angka"              "master_user_tambah('Dua', '${NIP2:0:17}', 'Password1', '1', $A)"
user_refused "a 19-digit NIP"       "NIP harus 18 digit angka"              "master_user_tambah('Dua', '${NIP2}1', 'Password1', '1', $A)"
user_refused "a NIP with a letter"  "NIP harus 18 digit angka"              "master_user_tambah('Dua', '${NIP2:0:17}a', 'Password1', '1', $A)"
user_refused "a NIP and a newline"  "NIP harus 18 digit angka"              "master_user_tambah('Dua', '$NIP2\n', 'Password1', '1', $A)"
user_refused "a 7-character password" "Password minimal 8 karakter"        "master_user_tambah('Dua', '$NIP2', 'Pass123', '1', $A)"
user_refused "an active flag of 2"  "Isian Aktif harus 0 atau 1"            "master_user_tambah('Dua', '$NIP2', 'Password1', '2', $A)"
user_refused "an empty name"        "Nama user tidak boleh kosong"          "master_user_tambah('', '$NIP2', 'Password1', '1', $A)"
user_refused "an unknown admin"     "tidak dikenal atau tidak aktif"        "master_user_tambah('Dua', '$NIP2', 'Password1', '1', 'bukan')"
user_refused "an inactive admin"    "tidak dikenal atau tidak aktif"        "master_user_tambah('Dua', '$NIP2', 'Password1', '1', '$NONAKTIF')"
user_refused "a change to a taken NIP" "NIP sudah terdaftar untuk user lain" "master_user_ubah('$NEW', 'Dua', '198503122010012003', 'Password1', '1', $A)"
user_refused "a change of an unknown key" "Data user tidak ditemukan"       "master_user_ubah('$NEW-x', 'Dua', '$NIP2', 'Password1', '1', $A)"
check "user: refused calls stored nothing under the second NIP" "" "$(u8 "CALL user_tampildata('$NIP2')")"
check "user: refused changes left the user as it was" "$NIP	$(esc "$NAMA")" "$(login "$NIP" "$P1" | cut -f3,4)"

run "user: change name and password" "CALL master_user_ubah('$NEW', 'Uji $NIP diubah', '$NIP', $(q "$P2"), '1', $A)"
check "user: the old password no longer logs in" "" "$(login "$NIP" "$P1")"
check "user: the new password logs in with the new name" "Uji $NIP diubah" "$(login "$NIP" "$P2" | cut -f4)"
run "user: deactivate" "CALL master_user_ubah('$NEW', 'Uji $NIP diubah', '$NIP', $(q "$P2"), '0', $A)"
check "user: a deactivated user cannot log in" "" "$(login "$NIP" "$P2")"
check "user: the list shows it inactive" "0" "$(u8 "CALL user_tampildata('$NIP')" | cut -f5)"
run "user: reactivate" "CALL master_user_ubah('$NEW', 'Uji $NIP diubah', '$NIP', $(q "$P2"), '1', $A)"
NEWS=$(login "$NIP" "$P2" | cut -f1)   # the new user's own session

# own password: the old one must be confirmed first, and each confirmation allows one change
check "password: a wrong old password is not confirmed" "" "$(u8 "CALL master_user_cek_passlama('$NEWS', $(q "$P1"))")"
expect_error "password: a change without confirmation is refused" \
  "CALL master_user_update_pass('$NEWS', $(q "$P3"))" "Periksa password lama dulu"
check "password: the right old password is confirmed" "$NEW" "$(u8 "CALL master_user_cek_passlama('$NEWS', $(q "$P2"))")"
expect_error "password: the same password again is refused" "CALL master_user_update_pass('$NEWS', $(q "$P2"))" \
  "Password lama dan baru tidak boleh sama"
expect_error "password: a 7-character password is refused" "CALL master_user_update_pass('$NEWS', 'Abc1234')" \
  "Password minimal 8 karakter"
run "password: changed after confirmation" "CALL master_user_update_pass('$NEWS', $(q "$P3"))"
check "password: the old one no longer logs in" "" "$(login "$NIP" "$P2")"
check "password: the new one logs in" "$NIP" "$(login "$NIP" "$P3" | cut -f3)"
expect_error "password: a second change needs a new confirmation" \
  "CALL master_user_update_pass('$NEWS', 'Keempat!$NIP')" "Periksa password lama dulu"
check "password: the refused change left the password" "$NIP" "$(login "$NIP" "$P3" | cut -f3)"
check "password: audit trail of the user's changes" "TAMBAH,UBAH,UBAH,UBAH,UBAH_PASSWORD" \
  "$(root_sql "SELECT GROUP_CONCAT(audit_aksi ORDER BY audit_id) FROM audit_log WHERE audit_kunci = '$NEW'")"

expect_error "user: deleting the account one is logged in with is refused" "CALL master_user_hapus('$ADM_USER', $A)" \
  "User yang sedang dipakai login tidak bisa dihapus"
check "user: still logs in after the refused self-delete" "198503122010012003" \
  "$(login 198503122010012003 'Farmasi#2024' | cut -f3)"
run "user: deleted by the administrator" "CALL master_user_hapus('$NEW', $A)"
check "user: a deleted user cannot log in" "" "$(login "$NIP" "$P3")"
check "user: a deleted user is not listed" "" "$(u8 "CALL user_tampildata('$NIP')")"
expect_error "user: deleting it again is refused" "CALL master_user_hapus('$NEW', $A)" "Data user tidak ditemukan"

# ---- signing officials ----------------------------------------------------------------------------
WH=$(u8 "CALL pilihUnit('Instalasi Farmasi Dinas Kesehatan')" | cut -f1)
PKM=$(u8 "CALL pilihUnit('Puskesmas Sukajadi')" | cut -f1)
SNAMA="dr. Pejabat $NIP2 O'Neil 😀"
JAB=$'Kepala "Seksi" \\ Farmasi\nbaris kedua'
run "official: add" "CALL master_Specimen_tambah($(q "$SNAMA"), '$NIP2', $(q "$JAB"), '$WH', $A)"
SPC=$(u8 "CALL specimen_tampildata($(q "pejabat $NIP2"))" | cut -f1)
check "official: list row" "$SPC	$WH	Instalasi Farmasi Dinas Kesehatan	$NIP2	$(esc "$SNAMA")	$(esc "$JAB")" \
  "$(u8 "CALL specimen_tampildata($(q "pejabat $NIP2"))")"
expect_error "official: the same name in the same unit is refused" \
  "SET NAMES utf8mb4; CALL master_Specimen_tambah($(q "${SNAMA^^}"), '', '', '$WH', $A)" "sudah terdaftar di unit tersebut"
# off_refused WHAT MESSAGE CALL
off_refused() { expect_error "official: $1 refused" "SET NAMES utf8mb4; CALL $3" "$2"; }
off_refused "a NIP with a letter"   "NIP pejabat hanya boleh berisi angka"  "master_Specimen_tambah('Pejabat B', '12345a', '', '$WH', $A)"
off_refused "a 19-digit NIP"        "NIP pejabat hanya boleh berisi angka"  "master_Specimen_tambah('Pejabat B', '${NIP2}1', '', '$WH', $A)"
off_refused "an unknown unit"       "Unit tidak ditemukan"                  "master_Specimen_tambah('Pejabat B', '', '', '$WH-x', $A)"
off_refused "no unit"               "Unit tidak ditemukan"                  "master_Specimen_tambah('Pejabat B', '', '', '', $A)"
off_refused "an empty name"         "Nama pejabat tidak boleh kosong"       "master_Specimen_tambah('', '', '', '$WH', $A)"
off_refused "an unknown admin"      "tidak dikenal atau tidak aktif"        "master_Specimen_tambah('Pejabat B', '', '', '$WH', 'x')"
off_refused "a change of an unknown key" "Data pejabat tidak ditemukan"     "master_Specimen_ubah('$SPC-x', 'Pejabat B', '', '', '$WH', $A)"
off_refused "a change to an unknown unit" "Unit tidak ditemukan"            "master_Specimen_ubah('$SPC', 'Pejabat B', '', '', '$WH-x', $A)"
run "official: move to another unit with empty NIP and title" \
  "CALL master_Specimen_ubah('$SPC', $(q "$SNAMA"), '', '', '$PKM', $A)"
check "official: list row after the change" "$SPC	$PKM	Puskesmas Sukajadi		$(esc "$SNAMA")	" \
  "$(u8 "CALL specimen_tampildata($(q "pejabat $NIP2"))")"
run "official: delete" "CALL master_specimen_hapus('$SPC', $A)"
check "official: gone" "" "$(u8 "CALL specimen_tampildata($(q "pejabat $NIP2"))")"
expect_error "official: deleting it again is refused" "CALL master_specimen_hapus('$SPC', $A)" "Data pejabat tidak ditemukan"

# ---- the last active user stays: checked in a database of its own, with two users ------------------
SCR="farmasi_uji_users_$$"
sock=(--no-defaults --socket="$FARVESTA_DB_DIR/mysqld.sock" -uroot)
scr() { mariadb "${sock[@]}" -N -B "$SCR" -e "$1"; }
trap 'mariadb "${sock[@]}" -e "DROP DATABASE IF EXISTS $SCR"' EXIT
mariadb "${sock[@]}" -e "CREATE DATABASE $SCR CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
for f in schema.sql schema_documents.sql $(cd "$REPO/db" && ls migrations/*.sql) procedures/app.sql procedures/users.sql; do
  sed 's/__OWNER__/CURRENT_USER/g' "$REPO/db/$f" | mariadb "${sock[@]}" "$SCR"
done
scr "INSERT INTO unit VALUES ('u', 'Gudang', 'i'); INSERT INTO role (role_uuid, role_nama, role_admin) VALUES ('r', 'Admin', '1');
     INSERT INTO \`user\` (user_uuid, user_nip, user_nama, user_salt, user_hash, user_role_uuid, user_unit_uuid)
     VALUES ('a', '111111111111111111', 'A', 's', SHA2('sPassword1', 256), 'r', 'u'),
            ('b', '222222222222222222', 'B', 's', SHA2('sPassword1', 256), 'r', 'u');"
# scr_refused WHAT CALL MESSAGE
scr_refused() {
  local out
  if out=$(scr "$2" 2>&1); then bad "$1: succeeded"; elif grep -q -- "$3" <<<"$out"; then ok "$1"; else bad "$1: $out"; fi
}
SA=$(scr "CALL sesi_buat('a', @k); SELECT @k")   # a session of user a
if scr "CALL master_user_ubah('b', 'B', '222222222222222222', 'Password1', '0', '$SA')"; then
  ok "last active: another user can be deactivated"; else bad "last active: deactivating another user failed"; fi
scr_refused "last active: the last active user cannot deactivate itself" \
  "CALL master_user_ubah('a', 'A', '111111111111111111', 'Password1', '0', '$SA')" "User aktif terakhir tidak boleh dinonaktifkan"
scr_refused "last active: nor delete itself" "CALL master_user_hapus('a', '$SA')" "sedang dipakai login tidak bisa dihapus"
check "last active: it is still active" "1" "$(scr "SELECT user_aktif FROM \`user\` WHERE user_uuid = 'a'")"
if scr "CALL master_user_hapus('b', '$SA')"; then ok "last active: an inactive user can be deleted"; else bad "last active: delete of an inactive user failed"; fi

finish
