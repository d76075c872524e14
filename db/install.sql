-- The reference lists a new office starts with (scripts/db deploy, on a new database only): the version
-- recommendation, the warehouse unit, the roles and the first administrator. The installer sets
-- @unit_nama, @admin_nip, @admin_nama and @admin_sandi before this file; the password is checked by the
-- same rule as every password and must be changed at the administrator's first session. One transaction:
-- a refusal leaves the database without any of these rows, so the next deploy writes them all.

SET NAMES utf8mb4;
START TRANSACTION;

INSERT INTO app_version (id, major, minor, keterangan, update_link) VALUES
  (1, 2, 1, 'Versi 2.1 adalah versi terbaru yang dianjurkan.', '');

INSERT INTO unit (unit_nama, unit_jenis) VALUES (@unit_nama, 'i');

-- New users receive the role marked role_bawaan = '1'; only the administrator manages users and officials.
INSERT INTO role (role_nama, role_bawaan, role_admin) VALUES
  ('Administrator', '0', '1'),
  ('Kepala Instalasi Farmasi', '0', '0'),
  ('Apoteker', '0', '0'),
  ('Staf', '1', '0');

CALL cek_password(@admin_sandi);
SET @admin_salt = LOWER(HEX(RANDOM_BYTES(16)));
INSERT INTO `user` (user_nip, user_nama, user_salt, user_hash, user_putaran, user_ganti_sandi, user_role_uuid,
                    user_unit_uuid, user_aktif)
SELECT @admin_nip, @admin_nama, @admin_salt, sandi_hash(@admin_salt, @admin_sandi, sandi_putaran()), sandi_putaran(),
       '1', r.role_uuid, n.unit_uuid, '1'
  FROM role r JOIN unit n ON n.unit_nama = @unit_nama
 WHERE r.role_nama = 'Administrator';
SET @admin_sandi = NULL;
COMMIT;
