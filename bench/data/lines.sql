-- The line list's data: one draft procurement document "BENCHLINES/<@n>" of the unit "BenchLines Unit" with
-- @n lines over the demo catalogue (every kind, medicines and chemicals), with and without wholesaler and
-- manufacturer, varied prices and attributions, and pairs of lines entered at the same moment. Everything of
-- this data set belongs to "BenchLines Unit"; a half-made set is removed first. Ends with the document's key.
SET NAMES utf8mb4;
DELETE d FROM trans_detail d JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid
  JOIN unit u ON u.unit_uuid = m.trans_unit WHERE u.unit_nama = 'BenchLines Unit';
DELETE m FROM trans_master m JOIN unit u ON u.unit_uuid = m.trans_unit WHERE u.unit_nama = 'BenchLines Unit';
DELETE FROM unit WHERE unit_nama = 'BenchLines Unit';
SET @u = UUID(); INSERT INTO unit VALUES (@u, 'BenchLines Unit', 'i');
SELECT MIN(dana_uuid) INTO @d FROM sumberdana;
SET @t = UUID();
INSERT INTO trans_master (trans_uuid, trans_kode, trans_unit, trans_sumberdana, trans_tanggal, trans_no,
                          trans_keterangan, trans_status, trans_dibuat, trans_dibuat_oleh, trans_diubah,
                          trans_diubah_oleh)
VALUES (@t, 'pengadaan', @u, @d, '2026-01-15 08:00:00', CONCAT('BENCHLINES/', @n), 'bench', '0', NOW(3), 'bench',
        NOW(3), 'bench');
CREATE TEMPORARY TABLE bs (rn INT PRIMARY KEY AUTO_INCREMENT, sed CHAR(36));
INSERT INTO bs (sed) SELECT sediaan_uuid FROM sediaan WHERE sediaan_nama NOT LIKE 'Bench%' ORDER BY sediaan_uuid;
CREATE TEMPORARY TABLE bp (rn INT PRIMARY KEY AUTO_INCREMENT, pbf CHAR(36));
INSERT INTO bp (pbf) SELECT pbf_uuid FROM pbf ORDER BY pbf_uuid;
CREATE TEMPORARY TABLE br (rn INT PRIMARY KEY AUTO_INCREMENT, prcp CHAR(36));
INSERT INTO br (prcp) SELECT prcp_uuid FROM principal ORDER BY prcp_uuid;
SELECT COUNT(*) INTO @ns FROM bs; SELECT COUNT(*) INTO @np FROM bp; SELECT COUNT(*) INTO @nr FROM br;
INSERT INTO trans_detail (transd_uuid, transd_trans_uuid, transd_sediaan, transd_pbf, transd_principal,
                          transd_sumberdana, transd_batch, transd_expired, transd_qty, transd_hargasatuan,
                          transd_atribusi, transd_nilai_atribusi, transd_hargaperolehan, transd_dibuat,
                          transd_dibuat_oleh, transd_diubah, transd_diubah_oleh)
SELECT UUID(), @t, s.sed, IF(q.seq % 5 = 0, NULL, p.pbf), IF(q.seq % 7 = 0, NULL, r.prcp), @d,
       CONCAT('BN-', LPAD(q.seq, 6, '0')), '2029-06-30', 1 + q.seq % 99991,
       (100 + (q.seq * 37) % 2500000) + 0.5 + (q.seq % 3) / 100, q.seq % 15,
       ROUND(((100 + (q.seq * 37) % 2500000) + 0.5 + (q.seq % 3) / 100) * (q.seq % 15) / 100, 2),
       ROUND(((100 + (q.seq * 37) % 2500000) + 0.5 + (q.seq % 3) / 100) * (100 + q.seq % 15) / 100, 2),
       '2026-01-15 08:00:00' + INTERVAL (q.seq DIV 2) SECOND, 'bench', NOW(3), 'bench'
  FROM seq_1_to_1000000 q
  JOIN bs s ON s.rn = 1 + q.seq % @ns
  JOIN bp p ON p.rn = 1 + q.seq % @np
  JOIN br r ON r.rn = 1 + q.seq % @nr
 WHERE q.seq <= @n;
DROP TEMPORARY TABLE bs, bp, br;
ANALYZE TABLE trans_master, trans_detail;
SELECT @t;
