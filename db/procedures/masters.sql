-- Master data: units, the reference lists of the catalogue, substances, wholesalers, manufacturers and the
-- catalogue of sediaan.
--
-- "Contains", the one idiom of every keyword search of the lists and lookups:
--   LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, column) > 0
-- An empty or missing keyword matches every row; the keyword is taken literally (no wildcard characters).
-- The comparison is made in utf8mb4_unicode_520_ci rather than the columns' utf8mb4_unicode_ci because the
-- older collation gives every character outside the basic plane (emoji, rarer scripts) one and the same
-- weight, so a search for one of them would match names holding any other; name uniqueness is checked in
-- the same collation for the same reason.
--
-- Lists take a keyword that matches part of the name in any letter case; adds,
-- changes and deletes are made in the name of the user behind the var_admin session (sesi_pakai),
-- recorded in audit_log, and refused with a message for the user when the session is not live, the
-- name is taken, the record is gone, or (deletes) the record is still in use.

DROP PROCEDURE IF EXISTS unit_tampildata;
DROP PROCEDURE IF EXISTS master_unit_tambah;
DROP PROCEDURE IF EXISTS master_unit_ubah;
DROP PROCEDURE IF EXISTS master_unit_hapus;
DROP PROCEDURE IF EXISTS sediaan_tampildata;
DROP PROCEDURE IF EXISTS sediaan_tambah;
DROP PROCEDURE IF EXISTS master_sediaan_hapus;

DROP PROCEDURE IF EXISTS jenis_tampildata;
DROP PROCEDURE IF EXISTS master_jenis_tambah;
DROP PROCEDURE IF EXISTS master_jenis_ubah;
DROP PROCEDURE IF EXISTS master_jenis_hapus;
DROP PROCEDURE IF EXISTS satuan_tampildata;
DROP PROCEDURE IF EXISTS master_satuan_tambah;
DROP PROCEDURE IF EXISTS master_satuan_ubah;
DROP PROCEDURE IF EXISTS master_satuan_hapus;
DROP PROCEDURE IF EXISTS program_tampildata;
DROP PROCEDURE IF EXISTS master_Program_tambah;
DROP PROCEDURE IF EXISTS master_Program_ubah;
DROP PROCEDURE IF EXISTS master_Program_hapus;
DROP PROCEDURE IF EXISTS sumberdana_tampildata;
DROP PROCEDURE IF EXISTS master_Sumberdana_tambah;
DROP PROCEDURE IF EXISTS master_Sumberdana_ubah;
DROP PROCEDURE IF EXISTS master_Sumberdana_hapus;
DROP PROCEDURE IF EXISTS zat_tampildata;
DROP PROCEDURE IF EXISTS master_zat_tambah;
DROP PROCEDURE IF EXISTS master_zat_ubah;
DROP PROCEDURE IF EXISTS master_zat_hapus;
DROP PROCEDURE IF EXISTS pbf_tampildata;
DROP PROCEDURE IF EXISTS master_PBF_tambah;
DROP PROCEDURE IF EXISTS master_PBF_ubah;
DROP PROCEDURE IF EXISTS master_PBF_hapus;
DROP PROCEDURE IF EXISTS principal_tampildata;
DROP PROCEDURE IF EXISTS master_Principal_tambah;
DROP PROCEDURE IF EXISTS master_Principal_ubah;
DROP PROCEDURE IF EXISTS master_principal_hapus;

DELIMITER $$

