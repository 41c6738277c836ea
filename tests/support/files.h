#pragma once

// Files a test reads and writes: whole files, the settings store's folder and faults in it, and topic files.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Writes the whole file, making its folder first; false when that fails.
bool writeFile(const QString& path, const QByteArray& bytes);

// Topic `part`'s question and answer files, "<part>q.dat" and "<part>a.dat", in `folder`.
bool writeTopic(const QString& folder, int part, const QByteArray& questions, const QByteArray& answers);

// A fresh settings folder: XDG_CONFIG_HOME points into a temporary folder of its own, which the settings
// store's file is kept in.
class HiveFolder
{
public:
    HiveFolder();

    bool isValid() const { return m_dir.isValid(); }
    // The XDG_CONFIG_HOME.
    QString root() const { return m_dir.path(); }
    // The program's folder in it, the settings store's file, and the file a write goes to first.
    QString folder() const { return root() + QStringLiteral("/kvelor"); }
    QString file() const { return folder() + QStringLiteral("/HKEY_CURRENT_USER.reg"); }
    QString temporaryFile() const { return file() + QStringLiteral(".tmp"); }

    // Faults in the store, each undone by unblock(); false when it cannot be set up. blockFolder puts a
    // file (holding "not a folder") where the program's folder belongs, which must not exist yet, so no
    // key can be made; blockTemporaryFile puts a folder, not empty, where a write's temporary file goes,
    // so every write fails before the store's file changes.
    bool blockFolder() const;
    bool blockTemporaryFile() const;
    bool unblock() const;

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
