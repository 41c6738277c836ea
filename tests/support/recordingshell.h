#pragma once

// A shell that opens nothing: it notes every URL and program it is asked to open and answers as told.

#include "platform/shell/shell.h"

#include <QList>
#include <QStringList>

namespace testsupport {

class RecordingShell : public platform::Shell
{
public:
    struct Program
    {
        QString program;
        QString workingFolder;
    };

    // `succeeds`: what every request answers.
    explicit RecordingShell(bool succeeds = false);

    bool OpenUrl(const QString& url) override;
    bool OpenProgram(const std::string& program, const std::string& workingFolder) override;

    QStringList urls;
    QList<Program> programs;

private:
    bool m_succeeds;
};

} // namespace testsupport