-- Units: the warehouse and the other internal units first, then the external ones, each by name.
-- The kind holds only 'i' and 'e', so "internal first" is the kind descending: one ordered walk of the
-- covering index ix_unit_daftar (the condition on the kind only names the index's range), no sort.
CREATE DEFINER=__OWNER__ PROCEDURE unit_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT unit_uuid,
         unit_nama,
         CASE unit_jenis WHEN 'i' THEN 'Internal' WHEN 'e' THEN 'Eksternal' ELSE '' END AS unit_jenis_formatted,
         unit_jenis AS unit_jenis_index
    FROM unit FORCE INDEX (ix_unit_daftar)
   WHERE unit_jenis IN ('i', 'e')
     AND LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, unit_nama) > 0
   ORDER BY unit_jenis DESC, unit_nama, unit_uuid;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_unit_tambah(var_nama TEXT, var_jenis TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama unit sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama unit');
  IF BINARY IFNULL(var_jenis, '') NOT IN ('i', 'e') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pilih jenis unit: Internal atau Eksternal!';
  END IF;
  START TRANSACTION;
  IF EXISTS (SELECT 1 FROM unit WHERE unit_nama = var_nama COLLATE utf8mb4_unicode_520_ci) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama unit sudah ada!';
  END IF;
  INSERT INTO unit (unit_uuid, unit_nama, unit_jenis) VALUES (v_uuid, var_nama, var_jenis);
  CALL audit_tulis(var_admin, 'unit', 'TAMBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_unit_ubah(var_uuid TEXT, var_nama TEXT, var_jenis TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama unit sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama unit');
  IF BINARY IFNULL(var_jenis, '') NOT IN ('i', 'e') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pilih jenis unit: Internal atau Eksternal!';
  END IF;
  START TRANSACTION;
  SELECT unit_uuid INTO v_uuid FROM unit WHERE unit_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data unit tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM unit WHERE unit_nama = var_nama COLLATE utf8mb4_unicode_520_ci AND unit_uuid <> v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama unit sudah ada!';
  END IF;
  UPDATE unit SET unit_nama = var_nama, unit_jenis = var_jenis WHERE unit_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'unit', 'UBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_unit_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_pakai(var_admin);
  START TRANSACTION;
  SELECT unit_uuid INTO v_uuid FROM unit WHERE unit_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data unit tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM `user` WHERE user_unit_uuid = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Unit ini masih dipakai oleh data user, tidak bisa dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM specimen WHERE specimen_unit_uuid = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Unit ini masih dipakai oleh data specimen (pejabat penandatangan), tidak bisa dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM trans_master WHERE trans_unit = v_uuid OR trans_unit_tujuan = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Unit ini masih dipakai oleh dokumen, tidak bisa dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM stok WHERE stok_unit = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Unit ini masih dipakai oleh data stok, tidak bisa dihapus!';
  END IF;
  DELETE FROM unit WHERE unit_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'unit', 'HAPUS', v_uuid);
  COMMIT;
END$$

-- Kinds of sediaan: list by keyword (part of the name, any case), add, change, delete.
CREATE DEFINER=__OWNER__ PROCEDURE jenis_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT jenis_uuid,
         jenis_nama
    FROM jenis
   WHERE LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, jenis_nama) > 0
   ORDER BY jenis_nama, jenis_uuid;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_jenis_tambah(var_nama TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama jenis sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama jenis');
  START TRANSACTION;
  IF EXISTS (SELECT 1 FROM jenis WHERE jenis_nama = var_nama COLLATE utf8mb4_unicode_520_ci) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama jenis sudah ada!';
  END IF;
  INSERT INTO jenis (jenis_uuid, jenis_nama) VALUES (v_uuid, var_nama);
  CALL audit_tulis(var_admin, 'jenis', 'TAMBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_jenis_ubah(var_uuid TEXT, var_nama TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama jenis sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama jenis');
  START TRANSACTION;
  SELECT jenis_uuid INTO v_uuid FROM jenis WHERE jenis_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data jenis tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM jenis WHERE jenis_nama = var_nama COLLATE utf8mb4_unicode_520_ci AND jenis_uuid <> v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama jenis sudah ada!';
  END IF;
  UPDATE jenis
     SET jenis_nama = var_nama
   WHERE jenis_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'jenis', 'UBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_jenis_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_pakai(var_admin);
  START TRANSACTION;
  SELECT jenis_uuid INTO v_uuid FROM jenis WHERE jenis_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data jenis tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM sediaan WHERE sediaan_jenis_uuid = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Jenis ini masih dipakai oleh data sediaan, tidak bisa dihapus!';
  END IF;
  DELETE FROM jenis WHERE jenis_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'jenis', 'HAPUS', v_uuid);
  COMMIT;
END$$

