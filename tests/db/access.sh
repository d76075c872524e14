#!/usr/bin/env bash
# The application account reaches the data only through the procedures: no table can be read or
# written directly, and every routine runs with its definer's rights.
source "$(dirname "$0")/lib.sh"

tables=$(root_sql "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$DB' ORDER BY TABLE_NAME")
[ -n "$tables" ] || { echo "no tables found" >&2; exit 1; }
for t in $tables; do
  expect_error "app cannot SELECT from $t" "SELECT * FROM \`$t\` LIMIT 1" "denied"
  expect_error "app cannot DELETE from $t" "DELETE FROM \`$t\`" "denied"
  expect_error "app cannot UPDATE $t" "UPDATE \`$t\` SET $(root_sql "SELECT COLUMN_NAME FROM information_schema.COLUMNS
    WHERE TABLE_SCHEMA = '$DB' AND TABLE_NAME = '$t' ORDER BY ORDINAL_POSITION LIMIT 1") = NULL" "denied"
done
expect_error "app cannot create a table" "CREATE TABLE x_uji (id INT PRIMARY KEY)" "denied"
expect_error "app cannot drop a procedure" "DROP PROCEDURE login_cek" "denied"
expect_error "app cannot read the account table" "SELECT * FROM mysql.user" "denied"

check "every routine runs with its definer's rights, defined by the owner account" "" "$(root_sql "
  SELECT ROUTINE_NAME FROM information_schema.ROUTINES
   WHERE ROUTINE_SCHEMA = '$DB' AND (SECURITY_TYPE <> 'DEFINER' OR DEFINER <> 'farmasi_owner@localhost')")"
check "the app account holds no right but EXECUTE" "" "$(root_sql "
  SELECT CONCAT(GRANTEE, ' ', PRIVILEGE_TYPE) FROM information_schema.SCHEMA_PRIVILEGES
   WHERE GRANTEE LIKE '''farmasi_app''@%' AND PRIVILEGE_TYPE <> 'EXECUTE'
  UNION ALL
  SELECT CONCAT(GRANTEE, ' ', PRIVILEGE_TYPE) FROM information_schema.TABLE_PRIVILEGES
   WHERE GRANTEE LIKE '''farmasi_app''@%'
  UNION ALL
  SELECT CONCAT(GRANTEE, ' ', PRIVILEGE_TYPE) FROM information_schema.USER_PRIVILEGES
   WHERE GRANTEE LIKE '''farmasi_app''@%' AND PRIVILEGE_TYPE <> 'USAGE'")"

finish
