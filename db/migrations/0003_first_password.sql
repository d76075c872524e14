-- Version 3. A password someone else chose (the first administrator's, set by the installer) must be
-- replaced by its user before the user changes anything: '1' until the user's own password change.
ALTER TABLE `user` ADD COLUMN IF NOT EXISTS user_ganti_sandi CHAR(1) NOT NULL DEFAULT '0' AFTER user_putaran;
