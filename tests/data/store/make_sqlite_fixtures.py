#!/usr/bin/env python3
"""Writes schema_v0.sqlite: a projects file from before the schema had a version number.

The tables are those of version 1; user_version is 0. One project with two images, and one
image that no project links any more. Run from this folder; the output is committed.
"""
import os
import sqlite3
import uuid

NAME = "schema_v0.sqlite"
if os.path.exists(NAME):
    os.remove(NAME)

db = sqlite3.connect(NAME)
db.execute("PRAGMA page_size = 512")
db.executescript("""
CREATE TABLE PromptStabilityData (
    _key INTEGER PRIMARY KEY, _id BLOB NOT NULL UNIQUE, cfgScale INTEGER NOT NULL,
    egine TEXT NOT NULL, height INTEGER NOT NULL, width INTEGER NOT NULL, propmt TEXT,
    sampler TEXT NOT NULL, steps INTEGER NOT NULL, isDraft INTEGER NOT NULL);
CREATE TABLE ResultImage (
    _key INTEGER PRIMARY KEY, _id BLOB NOT NULL UNIQUE, imageName TEXT,
    seed INTEGER NOT NULL, url TEXT, date INTEGER);
CREATE TABLE TryTheseIdeasData (_key INTEGER PRIMARY KEY, _id BLOB NOT NULL UNIQUE);
CREATE TABLE PromptStabilityData_resultImages (
    owner INTEGER NOT NULL REFERENCES PromptStabilityData(_key) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    target INTEGER NOT NULL REFERENCES ResultImage(_key) ON DELETE CASCADE,
    PRIMARY KEY (owner, position)) WITHOUT ROWID;
CREATE TABLE TryTheseIdeasData_data (
    owner INTEGER NOT NULL REFERENCES TryTheseIdeasData(_key) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    target INTEGER NOT NULL REFERENCES PromptStabilityData(_key) ON DELETE CASCADE,
    PRIMARY KEY (owner, position)) WITHOUT ROWID;
""")
project = uuid.UUID("00000000-0000-4000-8000-000000000001").bytes
images = [uuid.UUID(f"00000000-0000-4000-8000-00000000001{i}").bytes for i in range(3)]
db.execute("INSERT INTO PromptStabilityData VALUES (1, ?, 9, 'Stable Diffusion XL', 768, 512, "
           "'a lighthouse at dawn', 'k_euler', 40, 1)", (project,))
db.execute("INSERT INTO ResultImage VALUES (1, ?, NULL, 34725, 'https://images.example/a.png', 1700000000)",
           (images[0],))
db.execute("INSERT INTO ResultImage VALUES (2, ?, NULL, 34725, 'https://images.example/b.png', NULL)",
           (images[1],))
db.execute("INSERT INTO ResultImage VALUES (3, ?, NULL, 34725, 'https://images.example/unlinked.png', NULL)",
           (images[2],))
db.execute("INSERT INTO PromptStabilityData_resultImages VALUES (1, 0, 1)")
db.execute("INSERT INTO PromptStabilityData_resultImages VALUES (1, 3, 2)")
db.execute("PRAGMA user_version = 0")
db.commit()
db.execute("VACUUM")
db.close()