-- Units of measure: list by keyword (part of the name, any case), add, change, delete.
CREATE DEFINER=__OWNER__ PROCEDURE satuan_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT satuan_uuid,
         satuan_nama
    FROM satuan
   WHERE LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, satuan_nama) > 0
   ORDER BY satuan_nama, satuan_uuid;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_satuan_tambah(var_nama TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama satuan sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama satuan');
  START TRANSACTION;
  IF EXISTS (SELECT 1 FROM satuan WHERE satuan_nama = var_nama COLLATE utf8mb4_unicode_520_ci) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama satuan sudah ada!';
  END IF;
  INSERT INTO satuan (satuan_uuid, satuan_nama) VALUES (v_uuid, var_nama);
  CALL audit_tulis(var_admin, 'satuan', 'TAMBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_satuan_ubah(var_uuid TEXT, var_nama TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama satuan sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama satuan');
  START TRANSACTION;
  SELECT satuan_uuid INTO v_uuid FROM satuan WHERE satuan_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data satuan tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM satuan WHERE satuan_nama = var_nama COLLATE utf8mb4_unicode_520_ci AND satuan_uuid <> v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama satuan sudah ada!';
  END IF;
  UPDATE satuan
     SET satuan_nama = var_nama
   WHERE satuan_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'satuan', 'UBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_satuan_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_pakai(var_admin);
  START TRANSACTION;
  SELECT satuan_uuid INTO v_uuid FROM satuan WHERE satuan_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data satuan tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM sediaan WHERE sediaan_satuan_uuid = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Satuan ini masih dipakai oleh data sediaan, tidak bisa dihapus!';
  END IF;
  DELETE FROM satuan WHERE satuan_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'satuan', 'HAPUS', v_uuid);
  COMMIT;
END$$

-- Health programmes: list by keyword (part of the name, any case), add, change, delete.
CREATE DEFINER=__OWNER__ PROCEDURE program_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT program_uuid,
         program_nama
    FROM program
   WHERE LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, program_nama) > 0
   ORDER BY program_nama, program_uuid;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_Program_tambah(var_nama TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama program sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama program');
  START TRANSACTION;
  IF EXISTS (SELECT 1 FROM program WHERE program_nama = var_nama COLLATE utf8mb4_unicode_520_ci) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama program sudah ada!';
  END IF;
  INSERT INTO program (program_uuid, program_nama) VALUES (v_uuid, var_nama);
  CALL audit_tulis(var_admin, 'program', 'TAMBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_Program_ubah(var_uuid TEXT, var_nama TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama program sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama program');
  START TRANSACTION;
  SELECT program_uuid INTO v_uuid FROM program WHERE program_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data program tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM program WHERE program_nama = var_nama COLLATE utf8mb4_unicode_520_ci AND program_uuid <> v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama program sudah ada!';
  END IF;
  UPDATE program
     SET program_nama = var_nama
   WHERE program_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'program', 'UBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_Program_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_pakai(var_admin);
  START TRANSACTION;
  SELECT program_uuid INTO v_uuid FROM program WHERE program_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data program tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM sediaan WHERE sediaan_program_uuid = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Program ini masih dipakai oleh data sediaan, tidak bisa dihapus!';
  END IF;
  DELETE FROM program WHERE program_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'program', 'HAPUS', v_uuid);
  COMMIT;
END$$

