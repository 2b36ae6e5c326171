#!/usr/bin/env bash
# Makes data/lists/countries.db, the database the shipped company form lists
# its countries from (Tag "connectionsource=lists/countries.db;RECORDSET=Countries").
# Run it after changing the rows below; the result is committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/data/lists/countries.db"
mkdir -p "$(dirname "$out")"
rm -f "$out"
sqlite3 "$out" <<'SQL'
CREATE TABLE Countries (Name TEXT NOT NULL, Code TEXT NOT NULL);
INSERT INTO Countries (Name, Code) VALUES
  ('Austria', 'AT'), ('Belgium', 'BE'), ('Canada', 'CA'), ('Denmark', 'DK'), ('France', 'FR'),
  ('Germany', 'DE'), ('Ireland', 'IE'), ('Italy', 'IT'), ('Netherlands', 'NL'), ('Norway', 'NO'),
  ('Spain', 'ES'), ('Sweden', 'SE'), ('Switzerland', 'CH'), ('United Kingdom', 'GB'), ('United States', 'US');
VACUUM;
SQL
echo "made $out"
