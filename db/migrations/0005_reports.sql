-- The stock reports read a unit's approved documents of a period: this index finds them by unit, status and
-- date, so a report of a recent period reads the recent documents only, however long the history before it.
ALTER TABLE trans_master ADD KEY IF NOT EXISTS ix_trans_unit_status_tanggal (trans_unit, trans_status, trans_tanggal);