-- Funding sources: list by keyword (part of the name, any case), add, change, delete.
CREATE DEFINER=__OWNER__ PROCEDURE sumberdana_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT dana_uuid,
         dana_nama
    FROM sumberdana
   WHERE LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, dana_nama) > 0
   ORDER BY dana_nama, dana_uuid;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_Sumberdana_tambah(var_nama TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama sumber dana sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama sumber dana');
  START TRANSACTION;
  IF EXISTS (SELECT 1 FROM sumberdana WHERE dana_nama = var_nama COLLATE utf8mb4_unicode_520_ci) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama sumber dana sudah ada!';
  END IF;
  INSERT INTO sumberdana (dana_uuid, dana_nama) VALUES (v_uuid, var_nama);
  CALL audit_tulis(var_admin, 'sumberdana', 'TAMBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_Sumberdana_ubah(var_uuid TEXT, var_nama TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama sumber dana sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama sumber dana');
  START TRANSACTION;
  SELECT dana_uuid INTO v_uuid FROM sumberdana WHERE dana_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data sumber dana tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM sumberdana WHERE dana_nama = var_nama COLLATE utf8mb4_unicode_520_ci AND dana_uuid <> v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama sumber dana sudah ada!';
  END IF;
  UPDATE sumberdana
     SET dana_nama = var_nama
   WHERE dana_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'sumberdana', 'UBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_Sumberdana_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_pakai(var_admin);
  START TRANSACTION;
  SELECT dana_uuid INTO v_uuid FROM sumberdana WHERE dana_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data sumber dana tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM trans_master WHERE trans_sumberdana = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sumber dana ini masih dipakai oleh dokumen, tidak bisa dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM trans_detail WHERE transd_sumberdana = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sumber dana ini masih dipakai oleh rincian dokumen, tidak bisa dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM stok WHERE stok_sumberdana = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sumber dana ini masih dipakai oleh data stok, tidak bisa dihapus!';
  END IF;
  DELETE FROM sumberdana WHERE dana_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'sumberdana', 'HAPUS', v_uuid);
  COMMIT;
END$$

-- Substances; the change sends the description as its third parameter, var_jenis: list by keyword (part of the name, any case), add, change, delete.
CREATE DEFINER=__OWNER__ PROCEDURE zat_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT zat_uuid,
         zat_nama,
         zat_keterangan
    FROM zat
   WHERE LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, zat_nama) > 0
   ORDER BY zat_nama, zat_uuid;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_zat_tambah(var_nama TEXT, var_keterangan TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama bahan sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama bahan');
  CALL cek_teks(var_keterangan, 10000, 'Keterangan');
  START TRANSACTION;
  IF EXISTS (SELECT 1 FROM zat WHERE zat_nama = var_nama COLLATE utf8mb4_unicode_520_ci) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama bahan sudah ada!';
  END IF;
  INSERT INTO zat (zat_uuid, zat_nama, zat_keterangan) VALUES (v_uuid, var_nama, IFNULL(var_keterangan, ''));
  CALL audit_tulis(var_admin, 'zat', 'TAMBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_zat_ubah(var_uuid TEXT, var_nama TEXT, var_jenis TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama bahan sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama bahan');
  CALL cek_teks(var_jenis, 10000, 'Keterangan');
  START TRANSACTION;
  SELECT zat_uuid INTO v_uuid FROM zat WHERE zat_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data bahan tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM zat WHERE zat_nama = var_nama COLLATE utf8mb4_unicode_520_ci AND zat_uuid <> v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama bahan sudah ada!';
  END IF;
  UPDATE zat
     SET zat_nama = var_nama,
         zat_keterangan = IFNULL(var_jenis, '')
   WHERE zat_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'zat', 'UBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_zat_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_pakai(var_admin);
  START TRANSACTION;
  SELECT zat_uuid INTO v_uuid FROM zat WHERE zat_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data bahan tidak ditemukan, mungkin sudah dihapus!';
  END IF;

  DELETE FROM zat WHERE zat_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'zat', 'HAPUS', v_uuid);
  COMMIT;
END$$

