#pragma once

// Opening things as the desktop shell does: a URL in its program, a program file in a working folder.
// Results are returned, never thrown. Tests install a recording Shell in place of the system's.

#include <QString>

#include <string>

namespace platform {

class Shell
{
public:
    virtual ~Shell() = default;
    // Opens the URL with the desktop's program for it; false when it could not be handed over.
    virtual bool OpenUrl(const QString& url) = 0;
    // Starts the program file detached, in workingFolder, with no arguments and through no shell. Both
    // paths are the system's bytes (a program folder's name need not be UTF-8); false when the program
    // could not be started.
    virtual bool OpenProgram(const std::string& program, const std::string& workingFolder) = 0;
};

// The shell in use; the system's unless a test installed another.
Shell& CurrentShell();
// Installs a shell (null: the system's again) and returns the one it replaces. The caller keeps ownership.
Shell* SetShell(Shell* shell);

bool ShellOpenUrl(const QString& url);
bool ShellOpenProgram(const std::string& program, const std::string& workingFolder);

} // namespace platform
