-- Users, the own-password change and the signing officials (specimen).
-- Passwords are never stored as typed: user_hash = sandi_hash(user_salt, password, user_putaran) with a
-- random salt per user, renewed with every new password. Users and officials are changed only from an
-- administrator's session (sesi_admin); the own password from the user's own session.

DROP PROCEDURE IF EXISTS cek_password;
DROP PROCEDURE IF EXISTS user_tampildata;
DROP PROCEDURE IF EXISTS master_user_tambah;
DROP PROCEDURE IF EXISTS master_user_ubah;
DROP PROCEDURE IF EXISTS master_user_hapus;
DROP PROCEDURE IF EXISTS master_user_cek_passlama;
DROP PROCEDURE IF EXISTS master_user_update_pass;
DROP PROCEDURE IF EXISTS specimen_tampildata;
DROP PROCEDURE IF EXISTS master_Specimen_tambah;
DROP PROCEDURE IF EXISTS master_Specimen_ubah;
DROP PROCEDURE IF EXISTS master_specimen_hapus;

DELIMITER $$

CREATE DEFINER=__OWNER__ PROCEDURE cek_password(p_pass TEXT)
SQL SECURITY DEFINER
BEGIN
  IF CHAR_LENGTH(IFNULL(p_pass, '')) < 8 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Password minimal 8 karakter!';
  END IF;
  CALL cek_teks(p_pass, 200, 'Password');
END$$

-- Users by part of the name or NIP. user_status is the active flag, "1" for an active user.
CREATE DEFINER=__OWNER__ PROCEDURE user_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT u.user_uuid,
         u.user_unit_uuid AS user_unit,
         u.user_nip,
         u.user_nama,
         u.user_aktif     AS user_status,
         u.user_role_uuid,
         n.unit_nama,
         r.role_nama
    FROM `user` u
    JOIN unit n ON n.unit_uuid = u.user_unit_uuid
    JOIN role r ON r.role_uuid = u.user_role_uuid
   WHERE LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, u.user_nama) > 0
      OR LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, u.user_nip) > 0
   ORDER BY u.user_nama, u.user_nip;
END$$