-- Wholesalers (PBF): list by keyword (part of the name, any case), add, change, delete.
CREATE DEFINER=__OWNER__ PROCEDURE pbf_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT pbf_uuid,
         pbf_nama,
         pbf_alamat,
         pbf_telephone,
         pbf_email
    FROM pbf
   WHERE LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, pbf_nama) > 0
   ORDER BY pbf_nama, pbf_uuid;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_PBF_tambah(var_nama TEXT, var_alamat TEXT, var_telefon TEXT, var_email TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama PBF sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama PBF');
  CALL cek_teks(var_alamat, 500, 'Alamat');
  CALL cek_teks(var_telefon, 100, 'Telefon');
  CALL cek_teks(var_email, 200, 'Email');
  START TRANSACTION;
  IF EXISTS (SELECT 1 FROM pbf WHERE pbf_nama = var_nama COLLATE utf8mb4_unicode_520_ci) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama PBF sudah ada!';
  END IF;
  INSERT INTO pbf (pbf_uuid, pbf_nama, pbf_alamat, pbf_telephone, pbf_email) VALUES (v_uuid, var_nama, IFNULL(var_alamat, ''), IFNULL(var_telefon, ''), IFNULL(var_email, ''));
  CALL audit_tulis(var_admin, 'pbf', 'TAMBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_PBF_ubah(var_uuid TEXT, var_nama TEXT, var_alamat TEXT, var_telefon TEXT, var_email TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama PBF sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama PBF');
  CALL cek_teks(var_alamat, 500, 'Alamat');
  CALL cek_teks(var_telefon, 100, 'Telefon');
  CALL cek_teks(var_email, 200, 'Email');
  START TRANSACTION;
  SELECT pbf_uuid INTO v_uuid FROM pbf WHERE pbf_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data PBF tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM pbf WHERE pbf_nama = var_nama COLLATE utf8mb4_unicode_520_ci AND pbf_uuid <> v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama PBF sudah ada!';
  END IF;
  UPDATE pbf
     SET pbf_nama = var_nama,
         pbf_alamat = IFNULL(var_alamat, ''),
         pbf_telephone = IFNULL(var_telefon, ''),
         pbf_email = IFNULL(var_email, '')
   WHERE pbf_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'pbf', 'UBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_PBF_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_pakai(var_admin);
  START TRANSACTION;
  SELECT pbf_uuid INTO v_uuid FROM pbf WHERE pbf_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data PBF tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM trans_detail WHERE transd_pbf = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'PBF ini masih dipakai oleh rincian dokumen, tidak bisa dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM trans_master WHERE trans_pbf = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'PBF ini masih dipakai oleh dokumen retur, tidak bisa dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM trans_master WHERE trans_unit_tujuan = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'PBF ini masih dipakai oleh dokumen retur, tidak bisa dihapus!';
  END IF;
  DELETE FROM pbf WHERE pbf_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'pbf', 'HAPUS', v_uuid);
  COMMIT;
END$$

-- Manufacturers (principal): list by keyword (part of the name, any case), add, change, delete.
CREATE DEFINER=__OWNER__ PROCEDURE principal_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT prcp_uuid,
         prcp_nama,
         prcp_alamat,
         prcp_telephone,
         prcp_email
    FROM principal
   WHERE LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, prcp_nama) > 0
   ORDER BY prcp_nama, prcp_uuid;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_Principal_tambah(var_nama TEXT, var_alamat TEXT, var_telefon TEXT, var_email TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama principal sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama principal');
  CALL cek_teks(var_alamat, 500, 'Alamat');
  CALL cek_teks(var_telefon, 100, 'Telefon');
  CALL cek_teks(var_email, 200, 'Email');
  START TRANSACTION;
  IF EXISTS (SELECT 1 FROM principal WHERE prcp_nama = var_nama COLLATE utf8mb4_unicode_520_ci) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama principal sudah ada!';
  END IF;
  INSERT INTO principal (prcp_uuid, prcp_nama, prcp_alamat, prcp_telephone, prcp_email) VALUES (v_uuid, var_nama, IFNULL(var_alamat, ''), IFNULL(var_telefon, ''), IFNULL(var_email, ''));
  CALL audit_tulis(var_admin, 'principal', 'TAMBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_Principal_ubah(var_uuid TEXT, var_nama TEXT, var_alamat TEXT, var_telefon TEXT, var_email TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama principal sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama principal');
  CALL cek_teks(var_alamat, 500, 'Alamat');
  CALL cek_teks(var_telefon, 100, 'Telefon');
  CALL cek_teks(var_email, 200, 'Email');
  START TRANSACTION;
  SELECT prcp_uuid INTO v_uuid FROM principal WHERE prcp_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data principal tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM principal WHERE prcp_nama = var_nama COLLATE utf8mb4_unicode_520_ci AND prcp_uuid <> v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama principal sudah ada!';
  END IF;
  UPDATE principal
     SET prcp_nama = var_nama,
         prcp_alamat = IFNULL(var_alamat, ''),
         prcp_telephone = IFNULL(var_telefon, ''),
         prcp_email = IFNULL(var_email, '')
   WHERE prcp_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'principal', 'UBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_principal_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_pakai(var_admin);
  START TRANSACTION;
  SELECT prcp_uuid INTO v_uuid FROM principal WHERE prcp_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data principal tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM trans_detail WHERE transd_principal = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Principal ini masih dipakai oleh rincian dokumen, tidak bisa dihapus!';
  END IF;
  DELETE FROM principal WHERE prcp_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'principal', 'HAPUS', v_uuid);
  COMMIT;
