-- Version 2. Sessions, guarded logins, rights by role and the update installer's digest: the tables and
-- columns that these add to the master schema (all new; nothing of schema.sql changes shape). Every
-- statement can run again (IF NOT EXISTS), so a run cut short is completed by the next deploy.

SET NAMES utf8mb4;

-- '1': the role may manage users and signing officials.
ALTER TABLE role ADD COLUMN IF NOT EXISTS role_admin CHAR(1) NOT NULL DEFAULT '0' AFTER role_bawaan,
  ADD CONSTRAINT IF NOT EXISTS ck_role_admin CHECK (role_admin IN ('0', '1'));

-- Rounds of the password hash (sandi_hash). 0 marks a hash made before rounds were counted, a single
-- SHA-256 of salt and password; login_cek replaces it with the slow hash at the user's next login.
ALTER TABLE `user` ADD COLUMN IF NOT EXISTS user_putaran INT NOT NULL DEFAULT 0 AFTER user_hash;

-- The installer's SHA-256 (64 hex digits), empty when the recommendation gives none.
ALTER TABLE app_version ADD COLUMN IF NOT EXISTS update_sha256 VARCHAR(64) NOT NULL DEFAULT '' AFTER update_link;

-- Server-side sessions. login_cek hands the client a random key (64 hex digits) that only the client
-- keeps; the table holds its SHA-256, so reading the table gives no usable key. A session ends when
-- it has been idle for 8 hours (sesi_dipakai is the login or the last changing call) or when its
-- user is deactivated or deleted.
CREATE TABLE IF NOT EXISTS user_sesi (
  sesi_hash     CHAR(64)  NOT NULL,
  sesi_user     CHAR(36)  NOT NULL,
  sesi_dibuat   DATETIME  NOT NULL,
  sesi_dipakai  DATETIME  NOT NULL,
  PRIMARY KEY (sesi_hash),
  KEY ix_sesi_user (sesi_user),
  KEY ix_sesi_dipakai (sesi_dipakai),
  CONSTRAINT fk_sesi_user FOREIGN KEY (sesi_user) REFERENCES `user` (user_uuid) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Failed logins (a wrong password for an existing user, at login or when the old password is
-- confirmed), one row each. Five within 15 minutes lock the user's NIP until the oldest of them is
-- 15 minutes old; a successful login clears the user's rows.
CREATE TABLE IF NOT EXISTS login_gagal (
  gagal_id     BIGINT    NOT NULL AUTO_INCREMENT,
  gagal_user   CHAR(36)  NOT NULL,
  gagal_waktu  DATETIME  NOT NULL,
  PRIMARY KEY (gagal_id),
  KEY ix_gagal_user_waktu (gagal_user, gagal_waktu),
  CONSTRAINT fk_gagal_user FOREIGN KEY (gagal_user) REFERENCES `user` (user_uuid) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A database of version 1 had no administrator flag: its role named "Administrator" keeps managing
-- users and signing officials after the upgrade (when no role is marked yet).
SET @ada_admin = (SELECT COUNT(*) FROM role WHERE role_admin = '1');
UPDATE role SET role_admin = '1' WHERE role_nama = 'Administrator' AND @ada_admin = 0;
