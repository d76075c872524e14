-- A stock picker unit of the "BenchSed" data set (after sediaan.sql): "BenchSed Unit <@lines>" with 300
-- batches on hand, @lines approved lines of history in documents of 1000 lines, and one used-up batch per
-- 100 lines. Ends with the unit's key.
SET NAMES utf8mb4;
SELECT dana_uuid INTO @d FROM sumberdana WHERE dana_nama = 'BenchSed Dana';
SET @u = UUID(); INSERT INTO unit VALUES (@u, CONCAT('BenchSed Unit ', @lines), 'e');
CREATE TEMPORARY TABLE bs (rn INT PRIMARY KEY, sed CHAR(36));
INSERT INTO bs SELECT rn, sediaan_uuid FROM (SELECT ROW_NUMBER() OVER (ORDER BY sediaan_nama) AS rn, sediaan_uuid
  FROM sediaan WHERE sediaan_nama LIKE 'BenchSed %') x WHERE rn <= 300;
INSERT INTO stok (stok_uuid, stok_unit, stok_sediaan, stok_batch, stok_expired, stok_sumberdana, stok_harga,
                  stok_jumlah, stok_diubah)
SELECT UUID(), @u, sed, CONCAT('BL', rn), '2028-06-30', @d, 1000 + rn, 50 + rn, NOW(3) FROM bs;
INSERT INTO stok (stok_uuid, stok_unit, stok_sediaan, stok_batch, stok_expired, stok_sumberdana, stok_harga,
                  stok_jumlah, stok_diubah)
SELECT UUID(), @u, b.sed, CONCAT('BD', s.seq), '2025-06-30', @d, 900, 0, NOW(3)
  FROM seq_1_to_1000000 s JOIN bs b ON b.rn = 1 + s.seq % 300 WHERE s.seq <= @lines DIV 100;
CREATE TEMPORARY TABLE bk (rn INT PRIMARY KEY AUTO_INCREMENT, stok CHAR(36), sed CHAR(36), batch VARCHAR(100),
                           ed DATE, harga DECIMAL(19,2));
INSERT INTO bk (stok, sed, batch, ed, harga)
SELECT stok_uuid, stok_sediaan, stok_batch, stok_expired, stok_harga FROM stok WHERE stok_unit = @u;
SELECT COUNT(*) INTO @nk FROM bk;
CREATE TEMPORARY TABLE bd (rn INT PRIMARY KEY, doc CHAR(36));
INSERT INTO bd SELECT seq, UUID() FROM seq_1_to_1000000 WHERE seq <= @lines DIV 1000;
INSERT INTO trans_master (trans_uuid, trans_kode, trans_unit, trans_sumberdana, trans_tanggal, trans_no,
                          trans_keterangan, trans_status, trans_dibuat, trans_dibuat_oleh, trans_diubah,
                          trans_diubah_oleh)
SELECT doc, 'pengadaan', @u, @d, '2024-01-01' + INTERVAL rn HOUR, CONCAT('BENCHSED/', rn), 'bench', '2', NOW(3),
       'bench', NOW(3), 'bench' FROM bd;
INSERT INTO trans_detail (transd_uuid, transd_trans_uuid, transd_sediaan, transd_sumberdana, transd_stok,
                          transd_batch, transd_expired, transd_qty, transd_hargasatuan, transd_atribusi,
                          transd_nilai_atribusi, transd_hargaperolehan, transd_dibuat, transd_dibuat_oleh,
                          transd_diubah, transd_diubah_oleh)
SELECT UUID(), d.doc, k.sed, @d, k.stok, k.batch, k.ed, 1, k.harga, 0, 0, k.harga, NOW(6), 'bench', NOW(3), 'bench'
  FROM bd d JOIN seq_1_to_1000 s JOIN bk k ON k.rn = 1 + (d.rn * 1000 + s.seq) % @nk;
DROP TEMPORARY TABLE bs, bk, bd;
ANALYZE TABLE stok, trans_master, trans_detail;
SELECT @u;
