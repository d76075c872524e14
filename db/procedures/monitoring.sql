-- The stock dashboard "Monitoring" of the login unit: one read-only call per figure group. "Today" is the
-- client's day (var_hari, yyyy-mm-dd), so the figures and the months of the chart follow the program's
-- clock. The figures count what the reports and lists behind them show:
--   monitoring_dokumen         the documents waiting for approval (draft or submitted) per kind, as the
--                              kind's list shows them with the status filter "0,1";
--   monitoring_kedaluwarsa     the batches of "Stok per Batch" in the states "Kedaluwarsa" and "< 3 bulan";
--   monitoring_stok_habis      the sediaan of "Stok Habis" (held by the unit, every batch at nought);
--   monitoring_nilai_bulanan   per month of the last twelve, the value received and issued, as the totals
--                              "Masuk (Rp)" and "Keluar (Rp)" of "Mutasi Persediaan" for that month.

DROP PROCEDURE IF EXISTS mon_hari;
DROP PROCEDURE IF EXISTS monitoring_dokumen;
DROP PROCEDURE IF EXISTS monitoring_kedaluwarsa;
DROP PROCEDURE IF EXISTS monitoring_stok_habis;
DROP PROCEDURE IF EXISTS monitoring_nilai_bulanan;
DROP PROCEDURE IF EXISTS laporan_stok_habis;

DELIMITER $$

-- The client's day (the dashboard's and the expiry states') from its text; refused when it is no date.
CREATE DEFINER=__OWNER__ PROCEDURE mon_hari(p_hari TEXT, OUT p_tanggal DATE)
SQL SECURITY DEFINER
BEGIN
  SET p_tanggal = DATE(dok_tanggal(p_hari));
  IF p_tanggal IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Tanggal hari ini tidak valid!';
  END IF;
END$$

