/*
 * Stands in for the platform shell: each OpenUrl or OpenProgram call is appended to the public
 * lists in call order and answered with the constructor's fixed result.
 */
#include "tests/support/recordingshell.h"

#include <QFile>

namespace testsupport {

RecordingShell::RecordingShell(bool succeeds)
    : m_succeeds(succeeds)
{}

bool RecordingShell::OpenUrl(const QString& url)
{
    urls << url;
    return m_succeeds;
}

bool RecordingShell::OpenProgram(const std::string& program, const std::string& workingFolder)
{
    programs.append({QFile::decodeName(program.c_str()), QFile::decodeName(workingFolder.c_str())});
    return m_succeeds;
}

} // namespace testsupport
