#pragma once

#include <QByteArray>
#include <QString>

// Small fixtures of a failing disk, for tests that run as an ordinary user or as root.

// Overwrites `count` pages of the SQLite file at `path` with bytes that are no page, starting at the page
// `fraction` of the way through the file. Page 1, which holds the header, is never touched. Returns the
// file's bytes afterwards; empty when the file is too small (or cannot be written).
QByteArray damageDatabasePages(const QString& path, double fraction, int count);

// The whole file, or empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// Makes a file impossible for this process to open for writing while it lives: without write permission for an
// ordinary user, and with the immutable attribute for root (whom permissions do not stop). isActive() is false
// when neither can be set here (root on a file system without the attribute): the test must skip then.
class UnwritableFile {
public:
    explicit UnwritableFile(QString path);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    bool isActive() const { return m_active; }

private:
    bool setImmutable(bool immutable) const;

    QString m_path;
    bool m_asRoot;
    bool m_active = false;
};

// Lets no file of this process grow past `bytes` while it lives (RLIMIT_FSIZE): a write beyond fails as on a
// full disk, with the system's EFBIG ("File too large") rather than ENOSPC, which only a real full file system
// gives. The signal the kernel sends with it is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_previousLimit;
    void (*m_previousHandler)(int);
};
