-- Indexes that let the long lists read in their own order, without a sort.
-- The unit list shows the internal units before the external ones, each by name: the kind descending
-- ('i' before 'e', the only two kinds), then name and key; the index holds every column the list shows,
-- so the list is one ordered walk of this index.

SET NAMES utf8mb4;

ALTER TABLE unit ADD KEY IF NOT EXISTS ix_unit_daftar (unit_jenis DESC, unit_nama, unit_uuid);
