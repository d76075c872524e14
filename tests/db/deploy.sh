#!/usr/bin/env bash
# Installing and upgrading through `scripts/db deploy`, against the test server reached by host, port and an
# administrator account (not its socket): a new office's database, a database of version 1 (the first
# complete release, built from the repository's history) filled with the demo and upgraded without losing a
# row or a balance, a second deploy that changes nothing, and a failing or data-dropping migration that
# leaves the version as it was. Each database and account here is this run's own.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
REPO=$(cd "$(dirname "$0")/../.." && pwd)
V1=b7efdf8
TAG=$$
NEW=farvesta_uji_baru_$TAG
OLD=farvesta_uji_v1_$TAG
REST=farvesta_uji_pulih_$TAG
APP=uji_app_$TAG
INSTALLER=uji_pasang_$TAG
TMP=$(mktemp -d)
sock=(--no-defaults --default-character-set=utf8mb4 --socket="$FARVESTA_DB_DIR/mysqld.sock" -uroot)
root() { mariadb "${sock[@]}" -N -B "$@"; }
cleanup() {
  root -e "DROP DATABASE IF EXISTS $NEW; DROP DATABASE IF EXISTS $OLD; DROP DATABASE IF EXISTS $REST; DROP USER IF EXISTS '$APP'@'127.0.0.1';
           DROP USER IF EXISTS '$INSTALLER'@'127.0.0.1';" || true
  rm -rf "$TMP"
}
trap cleanup EXIT

# An administrator account reached over TCP, as an office's database administrator has one.
printf '%s\n' "Pasang'Server\"#1" >"$TMP/admin.pw"
printf '%s\n' 'Aplikasi!Kantor$2' >"$TMP/app.pw"
printf '%s\n' 'Pertama#2025' >"$TMP/first.pw"
root -e "CREATE USER '$INSTALLER'@'127.0.0.1' IDENTIFIED BY 'Pasang''Server\"#1';
         GRANT ALL PRIVILEGES ON *.* TO '$INSTALLER'@'127.0.0.1' WITH GRANT OPTION;"
deploy() {  # DATABASE [more options]
  local db=$1; shift
  "$REPO/scripts/db" deploy --host 127.0.0.1 --port "$FARVESTA_DB_PORT" --admin "$INSTALLER" \
    --admin-password-file "$TMP/admin.pw" --database "$db" --app-user "$APP" --app-host 127.0.0.1 "$@" </dev/null
}
as_app() {  # DATABASE SQL: as the application account with the office's password, over TCP
  mariadb --no-defaults --default-character-set=utf8mb4 -h127.0.0.1 -P"$FARVESTA_DB_PORT" -u"$APP" \
    -p'Aplikasi!Kantor$2' -N -B "$1" -e "$2"
}
app_refused() {  # NAME DATABASE SQL PATTERN
  local out
  if out=$(as_app "$2" "$3" 2>&1); then bad "$1: succeeded"; elif grep -qE -- "$4" <<<"$out"; then ok "$1"; else bad "$1: $out"; fi
}
# Every row of every table as it stood at version 1 (only the columns of version 1), one digest per table.
V1_TABLES="unit role user user_cek_pass jenis satuan zat program sumberdana pbf principal sediaan specimen
           app_version audit_log trans_master trans_detail stok"
