-- Master data of the reference server: units, roles, users, signing officials, the catalogue and its
-- reference lists, the version recommendation and the audit trail.
-- InnoDB with a primary key on every table; keys are UUID texts made by the server (UUID()).
-- Every text column keeps the database's collation (utf8mb4_unicode_ci) so that procedures can compare
-- columns with their text parameters without a collation clash.

SET NAMES utf8mb4;

CREATE TABLE unit (
  unit_uuid   CHAR(36)     NOT NULL DEFAULT (UUID()),
  unit_nama   VARCHAR(300) NOT NULL,
  unit_jenis  CHAR(1)      NOT NULL,              -- 'i' internal (the warehouse), 'e' external (health centres)
  PRIMARY KEY (unit_uuid),
  KEY ix_unit_nama (unit_nama),
  CONSTRAINT ck_unit_jenis CHECK (unit_jenis IN ('i', 'e'))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE role (
  role_uuid    CHAR(36)     NOT NULL DEFAULT (UUID()),
  role_nama    VARCHAR(100) NOT NULL,
  role_bawaan  CHAR(1)      NOT NULL DEFAULT '0',  -- '1': the role every newly added user receives
  PRIMARY KEY (role_uuid),
  UNIQUE KEY uq_role_nama (role_nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Password: user_hash = SHA2(CONCAT(user_salt, typed_password), 256), the salt random per user.
CREATE TABLE `user` (
  user_uuid       CHAR(36)     NOT NULL DEFAULT (UUID()),
  user_nip        VARCHAR(18)  NOT NULL,
  user_nama       VARCHAR(300) NOT NULL,
  user_salt       CHAR(32)     NOT NULL,
  user_hash       CHAR(64)     NOT NULL,
  user_role_uuid  CHAR(36)     NOT NULL,
  user_unit_uuid  CHAR(36)     NOT NULL,
  user_aktif      CHAR(1)      NOT NULL DEFAULT '1',
  user_dibuat     DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (user_uuid),
  UNIQUE KEY uq_user_nip (user_nip),
  KEY ix_user_unit (user_unit_uuid),
  KEY ix_user_role (user_role_uuid),
  CONSTRAINT fk_user_unit FOREIGN KEY (user_unit_uuid) REFERENCES unit (unit_uuid),
  CONSTRAINT fk_user_role FOREIGN KEY (user_role_uuid) REFERENCES role (role_uuid),
  CONSTRAINT ck_user_aktif CHECK (user_aktif IN ('0', '1'))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A confirmed old password (master_user_cek_passlama) allows one password change shortly afterwards.
CREATE TABLE user_cek_pass (
  cek_user_uuid  CHAR(36) NOT NULL,
  cek_waktu      DATETIME NOT NULL,
  PRIMARY KEY (cek_user_uuid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Officials who sign documents.
CREATE TABLE specimen (
  specimen_uuid       CHAR(36)     NOT NULL DEFAULT (UUID()),
  specimen_unit_uuid  CHAR(36)     NOT NULL,
  specimen_nip        VARCHAR(18)  NOT NULL DEFAULT '',
  specimen_nama       VARCHAR(300) NOT NULL,
  specimen_jabatan    VARCHAR(300) NOT NULL DEFAULT '',
  PRIMARY KEY (specimen_uuid),
  KEY ix_specimen_unit (specimen_unit_uuid),
  KEY ix_specimen_nama (specimen_nama),
  CONSTRAINT fk_specimen_unit FOREIGN KEY (specimen_unit_uuid) REFERENCES unit (unit_uuid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of sediaan (tablet, sirup, injeksi, vaksin, BMHP, reagen ...).
CREATE TABLE jenis (
  jenis_uuid  CHAR(36)     NOT NULL DEFAULT (UUID()),
  jenis_nama  VARCHAR(300) NOT NULL,
  PRIMARY KEY (jenis_uuid),
  KEY ix_jenis_nama (jenis_nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Units of measure (Tablet, Botol, Vial, Ampul, Pcs ...).
CREATE TABLE satuan (
  satuan_uuid  CHAR(36)     NOT NULL DEFAULT (UUID()),
  satuan_nama  VARCHAR(300) NOT NULL,
  PRIMARY KEY (satuan_uuid),
  KEY ix_satuan_nama (satuan_nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Health programmes (TB, malaria, imunisasi ...).
CREATE TABLE program (
  program_uuid  CHAR(36)     NOT NULL DEFAULT (UUID()),
  program_nama  VARCHAR(300) NOT NULL,
  PRIMARY KEY (program_uuid),
  KEY ix_program_nama (program_nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Funding sources (APBD, DAK, JKN ...).
CREATE TABLE sumberdana (
  dana_uuid  CHAR(36)     NOT NULL DEFAULT (UUID()),
  dana_nama  VARCHAR(300) NOT NULL,
  PRIMARY KEY (dana_uuid),
  KEY ix_dana_nama (dana_nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Substances (bahan / zat aktif) with a free-text description.
CREATE TABLE zat (
  zat_uuid        CHAR(36)     NOT NULL DEFAULT (UUID()),
  zat_nama        VARCHAR(300) NOT NULL,
  zat_keterangan  TEXT         NOT NULL,
  PRIMARY KEY (zat_uuid),
  KEY ix_zat_nama (zat_nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Pharmaceutical wholesalers (Pedagang Besar Farmasi).
CREATE TABLE pbf (
  pbf_uuid       CHAR(36)     NOT NULL DEFAULT (UUID()),
  pbf_nama       VARCHAR(300) NOT NULL,
  pbf_alamat     VARCHAR(500) NOT NULL DEFAULT '',
  pbf_telephone  VARCHAR(100) NOT NULL DEFAULT '',
  pbf_email      VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (pbf_uuid),
  KEY ix_pbf_nama (pbf_nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Manufacturers.
CREATE TABLE principal (
  prcp_uuid       CHAR(36)     NOT NULL DEFAULT (UUID()),
  prcp_nama       VARCHAR(300) NOT NULL,
  prcp_alamat     VARCHAR(500) NOT NULL DEFAULT '',
  prcp_telephone  VARCHAR(100) NOT NULL DEFAULT '',
  prcp_email      VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (prcp_uuid),
  KEY ix_prcp_nama (prcp_nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The catalogue of stock items.
CREATE TABLE sediaan (
  sediaan_uuid           CHAR(36)     NOT NULL DEFAULT (UUID()),
  sediaan_nama           VARCHAR(300) NOT NULL,
  sediaan_jenis_uuid     CHAR(36)     NOT NULL,
  sediaan_satuan_uuid    CHAR(36)     NOT NULL,
  sediaan_dosis          INT          NOT NULL,     -- dose per package
  sediaan_nusp           VARCHAR(100) NOT NULL DEFAULT '',
  sediaan_generik        CHAR(1)      NOT NULL DEFAULT '0',
  sediaan_program        CHAR(1)      NOT NULL DEFAULT '0',
  sediaan_program_uuid   CHAR(36)     NULL,         -- set exactly when sediaan_program = '1'
  sediaan_ketersediaan   CHAR(1)      NOT NULL DEFAULT '0',  -- essential-availability item (obat pokok)
  sediaan_narkotika      CHAR(1)      NOT NULL DEFAULT '0',
  sediaan_psikotropika   CHAR(1)      NOT NULL DEFAULT '0',
  sediaan_prioritas      TINYINT      NOT NULL DEFAULT 2,    -- 0 Kategori A, 1 Kategori B, 2 Kategori C
  sediaan_klasifikasi    TINYINT      NOT NULL DEFAULT 2,    -- 0 Vital, 1 Essensial, 2 Non-Essensial
  sediaan_komposisi      TEXT         NOT NULL,
  PRIMARY KEY (sediaan_uuid),
  KEY ix_sediaan_nama (sediaan_nama),
  KEY ix_sediaan_jenis (sediaan_jenis_uuid),
  KEY ix_sediaan_satuan (sediaan_satuan_uuid),
  KEY ix_sediaan_program (sediaan_program_uuid),
  CONSTRAINT fk_sediaan_jenis FOREIGN KEY (sediaan_jenis_uuid) REFERENCES jenis (jenis_uuid),
  CONSTRAINT fk_sediaan_satuan FOREIGN KEY (sediaan_satuan_uuid) REFERENCES satuan (satuan_uuid),
  CONSTRAINT fk_sediaan_program FOREIGN KEY (sediaan_program_uuid) REFERENCES program (program_uuid),
  CONSTRAINT ck_sediaan_dosis CHECK (sediaan_dosis > 0),
  CONSTRAINT ck_sediaan_flags CHECK (sediaan_generik IN ('0', '1') AND sediaan_program IN ('0', '1')
    AND sediaan_ketersediaan IN ('0', '1') AND sediaan_narkotika IN ('0', '1') AND sediaan_psikotropika IN ('0', '1')),
  CONSTRAINT ck_sediaan_program CHECK ((sediaan_program = '1') = (sediaan_program_uuid IS NOT NULL)),
  CONSTRAINT ck_sediaan_kode CHECK (sediaan_prioritas BETWEEN 0 AND 2 AND sediaan_klasifikasi BETWEEN 0 AND 2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The version that the server recommends to the clients (one row, id 1).
CREATE TABLE app_version (
  id           INT          NOT NULL,
  major        INT          NOT NULL,
  minor        INT          NOT NULL,
  keterangan   VARCHAR(500) NOT NULL DEFAULT '',
  update_link  VARCHAR(500) NOT NULL DEFAULT '',
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Who changed what and when. Written by audit_tulis only.
CREATE TABLE audit_log (
  audit_id     BIGINT       NOT NULL AUTO_INCREMENT,
  audit_waktu  DATETIME(3)  NOT NULL,
  audit_admin  VARCHAR(64)  NOT NULL,
  audit_tabel  VARCHAR(64)  NOT NULL,
  audit_aksi   VARCHAR(32)  NOT NULL,
  audit_kunci  VARCHAR(255) NOT NULL,
  PRIMARY KEY (audit_id),
  KEY ix_audit_kunci (audit_kunci),
  KEY ix_audit_waktu (audit_waktu)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
