/*
 * Reads and writes whole test files and sets up the settings folder tests run against.
 * HiveFolder's constructor points XDG_CONFIG_HOME at its own temporary folder, so the settings
 * store's file lands there, and the variable stays pointing there after the object is destroyed.
 * Its faults put a file or folder where the store expects the other kind, and unblock removes only
 * what has that wrong kind.
 */
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // The result of mkpath is not checked; if the folder cannot be made, open fails and false is
    // returned.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool writeTopic(const QString& folder, int part, const QByteArray& questions, const QByteArray& answers)
{
    return writeFile(folder + QStringLiteral("/%1q.dat").arg(part), questions) &&
           writeFile(folder + QStringLiteral("/%1a.dat").arg(part), answers);
}

HiveFolder::HiveFolder()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
}

bool HiveFolder::blockFolder() const
{
    return !QFileInfo::exists(folder()) && writeFile(folder(), "not a folder");
}

bool HiveFolder::blockTemporaryFile() const
{
    return QDir().mkpath(temporaryFile() + QStringLiteral("/inside"));
}

bool HiveFolder::unblock() const
{
    const bool folderFreed = !QFileInfo(folder()).isFile() || QFile::remove(folder());
    const bool temporaryFreed = !QFileInfo(temporaryFile()).isDir() || QDir(temporaryFile()).removeRecursively();
    return folderFreed && temporaryFreed;
}

} // namespace testsupport