-- One row per document kind, in the ribbon's order: the number of the unit's documents waiting for
-- approval, the oldest one's date (as shown and as yyyy-mm-dd, empty when none waits) and its age in days,
-- and the newest one's date (yyyy-mm-dd): the list shows them all between the two.
CREATE DEFINER=__OWNER__ PROCEDURE monitoring_dokumen(var_unit TEXT, var_hari TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_hari DATE;
  CALL mon_hari(var_hari, v_hari);
  SELECT j.kode, dok_nama_jenis(j.kode) AS jenis,
         COUNT(m.trans_uuid) AS jumlah,
         IFNULL(DATE_FORMAT(MIN(m.trans_tanggal), '%d-%m-%Y'), '') AS tertua,
         IFNULL(DATE_FORMAT(MIN(m.trans_tanggal), '%Y-%m-%d'), '') AS tertua_iso,
         IFNULL(DATE_FORMAT(MAX(m.trans_tanggal), '%Y-%m-%d'), '') AS terbaru_iso,
         IFNULL(GREATEST(0, DATEDIFF(v_hari, MIN(m.trans_tanggal))), '') AS umur_hari
    FROM (SELECT 1 AS urut, 'stok_awal' AS kode UNION ALL SELECT 2, 'pengadaan' UNION ALL SELECT 3, 'alokasi_masuk'
          UNION ALL SELECT 4, 'retur_masuk' UNION ALL SELECT 5, 'alokasi_keluar' UNION ALL SELECT 6, 'retur_keluar') j
    LEFT JOIN trans_master m
      ON m.trans_unit = var_unit AND m.trans_status IN ('0', '1') AND m.trans_kode = j.kode
   GROUP BY j.urut, j.kode
   ORDER BY j.urut;
END$$

-- Two rows, "Kedaluwarsa" and "< 3 bulan": the unit's batches with a balance in that expiry state on the
-- day, their number, quantity and value (plain and as shown).
CREATE DEFINER=__OWNER__ PROCEDURE monitoring_kedaluwarsa(var_unit TEXT, var_hari TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_hari DATE;
  CALL mon_hari(var_hari, v_hari);
  SELECT st.status_ed,
         COUNT(k.stok_uuid) AS batch,
         IFNULL(SUM(k.stok_jumlah), 0) AS jumlah,
         IFNULL(SUM(k.stok_jumlah * k.stok_harga), 0) AS nilai,
         dok_uang(IFNULL(SUM(k.stok_jumlah * k.stok_harga), 0)) AS nilai_teks
    FROM (SELECT 1 AS urut, 'Kedaluwarsa' AS status_ed UNION ALL SELECT 2, '< 3 bulan') st
    LEFT JOIN stok k
      ON k.stok_unit = var_unit AND k.stok_jumlah > 0
     AND k.stok_expired < IF(st.urut = 1, v_hari, v_hari + INTERVAL 3 MONTH)
     AND k.stok_expired >= IF(st.urut = 1, '1000-01-01', v_hari)
   GROUP BY st.urut, st.status_ed
   ORDER BY st.urut;
END$$

-- One row: the number of sediaan out of stock in the unit: it holds batches of them, all at nought, and an
-- approved document of the unit moved them (a balance left by an approval taken back alone is no stock
-- that ran out).
CREATE DEFINER=__OWNER__ PROCEDURE monitoring_stok_habis(var_unit TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT COUNT(*) AS jumlah
    FROM (SELECT stok_sediaan FROM stok WHERE stok_unit = var_unit
           GROUP BY stok_sediaan HAVING MAX(stok_jumlah) = 0) h
   WHERE EXISTS (SELECT 1 FROM trans_detail d JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid
                  WHERE d.transd_sediaan = h.stok_sediaan AND m.trans_unit = var_unit AND m.trans_status = '2');
END$$

-- Twelve rows, the month of the day and the eleven before it, oldest first: the month's first day
-- (yyyy-mm-dd) and the value of the unit's approved lines of that month that came in and that went out
-- (quantity times acquisition value), plain and as shown.
CREATE DEFINER=__OWNER__ PROCEDURE monitoring_nilai_bulanan(var_unit TEXT, var_hari TEXT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_hari, v_mulai DATE;
  CALL mon_hari(var_hari, v_hari);
  SET v_mulai = DATE_FORMAT(v_hari, '%Y-%m-01') - INTERVAL 11 MONTH;
  SELECT DATE_FORMAT(b.bulan, '%Y-%m-%d') AS bulan,
         IFNULL(SUM(n.masuk), 0) AS masuk, IFNULL(SUM(n.keluar), 0) AS keluar,
         dok_uang(IFNULL(SUM(n.masuk), 0)) AS masuk_teks, dok_uang(IFNULL(SUM(n.keluar), 0)) AS keluar_teks
    FROM (WITH RECURSIVE b(i, bulan) AS (SELECT 0, v_mulai UNION ALL SELECT i + 1, bulan + INTERVAL 1 MONTH
                                                                      FROM b WHERE i < 11)
          SELECT bulan FROM b) b
    LEFT JOIN (
      SELECT DATE_FORMAT(m.trans_tanggal, '%Y-%m-01') AS bulan,
             SUM(IF(dok_masuk(m.trans_kode) > 0, d.transd_qty * d.transd_hargaperolehan, 0)) AS masuk,
             SUM(IF(dok_masuk(m.trans_kode) < 0, d.transd_qty * d.transd_hargaperolehan, 0)) AS keluar
        FROM trans_master m
        JOIN trans_detail d ON d.transd_trans_uuid = m.trans_uuid
       WHERE m.trans_unit = var_unit AND m.trans_status = '2'
         AND m.trans_tanggal >= v_mulai AND m.trans_tanggal < v_mulai + INTERVAL 12 MONTH
       GROUP BY DATE_FORMAT(m.trans_tanggal, '%Y-%m-01')
    ) n ON n.bulan = DATE_FORMAT(b.bulan, '%Y-%m-%d')
   GROUP BY b.bulan
   ORDER BY b.bulan;
END$$

-- The report "Stok Habis": the sediaan out of stock in the unit (as monitoring_stok_habis counts them), by
-- name, with the day of the unit's last approved document that moved it (the one that emptied it) and
-- the number of its batches.
CREATE DEFINER=__OWNER__ PROCEDURE laporan_stok_habis(var_unit TEXT, var_keyword TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT s.sediaan_uuid, s.sediaan_nama, j.jenis_nama, sa.satuan_nama,
         DATE_FORMAT(h.terakhir, '%d-%m-%Y') AS habis_sejak, h.batch
    FROM (SELECT k.stok_sediaan, k.batch,
                 (SELECT MAX(m.trans_tanggal)
                    FROM trans_detail d JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid
                   WHERE d.transd_sediaan = k.stok_sediaan AND m.trans_unit = var_unit AND m.trans_status = '2')
                   AS terakhir
            FROM (SELECT stok_sediaan, COUNT(*) AS batch FROM stok WHERE stok_unit = var_unit
                   GROUP BY stok_sediaan HAVING MAX(stok_jumlah) = 0) k) h
    JOIN sediaan s ON s.sediaan_uuid = h.stok_sediaan
    JOIN jenis j ON j.jenis_uuid = s.sediaan_jenis_uuid
    JOIN satuan sa ON sa.satuan_uuid = s.sediaan_satuan_uuid
   WHERE h.terakhir IS NOT NULL AND s.sediaan_nama LIKE dok_pola(var_keyword)
   ORDER BY s.sediaan_nama, s.sediaan_uuid;
END$$

DELIMITER ;
