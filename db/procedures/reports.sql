-- Reports of the login unit's stock: stock on hand per batch, the stock card of one sediaan and the
-- movement report. Each is one read-only call; every quantity comes from approved documents only.
--
-- Opening balances are taken from the balance table (`stok`) less what the approved documents dated on
-- or after the start moved, so a report of a recent period reads the recent lines only, however long the
-- history before it is. The balance table and the approved lines agree by construction: both change in
-- the one transaction of a status change (dok_status_set).

DROP PROCEDURE IF EXISTS laporan_stok_batch;
DROP PROCEDURE IF EXISTS laporan_kartu_stok;
DROP PROCEDURE IF EXISTS laporan_mutasi;
DROP PROCEDURE IF EXISTS laporan_cetak_dokumen;
DROP FUNCTION IF EXISTS lap_status_ed;
DROP PROCEDURE IF EXISTS lap_periode;

DELIMITER $$

-- The expiry state of a batch on a day: "Kedaluwarsa", "< 3 bulan", "< 6 bulan" or "Aman".
CREATE DEFINER=__OWNER__ FUNCTION lap_status_ed(p_ed DATE, p_hari DATE) RETURNS VARCHAR(16)
DETERMINISTIC SQL SECURITY DEFINER
RETURN CASE WHEN p_ed < p_hari THEN 'Kedaluwarsa'
            WHEN p_ed < p_hari + INTERVAL 3 MONTH THEN '< 3 bulan'
            WHEN p_ed < p_hari + INTERVAL 6 MONTH THEN '< 6 bulan'
            ELSE 'Aman' END$$

-- A report's period from the client's texts: [p_awal, p_akhir) with p_akhir the day after the end date.
-- Both dates are required and the end may not lie before the start.
CREATE DEFINER=__OWNER__ PROCEDURE lap_periode(p_dstart TEXT, p_dend TEXT, OUT p_awal DATETIME, OUT p_akhir DATETIME)
SQL SECURITY DEFINER
BEGIN
  SET p_awal = DATE(dok_tanggal(p_dstart));
  IF p_awal IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Tanggal awal laporan tidak valid!';
  END IF;
  SET p_akhir = DATE(dok_tanggal(p_dend)) + INTERVAL 1 DAY;
  IF p_akhir IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Tanggal akhir laporan tidak valid!';
  END IF;
  IF p_akhir <= p_awal THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Tanggal akhir laporan tidak boleh sebelum tanggal awal!';
  END IF;
END$$

