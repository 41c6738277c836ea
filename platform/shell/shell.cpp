#include "platform/shell/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

class SystemShell : public Shell
{
public:
    bool OpenUrl(const QString& url) override
    {
        const QUrl parsed(url, QUrl::TolerantMode);
        if (url.isEmpty() || !parsed.isValid()) {
            return false;
        }
        return QDesktopServices::openUrl(parsed);
    }

    bool OpenProgram(const QString& program, const QString& workingFolder) override
    {
        // A name without a folder would be looked up on PATH; only program files are opened.
        const QFileInfo file(program);
        if (program.isEmpty() || !file.isFile() || !file.isExecutable()) {
            return false;
        }
        QProcess process;
        process.setProgram(file.absoluteFilePath());
        process.setWorkingDirectory(workingFolder);
        return process.startDetached();
    }
};

Shell& systemShell()
{
    static SystemShell shell;
    return shell;
}

Shell* currentShell = nullptr;

} // namespace

Shell& CurrentShell()
{
    return currentShell ? *currentShell : systemShell();
}

Shell* SetShell(Shell* shell)
{
    Shell* previous = &CurrentShell();
    currentShell = shell;
    return previous;
}

bool ShellOpenUrl(const QString& url)
{
    return CurrentShell().OpenUrl(url);
}

bool ShellOpenProgram(const QString& program, const QString& workingFolder)
{
    return CurrentShell().OpenProgram(program, workingFolder);
}

} // namespace platform