END$$


-- The catalogue list: raw keys and codes first, then the display texts.
-- One ordered walk of ix_sediaan_nama (name, then key: the list's order; the condition on the name only
-- names the index's range, every name is >= ''), the keyword tested on the index entry before the row is
-- read, and the small reference tables looked up by key: no sort, no temporary table.
CREATE DEFINER=__OWNER__ PROCEDURE sediaan_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT s.sediaan_uuid          AS sed_uuid,
         s.sediaan_jenis_uuid    AS jenis_uuid,
         s.sediaan_satuan_uuid   AS satuan_uuid,
         s.sediaan_generik       AS sed_generik,
         s.sediaan_program       AS sed_program,
         IFNULL(s.sediaan_program_uuid, '') AS sed_program_uuid,
         s.sediaan_ketersediaan  AS sed_ketersediaan,
         s.sediaan_narkotika     AS sed_narkotika,
         s.sediaan_psikotropika  AS sed_psikotropika,
         s.sediaan_prioritas     AS sed_prioritas,
         s.sediaan_klasifikasi   AS sed_klasifikasi,
         s.sediaan_nama          AS sed_nama,
         j.jenis_nama            AS sed_jenis,
         t.satuan_nama           AS sed_satuan,
         s.sediaan_dosis         AS sed_dosis,
         IF(s.sediaan_generik = '1', 'Ya', 'Tidak')      AS generik_formatted,
         IF(s.sediaan_program = '1', 'Ya', 'Tidak')      AS program_formatted,
         IFNULL(p.program_nama, '')                      AS program_nama,
         IF(s.sediaan_ketersediaan = '1', 'Ya', 'Tidak') AS ketersediaan_formatted,
         IF(s.sediaan_narkotika = '1', 'Ya', 'Tidak')    AS narkotika_formatted,
         IF(s.sediaan_psikotropika = '1', 'Ya', 'Tidak') AS psikotropika_formatted,
         ELT(s.sediaan_prioritas + 1, 'Kategori A', 'Kategori B', 'Kategori C')       AS prioritas_formatted,
         ELT(s.sediaan_klasifikasi + 1, 'Vital', 'Essensial', 'Non-Essensial')       AS klasifikasi_formatted,
         IF(s.sediaan_nusp = '', '-', s.sediaan_nusp)   AS sed_nusp_formatted,
         s.sediaan_komposisi     AS sed_komposisi
    FROM sediaan s FORCE INDEX (ix_sediaan_nama)
    STRAIGHT_JOIN jenis j ON j.jenis_uuid = s.sediaan_jenis_uuid
    STRAIGHT_JOIN satuan t ON t.satuan_uuid = s.sediaan_satuan_uuid
    LEFT JOIN program p ON p.program_uuid = s.sediaan_program_uuid
   WHERE s.sediaan_nama >= ''
     AND LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, s.sediaan_nama) > 0
   ORDER BY s.sediaan_nama, s.sediaan_uuid;
END$$

