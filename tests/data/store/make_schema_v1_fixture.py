#!/usr/bin/env python3
"""Writes schema_v1.sqlite: a projects file as version 1 of the application leaves it.

Version 1 tables, user_version 1, the prompt search index with its triggers, two projects (the
second with three pictures and a gap in their positions, left by a delete) and one more picture
that no project links. Run from this folder; the output is committed.
"""
import os
import sqlite3
import uuid

NAME = "schema_v1.sqlite"
if os.path.exists(NAME):
    os.remove(NAME)

db = sqlite3.connect(NAME)
db.execute("PRAGMA page_size = 1024")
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
CREATE INDEX PromptStabilityData_resultImages_target ON PromptStabilityData_resultImages(target);
CREATE TABLE TryTheseIdeasData_data (
    owner INTEGER NOT NULL REFERENCES TryTheseIdeasData(_key) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    target INTEGER NOT NULL REFERENCES PromptStabilityData(_key) ON DELETE CASCADE,
    PRIMARY KEY (owner, position)) WITHOUT ROWID;
CREATE INDEX TryTheseIdeasData_data_target ON TryTheseIdeasData_data(target);
CREATE VIRTUAL TABLE PromptStabilityData_search USING fts5(
    propmt, content='PromptStabilityData', content_rowid='_key',
    tokenize='unicode61 remove_diacritics 2');
CREATE TRIGGER PromptStabilityData_search_insert AFTER INSERT ON PromptStabilityData BEGIN
    INSERT INTO PromptStabilityData_search (rowid, propmt) VALUES (new._key, new.propmt);
END;
CREATE TRIGGER PromptStabilityData_search_delete AFTER DELETE ON PromptStabilityData BEGIN
    INSERT INTO PromptStabilityData_search (PromptStabilityData_search, rowid, propmt)
        VALUES ('delete', old._key, old.propmt);
END;
CREATE TRIGGER PromptStabilityData_search_update AFTER UPDATE OF propmt ON PromptStabilityData BEGIN
    INSERT INTO PromptStabilityData_search (PromptStabilityData_search, rowid, propmt)
        VALUES ('delete', old._key, old.propmt);
    INSERT INTO PromptStabilityData_search (rowid, propmt) VALUES (new._key, new.propmt);
END;
""")


def uid(n):
    return uuid.UUID(f"00000000-0000-4000-8000-{n:012d}").bytes


db.execute("INSERT INTO PromptStabilityData VALUES (1, ?, 7, 'Stable Diffusion v1.5', 512, 512, "
           "'a red fox in the snow', 'Automatic', 30, 1)", (uid(1),))
db.execute("INSERT INTO PromptStabilityData VALUES (2, ?, 9, 'Stable Diffusion XL', 768, 512, "
           "'a lighthouse at dawn', 'k_euler', 40, 1)", (uid(2),))
pictures = [
    (1, uid(11), 101, "https://images.example/fox.png", 1700000000),
    (2, uid(21), 201, "https://images.example/a.png", 1700000100),
    (3, uid(22), 202, "https://images.example/b.png", None),
    (4, uid(23), 203, "https://images.example/c.png", 1700000300),
    (5, uid(99), 34725, "https://images.example/unlinked.png", None),
]
for key, pid, seed, url, date in pictures:
    db.execute("INSERT INTO ResultImage VALUES (?, ?, NULL, ?, ?, ?)", (key, pid, seed, url, date))
db.execute("INSERT INTO PromptStabilityData_resultImages VALUES (1, 0, 1)")
db.execute("INSERT INTO PromptStabilityData_resultImages VALUES (2, 0, 2)")
# Position 1 was unlinked by a delete in the detail sheet: positions keep a gap.
db.execute("INSERT INTO PromptStabilityData_resultImages VALUES (2, 2, 3)")
db.execute("INSERT INTO PromptStabilityData_resultImages VALUES (2, 3, 4)")
db.execute("PRAGMA user_version = 1")
db.commit()
db.execute("VACUUM")
db.close()
