-- Login, the version recommendation, the audit trail and the small checks that the other procedures share.

DROP PROCEDURE IF EXISTS audit_tulis;
DROP PROCEDURE IF EXISTS cek_admin;
DROP PROCEDURE IF EXISTS cek_nama;
DROP PROCEDURE IF EXISTS cek_teks;
DROP PROCEDURE IF EXISTS login_cek;
DROP PROCEDURE IF EXISTS app_version_cek_rolling_v2;

DELIMITER $$

-- One line of the audit trail: who (the var_admin of the call), which table, what, which record.
CREATE DEFINER=__OWNER__ PROCEDURE audit_tulis(p_admin TEXT, p_tabel TEXT, p_aksi TEXT, p_kunci TEXT)
SQL SECURITY DEFINER
BEGIN
  INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  VALUES (NOW(3), LEFT(IFNULL(p_admin, ''), 64), LEFT(IFNULL(p_tabel, ''), 64), LEFT(IFNULL(p_aksi, ''), 32),
          LEFT(IFNULL(p_kunci, ''), 255));
END$$

-- A change is made in the name of an existing, active user; anything else is refused before it starts.
CREATE DEFINER=__OWNER__ PROCEDURE cek_admin(p_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  IF NOT EXISTS (SELECT 1 FROM `user` WHERE user_uuid = p_admin AND user_aktif = '1') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pengguna yang menyimpan tidak dikenal atau tidak aktif, silakan login ulang!';
  END IF;
END$$

-- Optional text: refused only when longer than the column holds.
CREATE DEFINER=__OWNER__ PROCEDURE cek_teks(p_teks TEXT, p_maks INT, p_label TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_pesan VARCHAR(255);
  IF CHAR_LENGTH(IFNULL(p_teks, '')) > p_maks THEN
    SET v_pesan = CONCAT(p_label, ' terlalu panjang (maksimal ', p_maks, ' karakter)!');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
END$$

-- A name: required, at most 300 characters. Blanks count as characters and are kept as typed.
CREATE DEFINER=__OWNER__ PROCEDURE cek_nama(p_nama TEXT, p_label TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_pesan VARCHAR(255);
  IF CHAR_LENGTH(IFNULL(p_nama, '')) = 0 THEN
    SET v_pesan = CONCAT(p_label, ' tidak boleh kosong!');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  CALL cek_teks(p_nama, 300, p_label);
END$$

-- Login: one row for an active user whose NIP and password match exactly, no row otherwise.
CREATE DEFINER=__OWNER__ PROCEDURE login_cek(var_user TEXT, var_pass TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT u.user_uuid,
         u.user_unit_uuid AS user_unit,
         u.user_nip,
         u.user_nama,
         u.user_role_uuid,
         n.unit_nama,
         n.unit_jenis,
         r.role_nama
    FROM `user` u
    JOIN unit n ON n.unit_uuid = u.user_unit_uuid
    JOIN role r ON r.role_uuid = u.user_role_uuid
   WHERE u.user_nip = var_user
     AND BINARY u.user_nip = BINARY var_user
     AND u.user_aktif = '1'
     AND u.user_hash = SHA2(CONCAT(u.user_salt, var_pass), 256);
END$$

-- The client version that the server recommends.
CREATE DEFINER=__OWNER__ PROCEDURE app_version_cek_rolling_v2()
SQL SECURITY DEFINER
BEGIN
  SELECT major      AS app_version_major_recommended,
         minor      AS app_version_minor_recommended,
         keterangan AS keterangan_recommended,
         update_link
    FROM app_version
   WHERE id = 1;
END$$

DELIMITER ;
