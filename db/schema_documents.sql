-- Stock documents of the reference server: document headers, document lines and the stock balance.
-- Stock moves only when a document enters or leaves the status "2" (DISETUJUI); the balance table
-- `stok` holds the result per unit and batch, so the stock picker never sums history.
-- Batch codes are kept byte for byte (utf8mb4_nopad_bin): "ab1", "AB1" and "AB1 " are three batches,
-- and a code comes back exactly as it was typed.

SET NAMES utf8mb4;

-- Document header. The kind code says which of the six document kinds it is.
CREATE TABLE trans_master (
  trans_uuid          CHAR(36)      NOT NULL DEFAULT (UUID()),
  trans_kode          VARCHAR(20)   NOT NULL,   -- stok_awal, pengadaan, alokasi_masuk, retur_masuk, alokasi_keluar, retur_keluar
  trans_unit          CHAR(36)      NOT NULL,   -- the owning unit; its stock is the one that moves
  trans_unit_tujuan   CHAR(36)      NULL,       -- counterpart: a unit (retur_masuk, alokasi_keluar) or a PBF (retur_keluar)
  trans_pbf           CHAR(36)      NULL,       -- the same PBF key for retur_keluar, so the PBF cannot disappear under it
  trans_sumberdana    CHAR(36)      NULL,       -- funding source of stok_awal, pengadaan, alokasi_masuk
  trans_tanggal       DATETIME      NOT NULL,
  trans_no            VARCHAR(100)  NOT NULL,   -- Nomor SBBK
  trans_keterangan    VARCHAR(1000) NOT NULL,
  trans_status        CHAR(1)       NOT NULL DEFAULT '0',  -- 0 DRAFT, 1 DIAJUKAN, 2 DISETUJUI, 3 DITOLAK
  trans_dibuat        DATETIME(3)   NOT NULL,
  trans_dibuat_oleh   VARCHAR(64)   NOT NULL,
  trans_diubah        DATETIME(3)   NOT NULL,
  trans_diubah_oleh   VARCHAR(64)   NOT NULL,
  PRIMARY KEY (trans_uuid),
  KEY ix_trans_unit_kode_tanggal (trans_unit, trans_kode, trans_tanggal),
  KEY ix_trans_unit_tujuan (trans_unit_tujuan),
  KEY ix_trans_pbf (trans_pbf),
  KEY ix_trans_sumberdana (trans_sumberdana),
  CONSTRAINT fk_trans_unit FOREIGN KEY (trans_unit) REFERENCES unit (unit_uuid),
  CONSTRAINT fk_trans_pbf FOREIGN KEY (trans_pbf) REFERENCES pbf (pbf_uuid),
  CONSTRAINT fk_trans_sumberdana FOREIGN KEY (trans_sumberdana) REFERENCES sumberdana (dana_uuid),
  CONSTRAINT ck_trans_kode CHECK (trans_kode IN ('stok_awal', 'pengadaan', 'alokasi_masuk',
                                                 'retur_masuk', 'alokasi_keluar', 'retur_keluar')),
  CONSTRAINT ck_trans_status CHECK (trans_status IN ('0', '1', '2', '3'))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Document line: one sediaan batch with its quantity and prices.
-- Inbound lines (stok_awal, pengadaan, alokasi_masuk) carry what was typed: PBF, principal, batch,
-- expiry, invoice price and attribution; the acquisition price is computed by the server.
-- The lines of the other kinds draw on a batch of the unit's balance (transd_stok) and copy its
-- expiry, acquisition value and funding source.
CREATE TABLE trans_detail (
  transd_uuid            CHAR(36)       NOT NULL DEFAULT (UUID()),
  transd_trans_uuid      CHAR(36)       NOT NULL,
  transd_sediaan         CHAR(36)       NOT NULL,
  transd_pbf             CHAR(36)       NULL,
  transd_principal       CHAR(36)       NULL,
  transd_sumberdana      CHAR(36)       NULL,
  transd_stok            CHAR(36)       NULL,
  transd_batch           VARCHAR(100)   CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
  transd_expired         DATE           NOT NULL,
  transd_qty             INT            NOT NULL,
  transd_hargasatuan     DECIMAL(19,4)  NOT NULL,  -- invoice price per unit (harga faktur)
  transd_atribusi        DECIMAL(9,4)   NOT NULL,  -- attribution in percent
  transd_nilai_atribusi  DECIMAL(19,2)  NOT NULL,  -- round(price * attribution / 100, 2)
  transd_hargaperolehan  DECIMAL(19,2)  NOT NULL,  -- acquisition value per unit
  transd_dibuat          DATETIME(6)    NOT NULL,
  transd_dibuat_oleh     VARCHAR(64)    NOT NULL,
  transd_diubah          DATETIME(3)    NOT NULL,
  transd_diubah_oleh     VARCHAR(64)    NOT NULL,
  PRIMARY KEY (transd_uuid),
  KEY ix_transd_trans (transd_trans_uuid, transd_dibuat),
  KEY ix_transd_sediaan (transd_sediaan),
  KEY ix_transd_pbf (transd_pbf),
  KEY ix_transd_principal (transd_principal),
  KEY ix_transd_sumberdana (transd_sumberdana),
  KEY ix_transd_stok (transd_stok),
  CONSTRAINT fk_transd_trans FOREIGN KEY (transd_trans_uuid) REFERENCES trans_master (trans_uuid),
  CONSTRAINT fk_transd_sediaan FOREIGN KEY (transd_sediaan) REFERENCES sediaan (sediaan_uuid),
  CONSTRAINT fk_transd_pbf FOREIGN KEY (transd_pbf) REFERENCES pbf (pbf_uuid),
  CONSTRAINT fk_transd_principal FOREIGN KEY (transd_principal) REFERENCES principal (prcp_uuid),
  CONSTRAINT fk_transd_sumberdana FOREIGN KEY (transd_sumberdana) REFERENCES sumberdana (dana_uuid),
  CONSTRAINT ck_transd_qty CHECK (transd_qty > 0),
  CONSTRAINT ck_transd_harga CHECK (transd_hargasatuan >= 0 AND transd_atribusi >= 0 AND transd_hargaperolehan >= 0)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Stock balance per unit and batch. A row is identified by unit, sediaan, batch, funding source,
-- expiry and acquisition value; it is created by the first approved inbound line with that identity
-- and is never deleted (a batch that is used up stays at 0, so lines keep their reference).
CREATE TABLE stok (
  stok_uuid        CHAR(36)       NOT NULL DEFAULT (UUID()),
  stok_unit        CHAR(36)       NOT NULL,
  stok_sediaan     CHAR(36)       NOT NULL,
  stok_batch       VARCHAR(100)   CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
  stok_expired     DATE           NOT NULL,
  stok_sumberdana  CHAR(36)       NOT NULL,
  stok_harga       DECIMAL(19,2)  NOT NULL,  -- acquisition value per unit
  stok_jumlah      BIGINT         NOT NULL DEFAULT 0,
  stok_diubah      DATETIME(3)    NOT NULL,
  PRIMARY KEY (stok_uuid),
  UNIQUE KEY uq_stok_batch (stok_unit, stok_sediaan, stok_batch, stok_sumberdana, stok_expired, stok_harga),
  -- the stock picker reads a unit's batches on hand without walking the used-up ones its history left
  KEY ix_stok_unit_jumlah (stok_unit, stok_jumlah),
  KEY ix_stok_sediaan (stok_sediaan),
  KEY ix_stok_sumberdana (stok_sumberdana),
  CONSTRAINT fk_stok_unit FOREIGN KEY (stok_unit) REFERENCES unit (unit_uuid),
  CONSTRAINT fk_stok_sediaan FOREIGN KEY (stok_sediaan) REFERENCES sediaan (sediaan_uuid),
  CONSTRAINT fk_stok_sumberdana FOREIGN KEY (stok_sumberdana) REFERENCES sumberdana (dana_uuid),
  CONSTRAINT ck_stok_jumlah CHECK (stok_jumlah >= 0)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

ALTER TABLE trans_detail
  ADD CONSTRAINT fk_transd_stok FOREIGN KEY (transd_stok) REFERENCES stok (stok_uuid);
