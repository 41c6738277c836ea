#pragma once

// Font files added for the time of the run (AddFontResource, RemoveFontResource) and the faces the layouts
// name, mapped to faces this system has. Needs a QGuiApplication.

#include <QFont>
#include <QString>

namespace platform {

// Adds the font file for this program; nonzero on success, 0 when the file is missing or no font.
// A file named "comic.ttf" provides the face "Comic Sans MS" while it stays added.
int AddFontResource(const QString& path);

// Removes a font file by the full path under which it was added; false when that path is not added.
bool RemoveFontResource(const QString& path);

// Maps "MS Sans Serif" and "Arial" to free faces. Idempotent. "Comic Sans MS" is mapped only while
// comic.ttf is added; without it the system's font matching chooses the substitute.
void InstallFaceSubstitutions();

// A font of the face with a height as the layouts give it: -N is N pixels, S > 0 is S points at 96 dpi.
// 0 keeps the default size.
QFont MakeFont(const QString& face, int height);

} // namespace platform