-- A new catalogue item. Flags are "0"/"1"; priority and VEN class are the indexes 0..2 of their lists.
CREATE DEFINER=__OWNER__ PROCEDURE sediaan_tambah(var_nama TEXT, var_jenis_uuid TEXT, var_satuan_uuid TEXT,
    var_dosis TEXT, var_generik TEXT, var_program TEXT, var_program_uuid TEXT, var_ketersediaan TEXT,
    var_narkotika TEXT, var_psikotropika TEXT, var_prioritas TEXT, var_klasifikasi TEXT, var_nusp TEXT,
    var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE v_jenis, v_satuan, v_program CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- the name's unique key: a name added at the same time by another session (on any server)
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama sediaan sudah ada!';
  END;
  CALL sesi_pakai(var_admin);
  CALL cek_nama(var_nama, 'Nama sediaan');
  CALL cek_teks(var_nusp, 100, 'NUSP');
  IF NOT IFNULL(var_dosis REGEXP '^[0-9]{1,9}\\z', FALSE) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Dosis per kemasan harus bilangan bulat lebih dari 0!';
  END IF;
  IF CAST(var_dosis AS UNSIGNED) = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Dosis per kemasan harus bilangan bulat lebih dari 0!';
  END IF;
  IF BINARY IFNULL(var_generik, '') NOT IN ('0', '1') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Isian Obat Generik harus 0 atau 1!';
  END IF;
  IF BINARY IFNULL(var_program, '') NOT IN ('0', '1') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Isian Obat Program harus 0 atau 1!';
  END IF;
  IF BINARY IFNULL(var_ketersediaan, '') NOT IN ('0', '1') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Isian Ketersediaan Obat Pokok harus 0 atau 1!';
  END IF;
  IF BINARY IFNULL(var_narkotika, '') NOT IN ('0', '1') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Isian Narkotika harus 0 atau 1!';
  END IF;
  IF BINARY IFNULL(var_psikotropika, '') NOT IN ('0', '1') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Isian Psikotropika harus 0 atau 1!';
  END IF;
  IF BINARY IFNULL(var_prioritas, '') NOT IN ('0', '1', '2') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pilih prioritas: Kategori A, Kategori B atau Kategori C!';
  END IF;
  IF BINARY IFNULL(var_klasifikasi, '') NOT IN ('0', '1', '2') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pilih klasifikasi VEN: Vital, Essensial atau Non-Essensial!';
  END IF;
  START TRANSACTION;
  -- the referenced records are locked against a concurrent delete until this item is stored
  SELECT jenis_uuid INTO v_jenis FROM jenis WHERE jenis_uuid = var_jenis_uuid LOCK IN SHARE MODE;
  IF v_jenis IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Jenis sediaan tidak ditemukan, pilih ulang jenisnya!';
  END IF;
  SELECT satuan_uuid INTO v_satuan FROM satuan WHERE satuan_uuid = var_satuan_uuid LOCK IN SHARE MODE;
  IF v_satuan IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Satuan sediaan tidak ditemukan, pilih ulang satuannya!';
  END IF;
  IF var_program = '1' THEN
    IF CHAR_LENGTH(IFNULL(var_program_uuid, '')) = 0 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Obat program harus memilih programnya!';
    END IF;
    SELECT program_uuid INTO v_program FROM program WHERE program_uuid = var_program_uuid LOCK IN SHARE MODE;
    IF v_program IS NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Program tidak ditemukan, pilih ulang programnya!';
    END IF;
  END IF;
  IF EXISTS (SELECT 1 FROM sediaan WHERE sediaan_nama = var_nama COLLATE utf8mb4_unicode_520_ci) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama sediaan sudah ada!';
  END IF;
  INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, sediaan_satuan_uuid, sediaan_dosis,
                       sediaan_nusp, sediaan_generik, sediaan_program, sediaan_program_uuid, sediaan_ketersediaan,
                       sediaan_narkotika, sediaan_psikotropika, sediaan_prioritas, sediaan_klasifikasi,
                       sediaan_komposisi)
  VALUES (v_uuid, var_nama, v_jenis, v_satuan, CAST(var_dosis AS UNSIGNED), IFNULL(var_nusp, ''), var_generik,
          var_program, v_program, var_ketersediaan, var_narkotika, var_psikotropika, CAST(var_prioritas AS UNSIGNED),
          CAST(var_klasifikasi AS UNSIGNED), '');
  CALL audit_tulis(var_admin, 'sediaan', 'TAMBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_sediaan_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_pakai(var_admin);
  START TRANSACTION;
  SELECT sediaan_uuid INTO v_uuid FROM sediaan WHERE sediaan_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data sediaan tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM trans_detail WHERE transd_sediaan = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sediaan ini masih dipakai oleh rincian dokumen, tidak bisa dihapus!';
  END IF;
  IF EXISTS (SELECT 1 FROM stok WHERE stok_sediaan = v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sediaan ini masih dipakai oleh data stok, tidak bisa dihapus!';
  END IF;
  DELETE FROM sediaan WHERE sediaan_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'sediaan', 'HAPUS', v_uuid);
  COMMIT;
END$$

DELIMITER ;
