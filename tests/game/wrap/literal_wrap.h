#pragma once

// The wrapping exactly as described step by step, kept as the reference that game::WrapText must
// match: each line is found by shortening the whole rest one character at a time.

#include "platform/codepage/codepage.h"
#include "ui/text/canvas.h"
#include "ui/text/text.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QString>
#include <QStringList>

#include <string_view>

namespace wraptest {

inline int LiteralWrapText(ui::TCanvas& canvas, const QRect& rect, QString& text)
{
    const auto measure = [&canvas](const QString& s, QRect& r) { canvas.DrawText(s, r, ui::DT_CALCRECT); };
    const int width = rect.width();
    QRect r(0, 0, 0, 0);
    QString lines;
    QString rest = text;
    measure(rest, r);
    while (r.width() + 6 >= width && !rest.isEmpty()) {
        QString line = rest;
        measure(line, r);
        while (r.width() + 6 > width && line.size() > 1) {
            line.chop(1);
            measure(line, r);
        }
        const qsizetype blank = line.lastIndexOf(u' ');
        if (blank >= 0) {
            line.truncate(blank + 1);
        }
        rest.remove(0, line.size());
        lines += line;
        lines += QStringLiteral("\r\n");
        measure(rest, r);
    }
    text = lines + rest;
    measure(text, r);
    return r.height();
}

// Every question and answer of the topic files (*.dat, Windows-1251, CR LF) in dataDir.
inline QStringList TopicTexts(const QString& dataDir)
{
    QStringList texts;
    const QDir dir(dataDir);
    for (const QString& name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray bytes = file.readAll();
        QStringList lines = platform::FromCp1251(std::string_view(bytes.constData(), std::size_t(bytes.size())))
                                .split(QStringLiteral("\r\n"));
        lines.removeFirst(); // the count
        for (const QString& line : lines) {
            if (!line.isEmpty()) {
                texts << line;
            }
        }
    }
    return texts;
}

} // namespace wraptest