-- Stock on hand: every batch of the unit with a balance, first expiry first. Filters: a keyword in the
-- sediaan's name, texts in the names of its kind, funding source and programme, and an expiry state
-- (empty: all), on the client's day var_hari (yyyy-mm-dd), the day the dashboard counts from too.
-- Quantities and values come twice: as shown and as plain numbers for totals and export.
CREATE DEFINER=__OWNER__ PROCEDURE laporan_stok_batch(var_unit TEXT, var_keyword TEXT, var_jenis TEXT,
                                                      var_sumberdana TEXT, var_program TEXT, var_status_ed TEXT,
                                                      var_hari TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_hari DATE;
  CALL mon_hari(var_hari, v_hari);
  SELECT k.stok_uuid,
         s.sediaan_nama,
         j.jenis_nama,
         sa.satuan_nama,
         k.stok_batch,
         DATE_FORMAT(k.stok_expired, '%d-%m-%Y') AS tanggal_expired,
         d.dana_nama,
         IFNULL(p.program_nama, '') AS program_nama,
         dok_jumlah_teks(k.stok_jumlah) AS jumlah_teks,
         dok_uang(k.stok_harga) AS harga_teks,
         dok_uang(k.stok_jumlah * k.stok_harga) AS nilai_teks,
         lap_status_ed(k.stok_expired, v_hari) AS status_ed,
         k.stok_jumlah AS jumlah,
         k.stok_jumlah * k.stok_harga AS nilai,
         k.stok_expired
    FROM stok k
    JOIN sediaan s ON s.sediaan_uuid = k.stok_sediaan
    JOIN jenis j ON j.jenis_uuid = s.sediaan_jenis_uuid
    JOIN satuan sa ON sa.satuan_uuid = s.sediaan_satuan_uuid
    JOIN sumberdana d ON d.dana_uuid = k.stok_sumberdana
    LEFT JOIN program p ON p.program_uuid = s.sediaan_program_uuid
   WHERE k.stok_unit = var_unit
     AND k.stok_jumlah > 0
     AND s.sediaan_nama LIKE dok_pola(var_keyword)
     AND j.jenis_nama LIKE dok_pola(var_jenis)
     AND d.dana_nama LIKE dok_pola(var_sumberdana)
     AND (IFNULL(var_program, '') = '' OR p.program_nama LIKE dok_pola(var_program))
     AND (IFNULL(var_status_ed, '') = '' OR lap_status_ed(k.stok_expired, v_hari) = var_status_ed)
   ORDER BY k.stok_expired, s.sediaan_nama, k.stok_batch, k.stok_uuid;
END$$

-- The stock card of one sediaan (optionally one batch; empty: every batch) of the unit over a period:
-- a first row "Saldo Awal" with the balance at the start, then every line of every approved document
-- of the period in date order with the running balance, and a last row "Saldo Akhir".
CREATE DEFINER=__OWNER__ PROCEDURE laporan_kartu_stok(var_unit TEXT, var_sediaan TEXT, var_batch TEXT,
                                                      var_dstart TEXT, var_dend TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_awal, v_akhir DATETIME;
  DECLARE v_saldo, v_sesudah BIGINT DEFAULT 0;
  DECLARE v_semua TINYINT DEFAULT IF(IFNULL(var_batch, '') = '', 1, 0);
  CALL lap_periode(var_dstart, var_dend, v_awal, v_akhir);
  IF NOT EXISTS (SELECT 1 FROM sediaan WHERE sediaan_uuid = var_sediaan) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pilih sediaan terlebih dahulu!';
  END IF;

  SELECT IFNULL(SUM(stok_jumlah), 0) INTO v_saldo
    FROM stok
   WHERE stok_unit = var_unit AND stok_sediaan = var_sediaan
     AND (v_semua = 1 OR stok_batch = CONVERT(var_batch USING utf8mb4) COLLATE utf8mb4_nopad_bin);
  SELECT IFNULL(SUM(dok_masuk(m.trans_kode) * d.transd_qty), 0) INTO v_sesudah
    FROM trans_detail d
    JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid
   WHERE d.transd_sediaan = var_sediaan AND m.trans_unit = var_unit AND m.trans_status = '2'
     AND m.trans_tanggal >= v_awal
     AND (v_semua = 1 OR d.transd_batch = CONVERT(var_batch USING utf8mb4) COLLATE utf8mb4_nopad_bin);
  SET v_saldo = v_saldo - v_sesudah;

  SELECT baris, tanggal, jenis, trans_no, lawan, batch, tanggal_expired,
         dok_jumlah_teks(masuk) AS masuk_teks, dok_jumlah_teks(keluar) AS keluar_teks,
         dok_jumlah_teks(saldo) AS saldo_teks, masuk, keluar, saldo
    FROM (
      SELECT 0 AS urut, 'awal' AS baris, DATE_FORMAT(v_awal, '%d-%m-%Y') AS tanggal, 'Saldo Awal' AS jenis,
             '' AS trans_no, '' AS lawan, '' AS batch, '' AS tanggal_expired,
             0 AS masuk, 0 AS keluar, v_saldo AS saldo,
             NULL AS t1, NULL AS t2, NULL AS t3, NULL AS t4
      UNION ALL
      SELECT 1, 'baris', DATE_FORMAT(m.trans_tanggal, '%d-%m-%Y'), dok_nama_jenis(m.trans_kode), m.trans_no,
             IFNULL(CASE WHEN m.trans_kode = 'retur_keluar' THEN pb.pbf_nama
                         WHEN m.trans_kode IN ('retur_masuk', 'alokasi_keluar') THEN ut.unit_nama
                         ELSE lp.pbf_nama END, ''),
             d.transd_batch, DATE_FORMAT(d.transd_expired, '%d-%m-%Y'),
             IF(dok_masuk(m.trans_kode) > 0, d.transd_qty, 0), IF(dok_masuk(m.trans_kode) < 0, d.transd_qty, 0),
             v_saldo + SUM(dok_masuk(m.trans_kode) * d.transd_qty)
                         OVER (ORDER BY m.trans_tanggal, m.trans_dibuat, m.trans_uuid, d.transd_dibuat, d.transd_uuid
                               ROWS UNBOUNDED PRECEDING),
             m.trans_tanggal, m.trans_dibuat, m.trans_uuid, d.transd_dibuat
        FROM trans_detail d
        JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid
        LEFT JOIN unit ut ON ut.unit_uuid = m.trans_unit_tujuan
        LEFT JOIN pbf pb ON pb.pbf_uuid = m.trans_pbf
        LEFT JOIN pbf lp ON lp.pbf_uuid = d.transd_pbf
       WHERE d.transd_sediaan = var_sediaan AND m.trans_unit = var_unit AND m.trans_status = '2'
         AND m.trans_tanggal >= v_awal AND m.trans_tanggal < v_akhir
         AND (v_semua = 1 OR d.transd_batch = CONVERT(var_batch USING utf8mb4) COLLATE utf8mb4_nopad_bin)
      UNION ALL
      SELECT 2, 'akhir', DATE_FORMAT(v_akhir - INTERVAL 1 DAY, '%d-%m-%Y'), 'Saldo Akhir', '', '', '', '',
             IFNULL(SUM(IF(dok_masuk(m.trans_kode) > 0, d.transd_qty, 0)), 0),
             IFNULL(SUM(IF(dok_masuk(m.trans_kode) < 0, d.transd_qty, 0)), 0),
             v_saldo + IFNULL(SUM(dok_masuk(m.trans_kode) * d.transd_qty), 0),
             NULL, NULL, NULL, NULL
        FROM trans_detail d
        JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid
       WHERE d.transd_sediaan = var_sediaan AND m.trans_unit = var_unit AND m.trans_status = '2'
         AND m.trans_tanggal >= v_awal AND m.trans_tanggal < v_akhir
         AND (v_semua = 1 OR d.transd_batch = CONVERT(var_batch USING utf8mb4) COLLATE utf8mb4_nopad_bin)
    ) k
   ORDER BY urut, t1, t2, t3, t4;
END$$

-- The movement report of the unit over a period, one row per sediaan that had stock at the start or
-- moved in the period: opening, in by kind, out by kind and closing, in quantity and in rupiah
-- (quantity times the acquisition value of each batch).
CREATE DEFINER=__OWNER__ PROCEDURE laporan_mutasi(var_unit TEXT, var_dstart TEXT, var_dend TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_awal, v_akhir DATETIME;
  CALL lap_periode(var_dstart, var_dend, v_awal, v_akhir);

  SELECT s.sediaan_uuid,
         s.sediaan_nama,
         sa.satuan_nama,
         dok_jumlah_teks(g.awal) AS awal_teks,
         dok_jumlah_teks(g.stok_awal) AS stok_awal_teks,
         dok_jumlah_teks(g.pengadaan) AS pengadaan_teks,
         dok_jumlah_teks(g.alokasi_masuk) AS alokasi_masuk_teks,
         dok_jumlah_teks(g.retur_masuk) AS retur_masuk_teks,
         dok_jumlah_teks(g.alokasi_keluar) AS alokasi_keluar_teks,
         dok_jumlah_teks(g.retur_keluar) AS retur_keluar_teks,
         dok_jumlah_teks(g.akhir) AS akhir_teks,
         dok_uang(g.awal_rp) AS awal_rp_teks,
         dok_uang(g.masuk_rp) AS masuk_rp_teks,
         dok_uang(g.keluar_rp) AS keluar_rp_teks,
         dok_uang(g.akhir_rp) AS akhir_rp_teks,
         g.awal, g.stok_awal, g.pengadaan, g.alokasi_masuk, g.retur_masuk, g.alokasi_keluar, g.retur_keluar,
         g.akhir, g.awal_rp, g.masuk_rp, g.keluar_rp, g.akhir_rp
    FROM (
      SELECT x.sediaan,
             SUM(x.saldo - x.sesudah) AS awal,
             SUM(x.stok_awal) AS stok_awal, SUM(x.pengadaan) AS pengadaan,
             SUM(x.alokasi_masuk) AS alokasi_masuk, SUM(x.retur_masuk) AS retur_masuk,
             SUM(x.alokasi_keluar) AS alokasi_keluar, SUM(x.retur_keluar) AS retur_keluar,
             SUM(x.saldo - x.sesudah + x.stok_awal + x.pengadaan + x.alokasi_masuk + x.retur_masuk
                 - x.alokasi_keluar - x.retur_keluar) AS akhir,
             SUM(x.saldo_rp - x.sesudah_rp) AS awal_rp,
             SUM(x.masuk_rp) AS masuk_rp,
             SUM(x.keluar_rp) AS keluar_rp,
             SUM(x.saldo_rp - x.sesudah_rp + x.masuk_rp - x.keluar_rp) AS akhir_rp
        FROM (
          -- the balance now
          SELECT stok_sediaan AS sediaan, stok_jumlah AS saldo, stok_jumlah * stok_harga AS saldo_rp,
                 0 AS sesudah, 0 AS sesudah_rp, 0 AS stok_awal, 0 AS pengadaan, 0 AS alokasi_masuk,
                 0 AS retur_masuk, 0 AS alokasi_keluar, 0 AS retur_keluar, 0 AS masuk_rp, 0 AS keluar_rp
            FROM stok
           WHERE stok_unit = var_unit AND stok_jumlah <> 0
          UNION ALL
          -- every approved line from the start on: taken back from the balance; those in the period by kind
          SELECT d.transd_sediaan,
                 0, 0,
                 dok_masuk(m.trans_kode) * d.transd_qty,
                 dok_masuk(m.trans_kode) * d.transd_qty * d.transd_hargaperolehan,
                 IF(m.trans_tanggal < v_akhir AND m.trans_kode = 'stok_awal', d.transd_qty, 0),
                 IF(m.trans_tanggal < v_akhir AND m.trans_kode = 'pengadaan', d.transd_qty, 0),
                 IF(m.trans_tanggal < v_akhir AND m.trans_kode = 'alokasi_masuk', d.transd_qty, 0),
                 IF(m.trans_tanggal < v_akhir AND m.trans_kode = 'retur_masuk', d.transd_qty, 0),
                 IF(m.trans_tanggal < v_akhir AND m.trans_kode = 'alokasi_keluar', d.transd_qty, 0),
                 IF(m.trans_tanggal < v_akhir AND m.trans_kode = 'retur_keluar', d.transd_qty, 0),
                 IF(m.trans_tanggal < v_akhir AND dok_masuk(m.trans_kode) > 0, d.transd_qty * d.transd_hargaperolehan, 0),
                 IF(m.trans_tanggal < v_akhir AND dok_masuk(m.trans_kode) < 0, d.transd_qty * d.transd_hargaperolehan, 0)
            FROM trans_master m
            JOIN trans_detail d ON d.transd_trans_uuid = m.trans_uuid
           WHERE m.trans_unit = var_unit AND m.trans_status = '2' AND m.trans_tanggal >= v_awal
        ) x
       GROUP BY x.sediaan
    ) g
    JOIN sediaan s ON s.sediaan_uuid = g.sediaan
    JOIN satuan sa ON sa.satuan_uuid = s.sediaan_satuan_uuid
   WHERE g.awal <> 0 OR g.stok_awal <> 0 OR g.pengadaan <> 0 OR g.alokasi_masuk <> 0 OR g.retur_masuk <> 0
      OR g.alokasi_keluar <> 0 OR g.retur_keluar <> 0
   ORDER BY s.sediaan_nama, s.sediaan_uuid;
END$$

-- One document as it is printed, in one result: a first row "kepala" (the note's title, the unit, number,
-- date, counterpart with its caption, description, status and the total value), one row "baris" per line
-- (sediaan, unit of measure, batch, expiry, quantity, acquisition value, value) and one row "ttd" per
-- signing official of the document's unit (name, NIP, position). No row for an unknown key.
CREATE DEFINER=__OWNER__ PROCEDURE laporan_cetak_dokumen(var_uuid TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT baris, judul, unit_nama, trans_no, tanggal, lawan_label, lawan, keterangan, status_transaksi,
         sediaan_nama, satuan_nama, batch, tanggal_expired, jumlah_teks, harga_teks, nilai_teks,
         nama, nip, jabatan
    FROM (
      SELECT 0 AS urut, 'kepala' AS baris,
             IF(m.trans_kode IN ('alokasi_keluar', 'retur_keluar'), 'Surat Bukti Barang Keluar',
                'Berita Acara Penerimaan Barang') AS judul,
             u.unit_nama, m.trans_no, DATE_FORMAT(m.trans_tanggal, '%d-%m-%Y') AS tanggal,
             CASE m.trans_kode WHEN 'retur_masuk' THEN 'Dari Unit' WHEN 'alokasi_keluar' THEN 'Unit Tujuan'
                               WHEN 'retur_keluar' THEN 'PBF Tujuan' ELSE 'Sumber Dana' END AS lawan_label,
             IFNULL(CASE m.trans_kode WHEN 'retur_keluar' THEN pb.pbf_nama
                                      WHEN 'retur_masuk' THEN ut.unit_nama WHEN 'alokasi_keluar' THEN ut.unit_nama
                                      ELSE sd.dana_nama END, '') AS lawan,
             m.trans_keterangan AS keterangan, dok_status_kata(m.trans_status) AS status_transaksi,
             '' AS sediaan_nama, '' AS satuan_nama, '' AS batch, '' AS tanggal_expired,
             dok_jumlah_teks((SELECT SUM(d.transd_qty) FROM trans_detail d WHERE d.transd_trans_uuid = m.trans_uuid))
               AS jumlah_teks,
             '' AS harga_teks,
             dok_uang((SELECT SUM(d.transd_qty * d.transd_hargaperolehan) FROM trans_detail d
                        WHERE d.transd_trans_uuid = m.trans_uuid)) AS nilai_teks,
             '' AS nama, '' AS nip, '' AS jabatan, '' AS k1, NULL AS k2, '' AS k3
        FROM trans_master m
        JOIN unit u ON u.unit_uuid = m.trans_unit
        LEFT JOIN unit ut ON ut.unit_uuid = m.trans_unit_tujuan
        LEFT JOIN pbf pb ON pb.pbf_uuid = m.trans_pbf
        LEFT JOIN sumberdana sd ON sd.dana_uuid = m.trans_sumberdana
       WHERE m.trans_uuid = var_uuid
      UNION ALL
      SELECT 1, 'baris', '', '', '', '', '', '', '', '', s.sediaan_nama, sa.satuan_nama, d.transd_batch,
             DATE_FORMAT(d.transd_expired, '%d-%m-%Y'), dok_jumlah_teks(d.transd_qty), dok_uang(d.transd_hargaperolehan),
             dok_uang(d.transd_qty * d.transd_hargaperolehan), '', '', '', s.sediaan_nama, d.transd_dibuat, d.transd_uuid
        FROM trans_detail d
        JOIN sediaan s ON s.sediaan_uuid = d.transd_sediaan
        JOIN satuan sa ON sa.satuan_uuid = s.sediaan_satuan_uuid
       WHERE d.transd_trans_uuid = var_uuid
      UNION ALL
      SELECT 2, 'ttd', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', p.specimen_nama, p.specimen_nip,
             p.specimen_jabatan, p.specimen_nama, NULL, p.specimen_uuid
        FROM trans_master m
        JOIN specimen p ON p.specimen_unit_uuid = m.trans_unit
       WHERE m.trans_uuid = var_uuid
    ) c
   ORDER BY urut, k1, k2, k3;
END$$

DELIMITER ;
