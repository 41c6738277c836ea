#pragma once

// Files a test reads and writes: whole files, the settings store's folder, and topic files.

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
    // The program's folder in it, and the settings store's file.
    QString folder() const { return root() + QStringLiteral("/kvelor"); }
    QString file() const { return folder() + QStringLiteral("/HKEY_CURRENT_USER.reg"); }

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
