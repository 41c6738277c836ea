#include "platform/fonts/fonts.h"
#include "platform/common/filebytes.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

constexpr std::string_view kComicFile = "comic.ttf";
const QString kComicFace = QStringLiteral("Comic Sans MS");
// The face in comic.ttf (Comfortaa) sets about 15 % wider than the Comic Sans MS the screens were laid out
// with; drawn this much narrower, labels, buttons and one-line questions keep the widths they were given.
constexpr int kComicStretch = 86;
// True while comic.ttf provides "Comic Sans MS".
bool g_comicAdded = false;

// Application font ids by the path they were added under.
std::map<std::string, int>& addedFonts()
{
    static std::map<std::string, int> fonts;
    return fonts;
}

bool isComicFile(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    return name.size() == kComicFile.size() &&
           std::equal(name.begin(), name.end(), kComicFile.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

} // namespace

FontConfigurationLoader::FontConfigurationLoader()
{
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the first font lookup reads the configuration itself.
    }
}

FontConfigurationLoader::~FontConfigurationLoader()
{
    Wait();
}

void FontConfigurationLoader::Wait()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

int AddFontResource(const std::string& path)
{
    if (path.empty() || addedFonts().contains(path)) {
        // Adding the same file again would hold a second copy under one path; the first one stays.
        return addedFonts().contains(path) ? 1 : 0;
    }
    QByteArray data;
    const bool read = ReadWholeFile(path, data, kAnyFileSize, FileKind::Regular) == 0;
    const int id = read ? QFontDatabase::addApplicationFontFromData(data) : -1;
    if (id < 0) {
        return 0;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return 0;
    }
    addedFonts().emplace(path, id);
    if (isComicFile(path)) {
        QFont::removeSubstitutions(kComicFace);
        QFont::insertSubstitution(kComicFace, families.first());
        g_comicAdded = true;
    }
    return 1;
}

int AddFontResource(const QString& path)
{
    return AddFontResource(QFile::encodeName(path).toStdString());
}

bool RemoveFontResource(const std::string& path)
{
    const auto it = addedFonts().find(path);
    if (it == addedFonts().end()) {
        return false;
    }
    const int id = it->second;
    addedFonts().erase(it);
    if (isComicFile(path)) {
        QFont::removeSubstitutions(kComicFace);
        g_comicAdded = false;
    }
    return QFontDatabase::removeApplicationFont(id);
}

bool RemoveFontResource(const QString& path)
{
    return RemoveFontResource(QFile::encodeName(path).toStdString());
}

void InstallFaceSubstitutions()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

QFont MakeFont(const QString& face, int height)
{
    QFont font(face);
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        font.setPixelSize((height * 96 + 36) / 72);
    }
    if (g_comicAdded && face.compare(kComicFace, Qt::CaseInsensitive) == 0) {
        font.setStretch(kComicStretch);
    }
    return font;
}

} // namespace platform