declare -A COLS
remember_columns() {  # the columns of every table as they stand now (at version 1)
  local t
  for t in $V1_TABLES; do
    COLS[$t]=$(root -e "SELECT GROUP_CONCAT(CONCAT('IFNULL(\`', column_name, '\`, 0x00)') ORDER BY ordinal_position)
                        FROM information_schema.COLUMNS WHERE table_schema = '$OLD' AND table_name = '$t'")
  done
}
digests() {  # [DATABASE, default the upgraded one]
  local t db=${1:-$OLD}
  for t in $V1_TABLES; do
    printf '%s %s\n' "$t" "$(root "$db" -e "SET SESSION group_concat_max_len = 1073741824;
      SELECT COUNT(*), MD5(IFNULL(GROUP_CONCAT(MD5(CONCAT_WS(0x1f, ${COLS[$t]}))
                                              ORDER BY MD5(CONCAT_WS(0x1f, ${COLS[$t]})) SEPARATOR ''), ''))
        FROM \`$t\`" | tr '\t' ' ')"
  done
}

# ---- a new office ---------------------------------------------------------------------------------------
out=$(deploy "$NEW" --app-password-file "$TMP/app.pw" --unit-name "Instalasi Farmasi Kota Uji" \
        --first-admin-nip 198001012005011001 --first-admin-name "Admin Pertama" \
        --first-admin-password-file "$TMP/first.pw" 2>&1) || bad "deploy of a new database failed: $out"
check "new: at the newest version" "$(ls "$REPO"/db/migrations/*.sql | sed 's|.*/||' | sort | tail -n1 | cut -c1-4 | sed 's/^0*//')" \
  "$(root "$NEW" -e 'SELECT MAX(versi) FROM versi_skema')"
check "new: every version recorded once" "$(root "$NEW" -e 'SELECT MAX(versi) FROM versi_skema')" \
  "$(root "$NEW" -e 'SELECT COUNT(*) FROM versi_skema')"
check "new: the warehouse unit only" "Instalasi Farmasi Kota Uji	i" "$(root "$NEW" -e 'SELECT unit_nama, unit_jenis FROM unit')"
check "new: the roles, Staf for new users, Administrator manages users" \
  "Administrator 0 1,Apoteker 0 0,Kepala Instalasi Farmasi 0 0,Staf 1 0" \
  "$(root "$NEW" -e "SELECT GROUP_CONCAT(CONCAT_WS(' ', role_nama, role_bawaan, role_admin) ORDER BY role_nama) FROM role")"
check "new: one user, the administrator, who must change the password" "198001012005011001 Admin Pertama 1 1" \
  "$(root "$NEW" -e "SELECT CONCAT_WS(' ', user_nip, user_nama, user_aktif, user_ganti_sandi) FROM \`user\`")"
check "new: no demo documents nor demo master data" "0 0 0 0 0" \
  "$(root "$NEW" -e "SELECT CONCAT_WS(' ', (SELECT COUNT(*) FROM trans_master), (SELECT COUNT(*) FROM trans_detail),
                       (SELECT COUNT(*) FROM stok), (SELECT COUNT(*) FROM sediaan), (SELECT COUNT(*) FROM specimen))")"
check "new: the application account may only EXECUTE procedures" "" \
  "$(root -e "SHOW GRANTS FOR '$APP'@'127.0.0.1'" | grep -v "GRANT USAGE ON \*\.\*" | grep -v "^GRANT EXECUTE ON PROCEDURE \`$NEW\`\." || true)"
check "new: it may EXECUTE each procedure of grants.sql" "$(grep -c '^GRANT EXECUTE ON PROCEDURE' "$REPO/db/grants.sql")" \
  "$(root -e "SHOW GRANTS FOR '$APP'@'127.0.0.1'" | grep -c "^GRANT EXECUTE ON PROCEDURE \`$NEW\`\.")"
app_refused "new: the application account reads no table" "$NEW" "SELECT * FROM \`user\`" "denied"

ROW=$(as_app "$NEW" "CALL login_cek('198001012005011001', 'Pertama#2025')")
KEY=$(cut -f1 <<<"$ROW")
check "new: the login tells the client that the password must be changed" "1" "$(cut -f9 <<<"$ROW")"
check "new: the first administrator logs in with the chosen password" "1" "$(grep -cE '^[0-9a-f]{64}$' <<<"$KEY")"
app_refused "new: nothing changes before the password is changed" "$NEW" "CALL master_jenis_tambah('Tablet', '$KEY')" \
  'Password ini dibuat saat pemasangan dan harus diganti dulu lewat "Ubah Password"!'
check "new: the refused change left nothing" "0" "$(root "$NEW" -e 'SELECT COUNT(*) FROM jenis')"
as_app "$NEW" "CALL master_user_cek_passlama('$KEY', 'Pertama#2025')" >/dev/null
as_app "$NEW" "CALL master_user_update_pass('$KEY', 'Pilihan\\\\Sendiri''9')" \
  || bad "new: the own password change failed"
check "new: changed, the flag is down" "0" "$(root "$NEW" -e "SELECT user_ganti_sandi FROM \`user\`")"
check "new: the next login no longer asks for a change" "0" \
  "$(as_app "$NEW" "CALL login_cek('198001012005011001', 'Pilihan\\\\Sendiri''9')" | cut -f9)"
as_app "$NEW" "CALL master_jenis_tambah('Tablet', '$KEY')" >/dev/null || bad "new: a change after the password change failed"
check "new: then changes go through" "Tablet" "$(root "$NEW" -e 'SELECT jenis_nama FROM jenis')"
check "new: the new password logs in" "1" \
  "$(as_app "$NEW" "CALL login_cek('198001012005011001', 'Pilihan\\\\Sendiri''9')" | cut -f1 | grep -cE '^[0-9a-f]{64}$')"

before=$(root "$NEW" -e "SELECT CONCAT_WS(' ', (SELECT COUNT(*) FROM unit), (SELECT COUNT(*) FROM role),
                          (SELECT COUNT(*) FROM \`user\`), (SELECT COUNT(*) FROM jenis), (SELECT user_hash FROM \`user\`))")
out=$(deploy "$NEW" 2>&1) || bad "new: a second deploy failed: $out"
check "new: a second deploy keeps every row" "$before" \
  "$(root "$NEW" -e "SELECT CONCAT_WS(' ', (SELECT COUNT(*) FROM unit), (SELECT COUNT(*) FROM role),
                      (SELECT COUNT(*) FROM \`user\`), (SELECT COUNT(*) FROM jenis), (SELECT user_hash FROM \`user\`))")"
check "new: and says the version is unchanged" "1" "$(grep -c "at version \([0-9]*\) (was \1)" <<<"$out")"
check "new: the office's account password stays" "1" "$(as_app "$NEW" "SELECT 1" 2>/dev/null || echo no)"

# ---- version 1, filled with the demo, upgraded ---------------------------------------------------------
git -C "$REPO" cat-file -e "$V1^{commit}" || { bad "commit $V1 (version 1) is not in this repository"; finish; exit 1; }
root -e "CREATE DATABASE $OLD CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
         GRANT ALL PRIVILEGES ON $OLD.* TO 'farmasi_owner'@'localhost';"
for f in schema.sql schema_documents.sql $(git -C "$REPO" ls-tree --name-only "$V1" db/procedures/ | sed 's|^db/||') \
         demo.sql demo_documents.sql; do
  git -C "$REPO" show "$V1:db/$f" | sed 's/__OWNER__/`farmasi_owner`@`localhost`/g' | root "$OLD" \
    || bad "version 1: loading $f failed"
done
check "version 1 has no version table" "0" \
  "$(root -e "SELECT COUNT(*) FROM information_schema.TABLES WHERE table_schema = '$OLD' AND table_name = 'versi_skema'")"
for t in $V1_TABLES; do
  root "$OLD" -e "SELECT 1 FROM \`$t\` LIMIT 0" >/dev/null || bad "version 1 lacks table $t"
done
remember_columns
rows=$(digests)
check "version 1: a digest of rows for every table" "$(wc -w <<<"$V1_TABLES")" "$(grep -cE '^[a-z_]+ [0-9]+ [0-9a-f]{32}$' <<<"$rows")"
balances=$(root "$OLD" -e "SELECT stok_unit, stok_sediaan, stok_batch, stok_jumlah FROM stok ORDER BY 1, 2, 3")
check "version 1 holds the demo documents and balances" "1 1" \
  "$(root "$OLD" -e "SELECT CONCAT_WS(' ', COUNT(*) > 20, (SELECT COUNT(*) > 20 FROM stok WHERE stok_jumlah > 0)) FROM trans_master")"

out=$(deploy "$OLD" --app-password-file "$TMP/app.pw" 2>&1) || bad "upgrade of version 1 failed: $out"
check "upgraded: from version 1" "1" "$(grep -c "(was 1)" <<<"$out")"
check "upgraded: every version recorded" "$(root "$NEW" -e 'SELECT GROUP_CONCAT(versi ORDER BY versi) FROM versi_skema')" \
  "$(root "$OLD" -e 'SELECT GROUP_CONCAT(versi ORDER BY versi) FROM versi_skema')"
check "upgraded: every row of every table survived" "$rows" "$(digests)"
check "upgraded: every balance survived" "$balances" \
  "$(root "$OLD" -e "SELECT stok_unit, stok_sediaan, stok_batch, stok_jumlah FROM stok ORDER BY 1, 2, 3")"
check "upgraded: no reference lists of a new office were added" "0" \
  "$(root "$OLD" -e "SELECT COUNT(*) FROM \`user\` WHERE user_ganti_sandi = '1'")"
check "upgraded: the Administrator role still manages users" "Administrator" \
  "$(root "$OLD" -e "SELECT GROUP_CONCAT(role_nama) FROM role WHERE role_admin = '1'")"
ADM=$(as_app "$OLD" "CALL login_cek('198503122010012003', 'Farmasi#2024')" | cut -f1)
check "upgraded: a user of version 1 logs in with the old password" "1" "$(grep -cE '^[0-9a-f]{64}$' <<<"$ADM")"
as_app "$OLD" "CALL master_specimen_hapus('no-such', '$ADM')" >/dev/null 2>"$TMP/err" || true
check "upgraded: the administrator passes the administrator check" "0" "$(grep -c 'Hanya administrator' "$TMP/err")"
WH=$(root "$OLD" -e "SELECT unit_uuid FROM unit WHERE unit_jenis = 'i'")
check "upgraded: the stock picker shows the warehouse's surviving balances" \
  "$(root "$OLD" -e "SELECT COUNT(*) FROM stok WHERE stok_unit = '$WH' AND stok_jumlah > 0")" \
  "$(as_app "$OLD" "CALL pilihSediaan_unit_Now('$WH', '')" | wc -l)"
rows=$(digests)
out=$(deploy "$OLD" 2>&1) || bad "a second deploy of the upgraded database failed: $out"
check "upgraded: a second deploy changes no row" "$rows" "$(digests)"
check "upgraded: a second deploy applies nothing" "1" "$(grep -c "at version \([0-9]*\) (was \1)" <<<"$out")"

# ---- a backup and its restore, as the README tells ---------------------------------------------------
as_app "$OLD" "CALL login_cek('199104172019032011', 'Sukajadi2019')" >/dev/null   # a session row to carry over
rows=$(digests)
sessions=$(root "$OLD" -e 'SELECT COUNT(*), MD5(GROUP_CONCAT(sesi_hash ORDER BY sesi_hash)) FROM user_sesi')
mariadb-dump "${sock[@]}" --single-transaction --routines --events --triggers "$OLD" >"$TMP/backup.sql" \
  || bad "backup: mariadb-dump failed"
root -e "CREATE DATABASE $REST CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
root "$REST" <"$TMP/backup.sql" || bad "restore: loading the dump failed"
out=$(deploy "$REST" --app-password-file "$TMP/app.pw" 2>&1) || bad "restore: deploy after the restore failed: $out"
check "restore: every row of every table" "$rows" "$(digests "$REST")"
check "restore: the sessions and the newer tables too" "$sessions" \
  "$(root "$REST" -e 'SELECT COUNT(*), MD5(GROUP_CONCAT(sesi_hash ORDER BY sesi_hash)) FROM user_sesi')"
check "restore: the same version" "$(root "$OLD" -e 'SELECT MAX(versi) FROM versi_skema')" \
  "$(root "$REST" -e 'SELECT MAX(versi) FROM versi_skema')"
check "restore: the users log in" "1" \
  "$(as_app "$REST" "CALL login_cek('198503122010012003', 'Farmasi#2024')" | cut -f1 | grep -cE '^[0-9a-f]{64}$')"

# ---- a failing migration, a migration that would drop data ---------------------------------------------
cp -r "$REPO/db" "$TMP/db"
ver=$(root "$OLD" -e 'SELECT MAX(versi) FROM versi_skema')
next=$(printf '%04d' $((ver + 1)))
printf 'CREATE TABLE IF NOT EXISTS uji_tambahan (a INT);\nALTER TABLE tidak_ada ADD COLUMN b INT;\n' \
  >"$TMP/db/migrations/${next}_uji.sql"
if out=$(FARVESTA_DB_FILES="$TMP/db" deploy "$OLD" 2>&1); then bad "a failing migration: deploy succeeded"; fi
check "failing migration: says so and names the version" "1" \
  "$(grep -c "migration ${next}_uji.sql failed; the database stays at version $ver" <<<"$out")"
check "failing migration: version unchanged" "$ver" "$(root "$OLD" -e 'SELECT MAX(versi) FROM versi_skema')"
printf 'CREATE TABLE IF NOT EXISTS uji_tambahan (a INT);\nALTER TABLE uji_tambahan ADD COLUMN IF NOT EXISTS b INT;\n' \
  >"$TMP/db/migrations/${next}_uji.sql"
FARVESTA_DB_FILES="$TMP/db" deploy "$OLD" >/dev/null 2>&1 || bad "the mended migration failed"
check "mended migration: applied, recorded once" "$((ver + 1)) 1" \
  "$(root "$OLD" -e "SELECT CONCAT_WS(' ', MAX(versi), SUM(berkas = '${next}_uji.sql')) FROM versi_skema")"
check "mended migration: its column is there" "a,b" \
  "$(root -e "SELECT GROUP_CONCAT(column_name ORDER BY ordinal_position) FROM information_schema.COLUMNS
               WHERE table_schema = '$OLD' AND table_name = 'uji_tambahan'")"
next2=$(printf '%04d' $((ver + 2)))
printf 'DROP TABLE uji_tambahan;\n' >"$TMP/db/migrations/${next2}_buang.sql"
if out=$(FARVESTA_DB_FILES="$TMP/db" deploy "$OLD" 2>&1); then bad "a dropping migration: deploy succeeded"; fi
check "dropping migration: refused" "1" "$(grep -c "${next2}_buang.sql would drop data" <<<"$out")"
check "dropping migration: the table stays" "1" \
  "$(root -e "SELECT COUNT(*) FROM information_schema.TABLES WHERE table_schema = '$OLD' AND table_name = 'uji_tambahan'")"
rm "$TMP/db/migrations/${next2}_buang.sql"
printf 'CREATE TABLE x (a INT);\n' >"$TMP/db/schema_baru.sql"
if out=$(FARVESTA_DB_FILES="$TMP/db" deploy "$OLD" 2>&1); then bad "an unconverted schema file: deploy succeeded"; fi
check "unconverted schema file: named" "1" "$(grep -c "not yet made into migrations.*schema_baru.sql" <<<"$out")"

# ---- refused input ------------------------------------------------------------------------------------
if out=$(deploy "${NEW}_x" --first-admin-nip 12345 --first-admin-password-file "$TMP/first.pw" 2>&1); then
  bad "a short NIP: deploy succeeded"; fi
check "short NIP: refused before anything" "1 0" \
  "$(grep -c "needs --first-admin-nip, 18 digits" <<<"$out") $(root -e "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE schema_name = '${NEW}_x'")"
if out=$(deploy "bad;name" 2>&1); then bad "a database name with ';': deploy succeeded"; fi
check "database name: refused" "1" "$(grep -c 'is not letters, digits and _' <<<"$out")"
finish
