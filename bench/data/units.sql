-- The unit list's data: @n units named "BenchUnit ...", of believable and varied lengths, both kinds.
-- Everything of this data set is named "BenchUnit", so that it never touches another benchmark's rows;
-- a half-made set is removed first.
SET NAMES utf8mb4;
DELETE FROM unit WHERE unit_nama LIKE 'BenchUnit %';
INSERT INTO unit (unit_uuid, unit_nama, unit_jenis)
SELECT UUID(),
       CONCAT('BenchUnit ', LPAD(seq, 6, '0'), ' ',
              ELT(1 + seq % 6, 'Puskesmas', 'Puskesmas Pembantu', 'Klinik Pratama', 'Apotek',
                  'Rumah Sakit Umum Daerah', 'Gudang Farmasi'),
              ' Kecamatan ', ELT(1 + seq % 7, 'Coblong', 'Sukajadi', 'Cibeunying Kidul', 'Bojongloa Kaler',
                                  'Andir', 'Kiaracondong', 'Ujungberung'),
              REPEAT(' Blok C', seq % 4)),
       IF(seq % 3 = 0, 'e', 'i')
  FROM seq_1_to_1000000 WHERE seq <= @n;
ANALYZE TABLE unit;