-- A new user gets the unit of the user who adds it and the role marked as the default for new users.
CREATE DEFINER=__OWNER__ PROCEDURE master_user_tambah(var_nama TEXT, var_nip TEXT, var_pass TEXT, var_aktif TEXT,
    var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE v_salt CHAR(32) DEFAULT LOWER(HEX(RANDOM_BYTES(16)));
  DECLARE v_unit, v_role CHAR(36) DEFAULT NULL;
  DECLARE v_hash CHAR(64);
  DECLARE v_ada INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'NIP sudah terdaftar untuk user lain!';
  END;
  CALL sesi_admin(var_admin);
  CALL cek_nama(var_nama, 'Nama user');
  IF NOT IFNULL(var_nip REGEXP '^[0-9]{18}\\z', FALSE) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'NIP harus 18 digit angka!';
  END IF;
  CALL cek_password(var_pass);
  IF BINARY IFNULL(var_aktif, '') NOT IN ('0', '1') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Isian Aktif harus 0 atau 1!';
  END IF;
  -- The slow hash first, outside the transaction; the reads below take no locks (a shared gap lock on the
  -- NIP would deadlock two adds), and the unique NIP key refuses a NIP taken meanwhile (1062).
  SET v_hash = sandi_hash(v_salt, var_pass, sandi_putaran());
  START TRANSACTION;
  SELECT MAX(user_unit_uuid) INTO v_unit FROM `user` WHERE user_uuid = var_admin;
  SELECT role_uuid INTO v_role FROM role WHERE role_bawaan = '1' ORDER BY role_nama LIMIT 1;
  IF v_role IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Role bawaan untuk user baru belum diatur!';
  END IF;
  SELECT COUNT(*) INTO v_ada FROM `user` WHERE user_nip = var_nip;
  IF v_ada > 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'NIP sudah terdaftar untuk user lain!';
  END IF;
  INSERT INTO `user` (user_uuid, user_nip, user_nama, user_salt, user_hash, user_putaran, user_role_uuid,
                      user_unit_uuid, user_aktif)
  VALUES (v_uuid, var_nip, var_nama, v_salt, v_hash, sandi_putaran(), v_role, v_unit, var_aktif);
  CALL audit_tulis(var_admin, 'user', 'TAMBAH', v_uuid);
  COMMIT;
END$$

-- Name, NIP, password and active flag; unit and role stay as they are.
CREATE DEFINER=__OWNER__ PROCEDURE master_user_ubah(var_uuid TEXT, var_nama TEXT, var_nip TEXT, var_pass TEXT,
    var_aktif TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE v_aktif CHAR(1) DEFAULT NULL;
  DECLARE v_salt CHAR(32) DEFAULT LOWER(HEX(RANDOM_BYTES(16)));
  DECLARE v_hash CHAR(64);
  DECLARE v_ada INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1062 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'NIP sudah terdaftar untuk user lain!';
  END;
  CALL sesi_admin(var_admin);
  CALL cek_nama(var_nama, 'Nama user');
  IF NOT IFNULL(var_nip REGEXP '^[0-9]{18}\\z', FALSE) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'NIP harus 18 digit angka!';
  END IF;
  CALL cek_password(var_pass);
  IF BINARY IFNULL(var_aktif, '') NOT IN ('0', '1') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Isian Aktif harus 0 atau 1!';
  END IF;
  SET v_hash = sandi_hash(v_salt, var_pass, sandi_putaran());  -- the slow part, before any lock (as on add)
  START TRANSACTION;
  IF var_aktif = '0' THEN
    -- the last-active-user rule writes one shared row first: two such changes take turns on one server and
    -- conflict on a cluster, where the FOR UPDATE of the check below reaches no other server
    INSERT INTO penjaga (penjaga_nama, penjaga_kali) VALUES ('user_aktif', 1)
      ON DUPLICATE KEY UPDATE penjaga_kali = penjaga_kali + 1;
  END IF;
  SELECT user_uuid, user_aktif INTO v_uuid, v_aktif FROM `user` WHERE user_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data user tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  SELECT COUNT(*) INTO v_ada FROM `user` WHERE user_nip = var_nip AND user_uuid <> v_uuid;
  IF v_ada > 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'NIP sudah terdaftar untuk user lain!';
  END IF;
  IF v_aktif = '1' AND var_aktif = '0'
     AND NOT EXISTS (SELECT 1 FROM `user` WHERE user_aktif = '1' AND user_uuid <> v_uuid FOR UPDATE) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'User aktif terakhir tidak boleh dinonaktifkan!';
  END IF;
  UPDATE `user`
     SET user_nama = var_nama,
         user_nip = var_nip,
         user_salt = v_salt,
         user_hash = v_hash,
         user_putaran = sandi_putaran(),
         user_aktif = var_aktif
   WHERE user_uuid = v_uuid;
  DELETE FROM user_cek_pass WHERE cek_user_uuid = v_uuid;
  IF var_aktif = '0' THEN
    DELETE FROM user_sesi WHERE sesi_user = v_uuid;  -- a deactivated user's sessions end at once
  END IF;
  CALL audit_tulis(var_admin, 'user', 'UBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_user_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE v_aktif CHAR(1) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_admin(var_admin);
  IF var_uuid = var_admin THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'User yang sedang dipakai login tidak bisa dihapus!';
  END IF;
  START TRANSACTION;
  -- the last-active-user rule writes one shared row first: two such changes take turns on one server and
  -- conflict on a cluster, where the FOR UPDATE of the check below reaches no other server
  INSERT INTO penjaga (penjaga_nama, penjaga_kali) VALUES ('user_aktif', 1)
    ON DUPLICATE KEY UPDATE penjaga_kali = penjaga_kali + 1;
  SELECT user_uuid, user_aktif INTO v_uuid, v_aktif FROM `user` WHERE user_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data user tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  IF v_aktif = '1' AND NOT EXISTS (SELECT 1 FROM `user` WHERE user_aktif = '1' AND user_uuid <> v_uuid FOR UPDATE) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'User aktif terakhir tidak boleh dihapus!';
  END IF;
  DELETE FROM user_cek_pass WHERE cek_user_uuid = v_uuid;
  DELETE FROM user_sesi WHERE sesi_user = v_uuid;
  DELETE FROM login_gagal WHERE gagal_user = v_uuid;
  DELETE FROM `user` WHERE user_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'user', 'HAPUS', v_uuid);
  COMMIT;
END$$

-- Confirms the old password of the session's user: one row when it matches, none otherwise. A
-- confirmation allows one password change through master_user_update_pass within the next 15 minutes.
-- A wrong password counts as a failed login, and a locked NIP is refused, so the check guesses no
-- faster than the login does.
CREATE DEFINER=__OWNER__ PROCEDURE master_user_cek_passlama(var_uuid TEXT, var_pass TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_salt CHAR(32);
  DECLARE v_hash CHAR(64);
  DECLARE v_putaran INT;
  DECLARE v_cocok CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL sesi_cari(var_uuid);
  IF @@in_transaction = 0 THEN
    SET TRANSACTION ISOLATION LEVEL READ COMMITTED;  -- as login_cek: no gap locks
  END IF;
  START TRANSACTION;
  SELECT user_salt, user_hash, user_putaran INTO v_salt, v_hash, v_putaran
    FROM `user` WHERE user_uuid = var_uuid FOR UPDATE;
  CALL sandi_cek_kunci(var_uuid);
  IF sandi_hash(v_salt, var_pass, v_putaran) = v_hash THEN
    SET v_cocok = var_uuid;
    DELETE FROM login_gagal WHERE gagal_user = var_uuid;
    REPLACE INTO user_cek_pass (cek_user_uuid, cek_waktu) VALUES (var_uuid, NOW());
  ELSE
    INSERT INTO login_gagal (gagal_user, gagal_waktu) VALUES (var_uuid, NOW());
  END IF;
  COMMIT;
  SELECT user_uuid FROM `user` WHERE user_uuid = v_cocok;
END$$

-- The new password of the session's user, after master_user_cek_passlama has confirmed the old one.
CREATE DEFINER=__OWNER__ PROCEDURE master_user_update_pass(var_user TEXT, var_pass TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE v_salt_lama CHAR(32) DEFAULT NULL;
  DECLARE v_hash_lama CHAR(64) DEFAULT NULL;
  DECLARE v_putaran_lama INT DEFAULT 0;
  DECLARE v_salt CHAR(32) DEFAULT LOWER(HEX(RANDOM_BYTES(16)));
  DECLARE v_hash CHAR(64);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL sesi_cari(var_user);
  CALL cek_password(var_pass);
  SET v_hash = sandi_hash(v_salt, var_pass, sandi_putaran());
  START TRANSACTION;
  SELECT user_uuid, user_salt, user_hash, user_putaran INTO v_uuid, v_salt_lama, v_hash_lama, v_putaran_lama
    FROM `user` WHERE user_uuid = var_user AND user_aktif = '1' FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'User tidak ditemukan atau tidak aktif!';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM user_cek_pass
                  WHERE cek_user_uuid = v_uuid AND cek_waktu >= NOW() - INTERVAL 15 MINUTE) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Periksa password lama dulu sebelum mengganti password!';
  END IF;
  IF sandi_hash(v_salt_lama, var_pass, v_putaran_lama) = v_hash_lama THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Password lama dan baru tidak boleh sama!';
  END IF;
  UPDATE `user` SET user_salt = v_salt, user_hash = v_hash, user_putaran = sandi_putaran(), user_ganti_sandi = '0'
   WHERE user_uuid = v_uuid;
  DELETE FROM user_cek_pass WHERE cek_user_uuid = v_uuid;
  CALL audit_tulis(v_uuid, 'user', 'UBAH_PASSWORD', v_uuid);
  COMMIT;
END$$

-- Signing officials by part of their name, their NIP or their unit's name.
CREATE DEFINER=__OWNER__ PROCEDURE specimen_tampildata(var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT s.specimen_uuid      AS spc_uuid,
         s.specimen_unit_uuid AS spc_unit,
         n.unit_nama,
         s.specimen_nip       AS spc_nip,
         s.specimen_nama      AS spc_nama,
         s.specimen_jabatan   AS spc_jabatan
    FROM specimen s
    JOIN unit n ON n.unit_uuid = s.specimen_unit_uuid
   WHERE LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, s.specimen_nama) > 0
      OR LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, n.unit_nama) > 0
      OR LOCATE(IFNULL(var_keyword, '') COLLATE utf8mb4_unicode_520_ci, s.specimen_nip) > 0
   ORDER BY n.unit_jenis = 'e', n.unit_nama, s.specimen_nama, s.specimen_uuid;
END$$

-- NIP and position title may be empty; a NIP holds digits only, at most 18.
CREATE DEFINER=__OWNER__ PROCEDURE master_Specimen_tambah(var_nama TEXT, var_nip TEXT, var_jabatan TEXT, var_unit TEXT,
    var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT UUID();
  DECLARE v_unit CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL sesi_admin(var_admin);
  CALL cek_nama(var_nama, 'Nama pejabat');
  IF NOT IFNULL(IFNULL(var_nip, '') REGEXP '^[0-9]{0,18}\\z', FALSE) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'NIP pejabat hanya boleh berisi angka, paling banyak 18 digit!';
  END IF;
  CALL cek_teks(var_jabatan, 300, 'Jabatan');
  START TRANSACTION;
  SELECT unit_uuid INTO v_unit FROM unit WHERE unit_uuid = var_unit LOCK IN SHARE MODE;
  IF v_unit IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Unit tidak ditemukan, pilih ulang unitnya!';
  END IF;
  IF EXISTS (SELECT 1 FROM specimen
              WHERE specimen_unit_uuid = v_unit AND specimen_nama = var_nama COLLATE utf8mb4_unicode_520_ci) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pejabat dengan nama ini sudah terdaftar di unit tersebut!';
  END IF;
  INSERT INTO specimen (specimen_uuid, specimen_unit_uuid, specimen_nip, specimen_nama, specimen_jabatan)
  VALUES (v_uuid, v_unit, IFNULL(var_nip, ''), var_nama, IFNULL(var_jabatan, ''));
  CALL audit_tulis(var_admin, 'specimen', 'TAMBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_Specimen_ubah(var_uuid TEXT, var_nama TEXT, var_nip TEXT, var_jabatan TEXT,
    var_unit TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE v_unit CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL sesi_admin(var_admin);
  CALL cek_nama(var_nama, 'Nama pejabat');
  IF NOT IFNULL(IFNULL(var_nip, '') REGEXP '^[0-9]{0,18}\\z', FALSE) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'NIP pejabat hanya boleh berisi angka, paling banyak 18 digit!';
  END IF;
  CALL cek_teks(var_jabatan, 300, 'Jabatan');
  START TRANSACTION;
  SELECT specimen_uuid INTO v_uuid FROM specimen WHERE specimen_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data pejabat tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  SELECT unit_uuid INTO v_unit FROM unit WHERE unit_uuid = var_unit LOCK IN SHARE MODE;
  IF v_unit IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Unit tidak ditemukan, pilih ulang unitnya!';
  END IF;
  IF EXISTS (SELECT 1 FROM specimen
              WHERE specimen_unit_uuid = v_unit AND specimen_nama = var_nama COLLATE utf8mb4_unicode_520_ci
                AND specimen_uuid <> v_uuid) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pejabat dengan nama ini sudah terdaftar di unit tersebut!';
  END IF;
  UPDATE specimen
     SET specimen_unit_uuid = v_unit,
         specimen_nip = IFNULL(var_nip, ''),
         specimen_nama = var_nama,
         specimen_jabatan = IFNULL(var_jabatan, '')
   WHERE specimen_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'specimen', 'UBAH', v_uuid);
  COMMIT;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE master_specimen_hapus(var_uuid TEXT, var_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_uuid CHAR(36) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR 1451 BEGIN
    ROLLBACK;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data masih dipakai oleh data lain, tidak bisa dihapus!';
  END;
  CALL sesi_admin(var_admin);
  START TRANSACTION;
  SELECT specimen_uuid INTO v_uuid FROM specimen WHERE specimen_uuid = var_uuid FOR UPDATE;
  IF v_uuid IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data pejabat tidak ditemukan, mungkin sudah dihapus!';
  END IF;
  DELETE FROM specimen WHERE specimen_uuid = v_uuid;
  CALL audit_tulis(var_admin, 'specimen', 'HAPUS', v_uuid);
  COMMIT;
END$$

DELIMITER ;
