-- Login, sessions, the version recommendation, the audit trail and the small checks that the other
-- procedures share.

DROP PROCEDURE IF EXISTS audit_tulis;
DROP PROCEDURE IF EXISTS cek_admin;
DROP PROCEDURE IF EXISTS cek_nama;
DROP PROCEDURE IF EXISTS cek_teks;
DROP FUNCTION IF EXISTS sandi_putaran;
DROP FUNCTION IF EXISTS sandi_hash;
DROP PROCEDURE IF EXISTS sandi_cek_kunci;
DROP FUNCTION IF EXISTS sesi_batas;
DROP PROCEDURE IF EXISTS sesi_buat;
DROP PROCEDURE IF EXISTS sesi_cari;
DROP PROCEDURE IF EXISTS sesi_pakai;
DROP PROCEDURE IF EXISTS sesi_admin;
DROP PROCEDURE IF EXISTS login_cek;
DROP PROCEDURE IF EXISTS app_version_cek_rolling_v2;

DELIMITER $$

-- One line of the audit trail: who (the user behind the call's session), which table, what, which record.
CREATE DEFINER=__OWNER__ PROCEDURE audit_tulis(p_admin TEXT, p_tabel TEXT, p_aksi TEXT, p_kunci TEXT)
SQL SECURITY DEFINER
BEGIN
  INSERT INTO audit_log (audit_waktu, audit_admin, audit_tabel, audit_aksi, audit_kunci)
  VALUES (NOW(3), LEFT(IFNULL(p_admin, ''), 64), LEFT(IFNULL(p_tabel, ''), 64), LEFT(IFNULL(p_aksi, ''), 32),
          LEFT(IFNULL(p_kunci, ''), 255));
END$$

-- ---------------------------------------------------------------------------------------------------
-- Passwords
-- ---------------------------------------------------------------------------------------------------

-- Rounds of every new password hash: about half a second of one server core per login, so a stolen
-- user table costs an attacker that much per guessed password and user.
CREATE DEFINER=__OWNER__ FUNCTION sandi_putaran() RETURNS INT
DETERMINISTIC SQL SECURITY DEFINER
RETURN 100000$$

-- The stored hash of a password: SHA-256 of salt and password, then p_putaran more rounds of SHA-256
-- over the previous digest and the password. With 0 rounds it is the single SHA-256 of older rows.
CREATE DEFINER=__OWNER__ FUNCTION sandi_hash(p_salt TEXT, p_pass TEXT, p_putaran INT) RETURNS CHAR(64)
DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  DECLARE h BINARY(32) DEFAULT UNHEX(SHA2(CONCAT(p_salt, p_pass), 256));
  DECLARE i INT DEFAULT 0;
  WHILE i < p_putaran DO
    SET h = UNHEX(SHA2(CONCAT(h, p_pass), 256));
    SET i = i + 1;
  END WHILE;
  RETURN LOWER(HEX(h));
END$$

-- Refuses while the user's NIP is locked: five failed logins within 15 minutes lock it until the
-- fifth most recent of them is 15 minutes old. Attempts while locked are not counted.
CREATE DEFINER=__OWNER__ PROCEDURE sandi_cek_kunci(p_user TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_sampai DATETIME DEFAULT NULL;
  DECLARE v_pesan VARCHAR(255);
  SET v_sampai = (SELECT gagal_waktu + INTERVAL 15 MINUTE FROM login_gagal
                   WHERE gagal_user = p_user AND gagal_waktu > NOW() - INTERVAL 15 MINUTE
                   ORDER BY gagal_waktu DESC LIMIT 1 OFFSET 4);
  IF v_sampai IS NOT NULL THEN
    SET v_pesan = CONCAT('NIP ini dikunci sementara karena 5 kali salah password dalam 15 menit; coba lagi dalam ',
                         GREATEST(1, CEIL(TIMESTAMPDIFF(SECOND, NOW(), v_sampai) / 60)), ' menit.');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
END$$

-- ---------------------------------------------------------------------------------------------------
-- Sessions
-- ---------------------------------------------------------------------------------------------------

-- Sessions last used before this moment have ended (8 hours idle).
CREATE DEFINER=__OWNER__ FUNCTION sesi_batas() RETURNS DATETIME
NOT DETERMINISTIC SQL SECURITY DEFINER
RETURN NOW() - INTERVAL 8 HOUR$$

-- A new session of the user; p_kunci is the key the client keeps. The user's ended sessions are cleared
-- away (only the user's: a range over every session would lock against every other user's calls).
CREATE DEFINER=__OWNER__ PROCEDURE sesi_buat(p_user TEXT, OUT p_kunci TEXT)
SQL SECURITY DEFINER
BEGIN
  SET p_kunci = LOWER(HEX(RANDOM_BYTES(32)));
  DELETE FROM user_sesi WHERE sesi_user = p_user AND sesi_dipakai < sesi_batas();
  INSERT INTO user_sesi (sesi_hash, sesi_user, sesi_dibuat, sesi_dipakai) VALUES (SHA2(p_kunci, 256), p_user, NOW(), NOW());
END$$

-- Every changing call starts here (sesi_pakai, below): the var_admin it was given must be the key of a live session of an
-- active user, and from then on the variable holds that user's key, so that rights, the audit trail
-- and the "made by" columns speak of the real user. Anything else is refused before the change starts.
-- The checks here and in sesi_admin and dok_cek_unit read with SELECT ... INTO, a read without locks:
-- a subquery in SET or IF would hold shared locks on the session and user rows to the end of the
-- caller's transaction, and two calls (or a call and a login) would deadlock on them.
CREATE DEFINER=__OWNER__ PROCEDURE sesi_cari(INOUT p_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_hash CHAR(64) DEFAULT SHA2(IFNULL(p_admin, ''), 256);
  DECLARE v_user CHAR(36) DEFAULT NULL;
  SELECT MAX(s.sesi_user) INTO v_user
    FROM user_sesi s JOIN `user` u ON u.user_uuid = s.sesi_user
   WHERE s.sesi_hash = v_hash AND s.sesi_dipakai >= sesi_batas() AND u.user_aktif = '1';
  IF v_user IS NULL THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Sesi login tidak dikenal atau tidak aktif lagi, silakan logout lalu login ulang!';
  END IF;
  UPDATE user_sesi SET sesi_dipakai = NOW() WHERE sesi_hash = v_hash AND sesi_dipakai < NOW() - INTERVAL 1 MINUTE;
  SET p_admin = v_user;
END$$

-- sesi_cari, and refused while the user still has a password someone else chose (the first administrator
-- of a new installation): only the own-password check and change (which call sesi_cari) are open then.
CREATE DEFINER=__OWNER__ PROCEDURE sesi_pakai(INOUT p_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_ganti CHAR(1) DEFAULT '0';
  CALL sesi_cari(p_admin);
  SELECT user_ganti_sandi INTO v_ganti FROM `user` WHERE user_uuid = p_admin;
  IF v_ganti = '1' THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Password ini dibuat saat pemasangan dan harus diganti dulu lewat "Ubah Password"!';
  END IF;
END$$

-- sesi_pakai for the changes that only an administrator makes (users, signing officials).
CREATE DEFINER=__OWNER__ PROCEDURE sesi_admin(INOUT p_admin TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_admin INT DEFAULT 0;
  CALL sesi_pakai(p_admin);
  SELECT COUNT(*) INTO v_admin FROM `user` u JOIN role r ON r.role_uuid = u.user_role_uuid
   WHERE u.user_uuid = p_admin AND r.role_admin = '1';
  IF v_admin = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Hanya administrator yang boleh mengubah data user dan pejabat!';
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

-- Login: one row for an active user whose NIP and password match exactly, no row otherwise. The row's
-- user_uuid is the key of a new session (not the user's own key); the client sends it back as
-- var_admin. A wrong password is recorded; a locked NIP is refused with the reason (sandi_cek_kunci),
-- whatever the password. The user's row stays locked to the end, so the attempts for one NIP take
-- turns. A hash of fewer rounds than sandi_putaran() is replaced, with a new salt, once it matched.
-- user_ganti_sandi '1' tells the client that the user must change the password before working.
CREATE DEFINER=__OWNER__ PROCEDURE login_cek(var_user TEXT, var_pass TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_user CHAR(36) DEFAULT NULL;
  DECLARE v_salt CHAR(32);
  DECLARE v_hash CHAR(64);
  DECLARE v_putaran INT;
  DECLARE v_kunci TEXT DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  IF @@in_transaction = 0 THEN
    -- no gap locks: a login waits only for the rows of its own user, never for other users' calls
    SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  END IF;
  START TRANSACTION;
  SELECT user_uuid, user_salt, user_hash, user_putaran INTO v_user, v_salt, v_hash, v_putaran
    FROM `user`
   WHERE user_nip = var_user AND BINARY user_nip = BINARY var_user AND user_aktif = '1'
     FOR UPDATE;
  IF v_user IS NOT NULL THEN
    CALL sandi_cek_kunci(v_user);
    IF sandi_hash(v_salt, var_pass, v_putaran) = v_hash THEN
      DELETE FROM login_gagal WHERE gagal_user = v_user;
      IF v_putaran < sandi_putaran() THEN
        SET v_salt = LOWER(HEX(RANDOM_BYTES(16)));
        UPDATE `user` SET user_salt = v_salt, user_hash = sandi_hash(v_salt, var_pass, sandi_putaran()),
                          user_putaran = sandi_putaran()
         WHERE user_uuid = v_user;
      END IF;
      CALL sesi_buat(v_user, v_kunci);
    ELSE
      INSERT INTO login_gagal (gagal_user, gagal_waktu) VALUES (v_user, NOW());
    END IF;
  END IF;
  COMMIT;
  SELECT v_kunci AS user_uuid,
         u.user_unit_uuid AS user_unit,
         u.user_nip,
         u.user_nama,
         u.user_role_uuid,
         n.unit_nama,
         n.unit_jenis,
         r.role_nama,
         u.user_ganti_sandi
    FROM `user` u
    JOIN unit n ON n.unit_uuid = u.user_unit_uuid
    JOIN role r ON r.role_uuid = u.user_role_uuid
   WHERE u.user_uuid = v_user AND v_kunci IS NOT NULL;
END$$

-- The client version that the server recommends.
CREATE DEFINER=__OWNER__ PROCEDURE app_version_cek_rolling_v2()
SQL SECURITY DEFINER
BEGIN
  SELECT major      AS app_version_major_recommended,
         minor      AS app_version_minor_recommended,
         keterangan AS keterangan_recommended,
         update_link,
         update_sha256
    FROM app_version
   WHERE id = 1;
END$$

DELIMITER ;
