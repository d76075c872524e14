-- Version 6. Rules that hold when the database runs on more than one server at once (a Galera cluster,
-- where a row lock taken by SELECT ... FOR UPDATE on one server does not reach the others; only writes
-- to the same rows, or the same unique key, conflict when they commit):
--  * every master name is unique by a key, compared as the procedures compare it (utf8mb4_unicode_520_ci,
--    through a stored, invisible copy of the name), so two adds of one name on two servers cannot both
--    commit; the procedures keep their check and answer a duplicate key with the same "... sudah ada!";
--  * every change of a document's lines also counts up its document's trans_revisi, so a line change and
--    a status change of the same document on two servers conflict;
--  * the rule that keeps one active user writes the shared row penjaga 'user_aktif'.
-- Names that are already duplicated (possible before this version when two adds raced): the record whose
-- key sorts first keeps its name, every other one gets " (<first 8 characters of its key>)" appended, with
-- an audit row ('UBAH' by '0006_cluster.sql'), so no record and no reference is lost. Every statement can
-- run again.

SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS penjaga (
  penjaga_nama  VARCHAR(40) NOT NULL,
  penjaga_kali  BIGINT      NOT NULL DEFAULT 0,
  PRIMARY KEY (penjaga_nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
INSERT IGNORE INTO penjaga (penjaga_nama) VALUES ('user_aktif');

ALTER TABLE trans_master ADD COLUMN IF NOT EXISTS trans_revisi BIGINT NOT NULL DEFAULT 0 INVISIBLE;

INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  SELECT NOW(3), '0006_cluster.sql', 'unit', 'UBAH', a.unit_uuid FROM unit a
   WHERE EXISTS (SELECT 1 FROM unit b WHERE b.unit_nama = a.unit_nama COLLATE utf8mb4_unicode_520_ci AND b.unit_uuid < a.unit_uuid);
UPDATE unit a SET a.unit_nama = CONCAT(LEFT(a.unit_nama, 289), ' (', LEFT(a.unit_uuid, 8), ')')
 WHERE EXISTS (SELECT 1 FROM unit b WHERE b.unit_nama = a.unit_nama COLLATE utf8mb4_unicode_520_ci AND b.unit_uuid < a.unit_uuid);
ALTER TABLE unit
  ADD COLUMN IF NOT EXISTS unit_nama_kunci VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci
    AS (unit_nama) PERSISTENT INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS uq_unit_nama (unit_nama_kunci);

INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  SELECT NOW(3), '0006_cluster.sql', 'jenis', 'UBAH', a.jenis_uuid FROM jenis a
   WHERE EXISTS (SELECT 1 FROM jenis b WHERE b.jenis_nama = a.jenis_nama COLLATE utf8mb4_unicode_520_ci AND b.jenis_uuid < a.jenis_uuid);
UPDATE jenis a SET a.jenis_nama = CONCAT(LEFT(a.jenis_nama, 289), ' (', LEFT(a.jenis_uuid, 8), ')')
 WHERE EXISTS (SELECT 1 FROM jenis b WHERE b.jenis_nama = a.jenis_nama COLLATE utf8mb4_unicode_520_ci AND b.jenis_uuid < a.jenis_uuid);
ALTER TABLE jenis
  ADD COLUMN IF NOT EXISTS jenis_nama_kunci VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci
    AS (jenis_nama) PERSISTENT INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS uq_jenis_nama (jenis_nama_kunci);

INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  SELECT NOW(3), '0006_cluster.sql', 'satuan', 'UBAH', a.satuan_uuid FROM satuan a
   WHERE EXISTS (SELECT 1 FROM satuan b WHERE b.satuan_nama = a.satuan_nama COLLATE utf8mb4_unicode_520_ci AND b.satuan_uuid < a.satuan_uuid);
UPDATE satuan a SET a.satuan_nama = CONCAT(LEFT(a.satuan_nama, 289), ' (', LEFT(a.satuan_uuid, 8), ')')
 WHERE EXISTS (SELECT 1 FROM satuan b WHERE b.satuan_nama = a.satuan_nama COLLATE utf8mb4_unicode_520_ci AND b.satuan_uuid < a.satuan_uuid);
ALTER TABLE satuan
  ADD COLUMN IF NOT EXISTS satuan_nama_kunci VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci
    AS (satuan_nama) PERSISTENT INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS uq_satuan_nama (satuan_nama_kunci);

INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  SELECT NOW(3), '0006_cluster.sql', 'program', 'UBAH', a.program_uuid FROM program a
   WHERE EXISTS (SELECT 1 FROM program b WHERE b.program_nama = a.program_nama COLLATE utf8mb4_unicode_520_ci AND b.program_uuid < a.program_uuid);
UPDATE program a SET a.program_nama = CONCAT(LEFT(a.program_nama, 289), ' (', LEFT(a.program_uuid, 8), ')')
 WHERE EXISTS (SELECT 1 FROM program b WHERE b.program_nama = a.program_nama COLLATE utf8mb4_unicode_520_ci AND b.program_uuid < a.program_uuid);
ALTER TABLE program
  ADD COLUMN IF NOT EXISTS program_nama_kunci VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci
    AS (program_nama) PERSISTENT INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS uq_program_nama (program_nama_kunci);

INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  SELECT NOW(3), '0006_cluster.sql', 'sumberdana', 'UBAH', a.dana_uuid FROM sumberdana a
   WHERE EXISTS (SELECT 1 FROM sumberdana b WHERE b.dana_nama = a.dana_nama COLLATE utf8mb4_unicode_520_ci AND b.dana_uuid < a.dana_uuid);
UPDATE sumberdana a SET a.dana_nama = CONCAT(LEFT(a.dana_nama, 289), ' (', LEFT(a.dana_uuid, 8), ')')
 WHERE EXISTS (SELECT 1 FROM sumberdana b WHERE b.dana_nama = a.dana_nama COLLATE utf8mb4_unicode_520_ci AND b.dana_uuid < a.dana_uuid);
ALTER TABLE sumberdana
  ADD COLUMN IF NOT EXISTS dana_nama_kunci VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci
    AS (dana_nama) PERSISTENT INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS uq_sumberdana_nama (dana_nama_kunci);

INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  SELECT NOW(3), '0006_cluster.sql', 'zat', 'UBAH', a.zat_uuid FROM zat a
   WHERE EXISTS (SELECT 1 FROM zat b WHERE b.zat_nama = a.zat_nama COLLATE utf8mb4_unicode_520_ci AND b.zat_uuid < a.zat_uuid);
UPDATE zat a SET a.zat_nama = CONCAT(LEFT(a.zat_nama, 289), ' (', LEFT(a.zat_uuid, 8), ')')
 WHERE EXISTS (SELECT 1 FROM zat b WHERE b.zat_nama = a.zat_nama COLLATE utf8mb4_unicode_520_ci AND b.zat_uuid < a.zat_uuid);
ALTER TABLE zat
  ADD COLUMN IF NOT EXISTS zat_nama_kunci VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci
    AS (zat_nama) PERSISTENT INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS uq_zat_nama (zat_nama_kunci);

INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  SELECT NOW(3), '0006_cluster.sql', 'pbf', 'UBAH', a.pbf_uuid FROM pbf a
   WHERE EXISTS (SELECT 1 FROM pbf b WHERE b.pbf_nama = a.pbf_nama COLLATE utf8mb4_unicode_520_ci AND b.pbf_uuid < a.pbf_uuid);
UPDATE pbf a SET a.pbf_nama = CONCAT(LEFT(a.pbf_nama, 289), ' (', LEFT(a.pbf_uuid, 8), ')')
 WHERE EXISTS (SELECT 1 FROM pbf b WHERE b.pbf_nama = a.pbf_nama COLLATE utf8mb4_unicode_520_ci AND b.pbf_uuid < a.pbf_uuid);
ALTER TABLE pbf
  ADD COLUMN IF NOT EXISTS pbf_nama_kunci VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci
    AS (pbf_nama) PERSISTENT INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS uq_pbf_nama (pbf_nama_kunci);

INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  SELECT NOW(3), '0006_cluster.sql', 'principal', 'UBAH', a.prcp_uuid FROM principal a
   WHERE EXISTS (SELECT 1 FROM principal b WHERE b.prcp_nama = a.prcp_nama COLLATE utf8mb4_unicode_520_ci AND b.prcp_uuid < a.prcp_uuid);
UPDATE principal a SET a.prcp_nama = CONCAT(LEFT(a.prcp_nama, 289), ' (', LEFT(a.prcp_uuid, 8), ')')
 WHERE EXISTS (SELECT 1 FROM principal b WHERE b.prcp_nama = a.prcp_nama COLLATE utf8mb4_unicode_520_ci AND b.prcp_uuid < a.prcp_uuid);
ALTER TABLE principal
  ADD COLUMN IF NOT EXISTS prcp_nama_kunci VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci
    AS (prcp_nama) PERSISTENT INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS uq_principal_nama (prcp_nama_kunci);

INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  SELECT NOW(3), '0006_cluster.sql', 'sediaan', 'UBAH', a.sediaan_uuid FROM sediaan a
   WHERE EXISTS (SELECT 1 FROM sediaan b WHERE b.sediaan_nama = a.sediaan_nama COLLATE utf8mb4_unicode_520_ci AND b.sediaan_uuid < a.sediaan_uuid);
UPDATE sediaan a SET a.sediaan_nama = CONCAT(LEFT(a.sediaan_nama, 289), ' (', LEFT(a.sediaan_uuid, 8), ')')
 WHERE EXISTS (SELECT 1 FROM sediaan b WHERE b.sediaan_nama = a.sediaan_nama COLLATE utf8mb4_unicode_520_ci AND b.sediaan_uuid < a.sediaan_uuid);
ALTER TABLE sediaan
  ADD COLUMN IF NOT EXISTS sediaan_nama_kunci VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci
    AS (sediaan_nama) PERSISTENT INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS uq_sediaan_nama (sediaan_nama_kunci);
