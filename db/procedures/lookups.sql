-- Searches of the lookup dialogs: a keyword that matches part of the name in any letter case,
-- sent as typed (blanks included); rows in the order they are shown. The kinds, units of measure and
-- programmes offer exactly their master list, so their lookups call the list procedure.

DROP PROCEDURE IF EXISTS pilihJenis;
DROP PROCEDURE IF EXISTS pilihSatuan;
DROP PROCEDURE IF EXISTS pilihProgram;
DROP PROCEDURE IF EXISTS pilihPBF;
DROP PROCEDURE IF EXISTS pilihPrincipal;
DROP PROCEDURE IF EXISTS pilihUnit;
DROP PROCEDURE IF EXISTS pilihSediaan;

DELIMITER $$

CREATE DEFINER=__OWNER__ PROCEDURE pilihJenis(var_a TEXT)
SQL SECURITY DEFINER
BEGIN
  CALL jenis_tampildata(var_a);
END$$

CREATE DEFINER=__OWNER__ PROCEDURE pilihSatuan(var_a TEXT)
SQL SECURITY DEFINER
BEGIN
  CALL satuan_tampildata(var_a);
END$$

CREATE DEFINER=__OWNER__ PROCEDURE pilihProgram(var_a TEXT)
SQL SECURITY DEFINER
BEGIN
  CALL program_tampildata(var_a);
END$$

CREATE DEFINER=__OWNER__ PROCEDURE pilihPBF(var_a TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT pbf_uuid, pbf_nama
    FROM pbf
   WHERE LOCATE(IFNULL(var_a, '') COLLATE utf8mb4_unicode_520_ci, pbf_nama) > 0
   ORDER BY pbf_nama, pbf_uuid;
END$$

CREATE DEFINER=__OWNER__ PROCEDURE pilihPrincipal(var_a TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT prcp_uuid, prcp_nama
    FROM principal
   WHERE LOCATE(IFNULL(var_a, '') COLLATE utf8mb4_unicode_520_ci, prcp_nama) > 0
   ORDER BY prcp_nama, prcp_uuid;
END$$

-- Units: internal ones first, as in the unit list.
CREATE DEFINER=__OWNER__ PROCEDURE pilihUnit(var_a TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT unit_uuid,
         unit_nama,
         CASE unit_jenis WHEN 'i' THEN 'Internal' WHEN 'e' THEN 'Eksternal' ELSE '' END AS unit_jenis_formatted
    FROM unit
   WHERE LOCATE(IFNULL(var_a, '') COLLATE utf8mb4_unicode_520_ci, unit_nama) > 0
   ORDER BY unit_jenis = 'e', unit_nama, unit_uuid;
END$$

-- The whole catalogue, for the inbound line dialogs.
CREATE DEFINER=__OWNER__ PROCEDURE pilihSediaan(var_a TEXT)
SQL SECURITY DEFINER
BEGIN
  SELECT s.sediaan_uuid AS sed_uuid,
         s.sediaan_nama AS sed_nama,
         j.jenis_nama,
         t.satuan_nama
    FROM sediaan s
    JOIN jenis j ON j.jenis_uuid = s.sediaan_jenis_uuid
    JOIN satuan t ON t.satuan_uuid = s.sediaan_satuan_uuid
   WHERE LOCATE(IFNULL(var_a, '') COLLATE utf8mb4_unicode_520_ci, s.sediaan_nama) > 0
   ORDER BY s.sediaan_nama, s.sediaan_uuid;
END$$

DELIMITER ;
