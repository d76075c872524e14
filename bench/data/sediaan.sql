-- The sediaan list's data: @n catalogue items named "BenchSed ...", with their own kind, unit of measure,
-- programme and funding source. Everything of this data set is named "BenchSed" (the stock picker's units
-- "BenchSed Unit ..." with their documents and batches too); a half-made set is removed first.
SET NAMES utf8mb4;
DELETE d FROM trans_detail d JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid
  JOIN unit u ON u.unit_uuid = m.trans_unit WHERE u.unit_nama LIKE 'BenchSed %';
DELETE m FROM trans_master m JOIN unit u ON u.unit_uuid = m.trans_unit WHERE u.unit_nama LIKE 'BenchSed %';
DELETE k FROM stok k JOIN unit u ON u.unit_uuid = k.stok_unit WHERE u.unit_nama LIKE 'BenchSed %';
DELETE FROM unit WHERE unit_nama LIKE 'BenchSed %';
DELETE FROM sediaan WHERE sediaan_nama LIKE 'BenchSed %';
DELETE FROM jenis WHERE jenis_nama LIKE 'BenchSed %';
DELETE FROM satuan WHERE satuan_nama LIKE 'BenchSed %';
DELETE FROM program WHERE program_nama LIKE 'BenchSed %';
DELETE FROM sumberdana WHERE dana_nama LIKE 'BenchSed %';
SET @j = UUID(); INSERT INTO jenis VALUES (@j, 'BenchSed Jenis');
SET @s = UUID(); INSERT INTO satuan VALUES (@s, 'BenchSed Satuan');
SET @p = UUID(); INSERT INTO program VALUES (@p, 'BenchSed Program');
SET @d = UUID(); INSERT INTO sumberdana VALUES (@d, 'BenchSed Dana');
INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, sediaan_satuan_uuid, sediaan_dosis, sediaan_nusp,
                     sediaan_generik, sediaan_program, sediaan_program_uuid, sediaan_ketersediaan, sediaan_narkotika,
                     sediaan_psikotropika, sediaan_prioritas, sediaan_klasifikasi, sediaan_komposisi)
SELECT UUID(), CONCAT('BenchSed ', LPAD(seq, 6, '0'), ' Tablet Salut Selaput ', seq % 1000, ' mg'), @j, @s,
       1 + seq % 100, IF(seq % 5 = 0, '', CONCAT('NUSP-', seq)), seq % 2, IF(seq % 7 = 0, '1', '0'),
       IF(seq % 7 = 0, @p, NULL), IF(seq % 3 = 0, '1', '0'), IF(seq % 11 = 0, '1', '0'), IF(seq % 13 = 0, '1', '0'),
       seq % 3, (seq + 1) % 3, CONCAT('Komposisi ', seq, ' mg zat aktif per tablet')
  FROM seq_1_to_1000000 WHERE seq <= @n;
ANALYZE TABLE sediaan;
