#!/usr/bin/env bash
# Master data procedures as the application calls them: add, search, lookup, change and delete of every
# master with a hostile 300-character name, the refusals (duplicate, too long, empty, unknown key,
# unknown admin, record still in use) and the sediaan catalogue.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

# A value as an SQL string literal.
q() { local v=${1//\\/\\\\}; v=${v//\'/\'\'}; printf "'%s'" "$v"; }
# As the application, with a connection that carries 4-byte characters.
u8() { app_sql "SET NAMES utf8mb4; $1"; }
# A value as the batch client prints it (backslash and line feed escaped; values here hold no tabs,
# so a tab in an expected row is the column separator).
esc() { local v=${1//\\/\\\\}; v=${v//$'\n'/\\n}; printf '%s' "$v"; }
# run NAME SQL: the call succeeds.
run() { local out; if out=$(u8 "$2" 2>&1); then ok "$1"; else bad "$1: $out"; fi; }
rows() { local n=0; [ -n "$1" ] && n=$(printf '%s\n' "$1" | wc -l); echo "$n"; }

# The session of the demo administrator, and the administrator's own key that the audit trail names.
ADM=$(app_sql "CALL login_cek('198503122010012003', 'Farmasi#2024')" | cut -f1)
[ -n "$ADM" ] || { echo "demo administrator cannot log in" >&2; exit 1; }
A=$(q "$ADM")
ADM_USER=$(app_sql "CALL user_tampildata('198503122010012003')" | cut -f1)
TAG="T$$r$RANDOM"

# A hostile name of exactly 300 characters: quotes, backslashes, SQL text, LIKE wildcards, emoji, accents.
hostile() {
  local s="$1 O'Neil \"kutip\" \\ back\\\\slash 😀👍🏽 é ñ %_ '; DROP TABLE jenis; -- "
  while [ ${#s} -lt 300 ]; do s+="x"; done
  printf '%s' "${s:0:300}"
}

# round_trip MASTER ADD CHANGE DELETE LIST LOOKUP ADD_EXTRA CHANGE_EXTRA LOOKUP_EXTRA
#   ADD and CHANGE are call texts with @N@ (name), @K@ (key) and @A@ (admin); the *_EXTRA are the
#   columns after the name, tab-separated, as stored (the list after add and after change, the lookup).
round_trip() {
  local m=$1 add=$2 chg=$3 del=$4 list=$5 look=$6 xadd=$7 xchg=$8 xlook=$9
  local tok="$TAG$m" n1 n2 n3 kw row key call
  n1=$(hostile "$tok")
  n2="$tok diubah ✓ ' \\ \""
  n3="$tok kedua"
  kw=${tok,,}
  call() { local c=${1//@N@/"$(q "$2")"}; c=${c//@K@/"$(q "$3")"}; printf '%s' "${c//@A@/"$A"}"; }

  run "$m: add a 300-character hostile name" "CALL $(call "$add" "$n1" '')"
  row=$(u8 "CALL $list($(q "$kw"))")
  key=${row%%$'\t'*}
  check "$m: list finds it by part of the name in another case, byte-identical" \
    "$key	$(esc "$n1${xadd:+	$xadd}")" "$row"
  check "$m: lookup finds it" "$key	$(esc "$n1${xlook:+	$xlook}")" "$(u8 "CALL $look($(q "$kw"))")"
  check "$m: a keyword of wildcards is taken literally" "0" "$(rows "$(u8 "CALL $list('${tok}%x')")")"

  expect_error "$m: same name in other letter case refused" \
    "SET NAMES utf8mb4; CALL $(call "$add" "${n1^^}" '')" "sudah ada"
  expect_error "$m: 301 characters refused" "SET NAMES utf8mb4; CALL $(call "$add" "${n1}y" '')" "terlalu panjang"
  expect_error "$m: empty name refused" "CALL $(call "$add" '' '')" "tidak boleh kosong"
  local nobody="'bukan-user'"
  expect_error "$m: unknown admin refused" \
    "CALL $(call "${add//@A@/$nobody}" "$tok baru" '')" "tidak dikenal atau tidak aktif"
  check "$m: refused adds left only the first record" "1" "$(rows "$(u8 "CALL $list($(q "$kw"))")")"

  run "$m: change" "CALL $(call "$chg" "$n2" "$key")"
  check "$m: list shows the change" "$key	$(esc "$n2${xchg:+	$xchg}")" "$(u8 "CALL $list($(q "$kw"))")"
  run "$m: add a second record" "CALL $(call "$add" "$n3" '')"
  expect_error "$m: change to another record's name refused" \
    "SET NAMES utf8mb4; CALL $(call "$chg" "$n3" "$key")" "sudah ada"
  expect_error "$m: change of an unknown key refused" "CALL $(call "$chg" "$tok x" "$key-hilang")" \
    "tidak ditemukan, mungkin sudah dihapus"
  check "$m: the record kept its changed name" "$key	$(esc "$n2${xchg:+	$xchg}")" \
    "$(u8 "CALL $list($(q "$tok diubah"))")"

  run "$m: delete" "CALL $del($(q "$key"), $A)"
  check "$m: only the second record is left" "$(esc "$n3")" "$(u8 "CALL $list($(q "$kw"))" | cut -f2)"
  expect_error "$m: delete of a deleted key refused" "CALL $del($(q "$key"), $A)" "tidak ditemukan"
  check "$m: audit trail names the admin for add, change, delete" "TAMBAH,UBAH,HAPUS" \
    "$(root_sql "SELECT GROUP_CONCAT(audit_aksi ORDER BY audit_id) FROM audit_log
                 WHERE audit_kunci = '$key' AND audit_admin = '$ADM_USER'")"
  key=$(u8 "CALL $list($(q "$kw"))" | cut -f1)
  run "$m: delete the second record" "CALL $del($(q "$key"), $A)"
}

#          master      add                                                                   change                                                                      delete                  list                   lookup                 after add                                              after change                                       lookup extra
round_trip jenis      "master_jenis_tambah(@N@, @A@)"                                        "master_jenis_ubah(@K@, @N@, @A@)"                                          master_jenis_hapus      jenis_tampildata       pilihJenis             ""                                                     ""                                                  ""
round_trip satuan     "master_satuan_tambah(@N@, @A@)"                                       "master_satuan_ubah(@K@, @N@, @A@)"                                         master_satuan_hapus     satuan_tampildata      pilihSatuan            ""                                                     ""                                                  ""
round_trip program    "master_Program_tambah(@N@, @A@)"                                      "master_Program_ubah(@K@, @N@, @A@)"                                        master_Program_hapus    program_tampildata     pilihProgram           ""                                                     ""                                                  ""
round_trip sumberdana "master_Sumberdana_tambah(@N@, @A@)"                                   "master_Sumberdana_ubah(@K@, @N@, @A@)"                                     master_Sumberdana_hapus sumberdana_tampildata  sumberdana_tampildata  ""                                                     ""                                                  ""
round_trip zat        "master_zat_tambah(@N@, 'Baris satu\nBaris \"dua\" \\\\', @A@)"         "master_zat_ubah(@K@, @N@, 'Keterangan\r\nbaru', @A@)"                      master_zat_hapus        zat_tampildata         zat_tampildata         $'Baris satu\nBaris "dua" \\'                           $'Keterangan\r\nbaru'                                $'Baris satu\nBaris "dua" \\'
round_trip pbf        "master_PBF_tambah(@N@, 'Jl. Uji No. 1', '(024) 555', 'a@b.id', @A@)"  "master_PBF_ubah(@K@, @N@, '', '', '', @A@)"                                master_PBF_hapus        pbf_tampildata         pilihPBF               $'Jl. Uji No. 1\t(024) 555\ta@b.id'                     $'\t\t'                                             ""
round_trip principal  "master_Principal_tambah(@N@, 'Jl. Pabrik 2', '0812', '', @A@)"        "master_Principal_ubah(@K@, @N@, 'Jl. Baru', '', 'x@y.id', @A@)"            master_principal_hapus  principal_tampildata   pilihPrincipal         $'Jl. Pabrik 2\t0812\t'                                 $'Jl. Baru\t\tx@y.id'                               ""
round_trip unit       "master_unit_tambah(@N@, 'e', @A@)"                                    "master_unit_ubah(@K@, @N@, 'i', @A@)"                                      master_unit_hapus       unit_tampildata        pilihUnit              $'Eksternal\te'                                         $'Internal\ti'                                      "Eksternal"

# ---- unit kind --------------------------------------------------------------------------------------
for kind in "" "x" "I" "i " "ie"; do
  expect_error "unit: kind code [$kind] refused" "CALL master_unit_tambah('$TAG unit $kind', '$kind', $A)" \
    "Pilih jenis unit: Internal atau Eksternal"
done
# Other tests add units of their own, so look at the order of the kinds rather than at the first name.
units=$(u8 "CALL pilihUnit('')" | cut -f2,3)
check "unit: internal units come before external ones" "" \
  "$(cut -f2 <<<"$units" | awk 'prev=="Eksternal" && $0=="Internal" {print "out of order"} {prev=$0}')"
check "unit: the warehouse is listed as internal" "1" \
  "$(grep -c -x "Instalasi Farmasi Dinas Kesehatan	Internal" <<<"$units")"

# ---- sediaan ----------------------------------------------------------------------------------------
run "sediaan: own kind, unit of measure and programme" "
  CALL master_jenis_tambah('Jenis $TAG', $A); CALL master_satuan_tambah('Satuan $TAG', $A);
  CALL master_Program_tambah('Program $TAG', $A);"
J=$(u8 "CALL pilihJenis('Jenis $TAG')" | cut -f1)
S=$(u8 "CALL pilihSatuan('Satuan $TAG')" | cut -f1)
P=$(u8 "CALL pilihProgram('Program $TAG')" | cut -f1)

# sediaan_tambah with 13 values (the admin is added)
sed_add() { local c="CALL sediaan_tambah(" v; for v in "$@"; do c+="$(q "$v"), "; done; printf '%s' "$c$A)"; }
X="Sediaan $TAG \"Forte\" 500 mg 😀"
Y="Sediaan $TAG biasa"
run "sediaan: add a programme item" "$(sed_add "$X" "$J" "$S" 10 1 1 "$P" 0 0 1 1 1 'NUSP-1')"
check "sediaan: list row with raw codes and display words" \
  "$J	$S	1	1	$P	0	0	1	1	1	$(esc "$X")	Jenis $TAG	Satuan $TAG	10	Ya	Ya	Program $TAG	Tidak	Tidak	Ya	Kategori B	Essensial	NUSP-1	" \
  "$(u8 "CALL sediaan_tampildata($(q "sediaan ${TAG,,} \"forte"))" | cut -f2-)"
XK=$(u8 "CALL sediaan_tampildata($(q "$X"))" | cut -f1)
check "sediaan: catalogue lookup" "$XK	$(esc "$X")	Jenis $TAG	Satuan $TAG" "$(u8 "CALL pilihSediaan($(q "${X,,}"))")"
run "sediaan: add a plain item; a programme key without the programme flag is not kept" \
  "$(sed_add "$Y" "$J" "$S" 1 0 0 "$P" 0 1 0 2 2 '')"
YK=$(u8 "CALL sediaan_tampildata($(q "$Y"))" | cut -f1)
check "sediaan: plain item row" \
  "0	0		0	1	0	2	2	$(esc "$Y")	1	Tidak	Tidak		Tidak	Ya	Tidak	Kategori C	Non-Essensial	-" \
  "$(u8 "CALL sediaan_tampildata($(q "$Y"))" | cut -f4-11,12,15-24)"

# sed_refused NAME EXPECTED VALUES...: the add is refused with the message and nothing is stored
sed_refused() {
  local what=$1 msg=$2; shift 2
  expect_error "sediaan: $what refused" "SET NAMES utf8mb4; $(sed_add "$@")" "$msg"
  check "sediaan: $what stored nothing" "0" "$(rows "$(u8 "CALL sediaan_tampildata($(q "$1"))")")"
}
#           case                         message                                  nama        jenis   satuan  dosis   gen  prg  program  pokok narko psiko prio  ven  nusp
sed_refused "unknown kind"               "Jenis sediaan tidak ditemukan"          "$Y 1"      "$S"    "$S"    1       0    0    ""       0     0     0     2     2    ""
sed_refused "no kind"                    "Jenis sediaan tidak ditemukan"          "$Y 2"      ""      "$S"    1       0    0    ""       0     0     0     2     2    ""
sed_refused "unknown unit of measure"    "Satuan sediaan tidak ditemukan"         "$Y 3"      "$J"    "$J"    1       0    0    ""       0     0     0     2     2    ""
sed_refused "programme item without one" "Obat program harus memilih programnya"  "$Y 4"      "$J"    "$S"    1       0    1    ""       0     0     0     2     2    ""
sed_refused "unknown programme"          "Program tidak ditemukan"                "$Y 5"      "$J"    "$S"    1       0    1    "$J"     0     0     0     2     2    ""
sed_refused "dose 0"                     "Dosis per kemasan harus"                "$Y 6"      "$J"    "$S"    0       0    0    ""       0     0     0     2     2    ""
sed_refused "empty dose"                 "Dosis per kemasan harus"                "$Y 7"      "$J"    "$S"    ""      0    0    ""       0     0     0     2     2    ""
sed_refused "negative dose"              "Dosis per kemasan harus"                "$Y 8"      "$J"    "$S"    -5      0    0    ""       0     0     0     2     2    ""
sed_refused "dose with text"             "Dosis per kemasan harus"                "$Y 9"      "$J"    "$S"    "2 or 1" 0   0    ""       0     0     0     2     2    ""
sed_refused "dose with a line feed"      "Dosis per kemasan harus"                "$Y 10"     "$J"    "$S"    $'3\n'  0    0    ""       0     0     0     2     2    ""
sed_refused "priority -1"                "Pilih prioritas"                        "$Y 11"     "$J"    "$S"    1       0    0    ""       0     0     0     -1    2    ""
sed_refused "VEN class 3"                "Pilih klasifikasi VEN"                  "$Y 12"     "$J"    "$S"    1       0    0    ""       0     0     0     2     3    ""
sed_refused "generic flag 2"             "Obat Generik harus 0 atau 1"            "$Y 13"     "$J"    "$S"    1       2    0    ""       0     0     0     2     2    ""
sed_refused "narcotic flag empty"        "Narkotika harus 0 atau 1"               "$Y 14"     "$J"    "$S"    1       0    0    ""       0     ""    0     2     2    ""
expect_error "sediaan: same name in other letter case refused" \
  "SET NAMES utf8mb4; $(sed_add "${X^^}" "$J" "$S" 1 0 0 "" 0 0 0 2 2 "")" "Nama sediaan sudah ada"
check "sediaan: the duplicate left the first item alone" "$XK" "$(u8 "CALL sediaan_tampildata($(q "$X"))" | cut -f1)"

# ---- deletes of records still in use ---------------------------------------------------------------
expect_error "jenis in use by a sediaan" "CALL master_jenis_hapus('$J', $A)" "Jenis ini masih dipakai oleh data sediaan"
expect_error "satuan in use by a sediaan" "CALL master_satuan_hapus('$S', $A)" "Satuan ini masih dipakai oleh data sediaan"
expect_error "program in use by a sediaan" "CALL master_Program_hapus('$P', $A)" "Program ini masih dipakai oleh data sediaan"
WH=$(u8 "CALL pilihUnit('Instalasi Farmasi Dinas Kesehatan')" | cut -f1)
expect_error "unit in use by users" "CALL master_unit_hapus('$WH', $A)" "Unit ini masih dipakai oleh data user"
check "unit in use is still there" "1" "$(rows "$(u8 "CALL pilihUnit('Instalasi Farmasi Dinas Kesehatan')")")"

run "in use: own units, funding sources, wholesalers and manufacturers" "
  CALL master_unit_tambah('Unit $TAG', 'i', $A); CALL master_unit_tambah('Tujuan $TAG', 'e', $A);
  CALL master_Sumberdana_tambah('Dana $TAG', $A); CALL master_Sumberdana_tambah('Dana Rinci $TAG', $A);
  CALL master_Sumberdana_tambah('Dana Stok $TAG', $A);
  CALL master_PBF_tambah('PBF $TAG', '', '', '', $A); CALL master_PBF_tambah('PBF Retur $TAG', '', '', '', $A);
  CALL master_Principal_tambah('Pabrik $TAG', '', '', '', $A);"
U=$(u8 "CALL pilihUnit('Unit $TAG')" | cut -f1)
UT=$(u8 "CALL pilihUnit('Tujuan $TAG')" | cut -f1)
D=$(u8 "CALL sumberdana_tampildata('Dana $TAG')" | cut -f1)
DR=$(u8 "CALL sumberdana_tampildata('Dana Rinci $TAG')" | cut -f1)
DS=$(u8 "CALL sumberdana_tampildata('Dana Stok $TAG')" | cut -f1)
PB=$(u8 "CALL pilihPBF('PBF $TAG')" | cut -f1)
PR=$(u8 "CALL pilihPBF('PBF Retur $TAG')" | cut -f1)
PC=$(u8 "CALL pilihPrincipal('Pabrik $TAG')" | cut -f1)
run "in use: an official of the own unit" "CALL master_Specimen_tambah('Pejabat $TAG', '', 'Kepala', '$U', $A)"
SP=$(u8 "CALL specimen_tampildata('Pejabat $TAG')" | cut -f1)
expect_error "unit in use by an official" "CALL master_unit_hapus('$U', $A)" "masih dipakai oleh data specimen"
run "official deleted" "CALL master_specimen_hapus('$SP', $A)"

# Documents and stock that use the records, written directly: only the columns that say what is used.
T1=$(root_sql "SELECT UUID()"); T2=$(root_sql "SELECT UUID()"); T3=$(root_sql "SELECT UUID()")
TD=$(root_sql "SELECT UUID()"); ST=$(root_sql "SELECT UUID()")
root_sql "SET SESSION sql_mode = '';
  INSERT INTO stok (stok_uuid, stok_unit, stok_sediaan, stok_batch, stok_sumberdana, stok_expired)
  VALUES ('$ST', '$U', '$XK', 'B$TAG', '$DS', CURDATE());
  INSERT INTO trans_master (trans_uuid, trans_kode, trans_unit, trans_sumberdana, trans_tanggal)
  VALUES ('$T1', 'pengadaan', '$U', '$D', NOW());
  INSERT INTO trans_master (trans_uuid, trans_kode, trans_unit, trans_unit_tujuan, trans_tanggal)
  VALUES ('$T2', 'alokasi_keluar', '$U', '$UT', NOW());
  INSERT INTO trans_master (trans_uuid, trans_kode, trans_unit, trans_unit_tujuan, trans_pbf, trans_tanggal)
  VALUES ('$T3', 'retur_keluar', '$U', '$PR', '$PR', NOW());
  INSERT INTO trans_detail (transd_uuid, transd_trans_uuid, transd_sediaan, transd_pbf, transd_principal,
                            transd_sumberdana, transd_batch, transd_expired, transd_qty)
  VALUES ('$TD', '$T1', '$YK', '$PB', '$PC', '$DR', 'B$TAG', CURDATE(), 1);"

# in_use WHAT CALL MESSAGE: the delete is refused with the message
in_use() { expect_error "in use: $1" "$2" "$3"; }
in_use "owning unit of a document"        "CALL master_unit_hapus('$U', $A)"              "Unit ini masih dipakai oleh dokumen"
in_use "counterpart unit of a document"   "CALL master_unit_hapus('$UT', $A)"             "Unit ini masih dipakai oleh dokumen"
in_use "funding source of a document"     "CALL master_Sumberdana_hapus('$D', $A)"        "Sumber dana ini masih dipakai oleh dokumen"
in_use "funding source of a line"         "CALL master_Sumberdana_hapus('$DR', $A)"       "masih dipakai oleh rincian dokumen"
in_use "funding source of stock"          "CALL master_Sumberdana_hapus('$DS', $A)"       "masih dipakai oleh data stok"
in_use "wholesaler of a line"             "CALL master_PBF_hapus('$PB', $A)"              "PBF ini masih dipakai oleh rincian dokumen"
in_use "wholesaler of a return"           "CALL master_PBF_hapus('$PR', $A)"              "PBF ini masih dipakai oleh dokumen retur"
in_use "manufacturer of a line"           "CALL master_principal_hapus('$PC', $A)"        "Principal ini masih dipakai oleh rincian dokumen"
in_use "sediaan in stock"                 "CALL master_sediaan_hapus('$XK', $A)"          "Sediaan ini masih dipakai oleh data stok"
in_use "sediaan of a line"                "CALL master_sediaan_hapus('$YK', $A)"          "Sediaan ini masih dipakai oleh rincian dokumen"
check "in use: every refused record is still there" "1 1 1 1 1 1 1 1 1" "$(
  for c in "pilihUnit('Unit $TAG')" "pilihUnit('Tujuan $TAG')" "sumberdana_tampildata('Dana $TAG')" \
           "sumberdana_tampildata('Dana Rinci $TAG')" "sumberdana_tampildata('Dana Stok $TAG')" \
           "pilihPBF('PBF $TAG')" "pilihPBF('PBF Retur $TAG')" "pilihPrincipal('Pabrik $TAG')" \
           "pilihSediaan($(q "$X"))"; do
    printf '%s ' "$(rows "$(u8 "CALL $c")")"
  done | sed 's/ $//')"

root_sql "DELETE FROM trans_detail WHERE transd_uuid = '$TD'; DELETE FROM trans_master WHERE trans_uuid IN ('$T1', '$T2', '$T3');
          DELETE FROM stok WHERE stok_uuid = '$ST';"
run "no longer in use: everything can be deleted" "
  CALL master_sediaan_hapus('$XK', $A);
  CALL master_sediaan_hapus('$YK', $A);
  CALL master_jenis_hapus('$J', $A); CALL master_satuan_hapus('$S', $A); CALL master_Program_hapus('$P', $A);
  CALL master_unit_hapus('$U', $A); CALL master_unit_hapus('$UT', $A);
  CALL master_Sumberdana_hapus('$D', $A); CALL master_Sumberdana_hapus('$DR', $A); CALL master_Sumberdana_hapus('$DS', $A);
  CALL master_PBF_hapus('$PB', $A); CALL master_PBF_hapus('$PR', $A); CALL master_principal_hapus('$PC', $A);"
check "sediaan: deleted" "0" "$(rows "$(u8 "CALL pilihSediaan('$TAG')")")"
expect_error "sediaan: delete of a deleted key refused" "CALL master_sediaan_hapus('$XK', $A)" \
  "Data sediaan tidak ditemukan"

finish
