#pragma once

// Font files added for the time of the run (AddFontResource, RemoveFontResource) and the faces the forms
// name, mapped to faces this system has. Needs a QGuiApplication.

#include <QFont>
#include <QString>

#include <string>
#include <thread>

namespace platform {

// Reads the system's font configuration (fontconfig's configuration files and font caches) on a thread
// of its own, so that it is ready by the time the first font is added or drawn; meanwhile the program
// goes on, typically connecting to the display. Needs no application object. Wait() (or the destructor)
// joins the thread; the configuration read is the one every later font lookup uses.
class FontConfigurationLoader
{
public:
    FontConfigurationLoader();
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader&) = delete;
    FontConfigurationLoader& operator=(const FontConfigurationLoader&) = delete;

    void Wait();

private:
    std::thread m_thread;
};

// Adds the font file for this program; nonzero on success, 0 when the file is missing or no font.
// A file named "comic.ttf" provides the face "Comic Sans MS" while it stays added. The path is the
// system's bytes, as the program folder gives it; a QString path is encoded as QFile does.
int AddFontResource(const std::string& path);
int AddFontResource(const QString& path);

// Removes a font file by the full path under which it was added; false when that path is not added.
bool RemoveFontResource(const std::string& path);
bool RemoveFontResource(const QString& path);

// Maps "MS Sans Serif" and "Arial" to free faces. Idempotent. "Comic Sans MS" is mapped only while
// comic.ttf is added; without it the system's font matching chooses the substitute.
void InstallFaceSubstitutions();

// A font of the face with a height as the forms give it: -N is N pixels, S > 0 is S points at 96 dpi.
// 0 keeps the default size. While comic.ttf provides "Comic Sans MS", that face is drawn narrower to keep
// the widths the screens were laid out for.
QFont MakeFont(const QString& face, int height);

} // namespace platform
