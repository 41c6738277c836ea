/*
 * Builds a skin from a zlib-deflated UTF-8 description and checks it before it is used. The
 * description has "[Object]" section headers and "key=value" lines. A "#" value becomes a colour
 * and any other value a whole-number metric. Parse fills local tables and copies them into the
 * engine only after the skin name and every required object, colour and metric are present, so a
 * failed load throws ESkinError and leaves the previous skin in place. Engines add themselves to a
 * static list when built, and Default() hands out the first engine in that list.
 */
#include "ui/skin/skinengine.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QStringDecoder>

#include <zlib.h>

#include <array>
#include <memory>

namespace ui::skindata {
// The stored skin's deflated bytes and their length; LoadStoredSkin wraps them with fromRawData,
// so they are read in place.
extern const unsigned char kSteelSkin[];
extern const std::size_t kSteelSkinSize;
} // namespace ui::skindata

namespace ui {

namespace {

// Largest inflated description: 1 << 20 = 1,048,576 bytes. It is checked after each chunk is
// appended, so an output that passes it is rejected rather than returned.
constexpr qsizetype kMaxSkinText = 1 << 20;
const char* const kDamaged = "Skin data is damaged";

[[noreturn]] void Damaged(const QString& detail)
{
    throw ESkinError(QStringLiteral("%1: %2").arg(QLatin1String(kDamaged), detail).toStdString());
}

// What the controls paint with: every skin must give these, with the kind of value named.
struct Required
{
    const char* object;
    const char* colors;
    const char* metrics;
};

// Each string lists key names separated by spaces. Parse splits them with SkipEmptyParts, so the
// empty metrics string of ListBox requires no metrics.
const std::array<Required, 4> kRequired = {{
    {"Form",
     "Frame FrameLight FrameDark CaptionTop CaptionBottom CaptionText ButtonTop ButtonBottom ButtonHotTop "
     "ButtonHotBottom ButtonPressedTop ButtonPressedBottom CloseHotTop CloseHotBottom ButtonBorder ButtonGlyph Client",
     "BorderWidth CaptionHeight CaptionFontSize ButtonSize"},
    {"Button",
     "Top Bottom HotTop HotBottom PressedTop PressedBottom DisabledTop DisabledBottom Border HotBorder "
     "DisabledBorder Light Dark Text DisabledText Focus",
     "Radius"},
    {"Panel",
     "Color Border Light Dark CaptionTop CaptionBottom CaptionLine CaptionText ButtonTop ButtonBottom "
     "ButtonHotTop ButtonHotBottom ButtonPressedTop ButtonPressedBottom ButtonBorder ButtonGlyph",
     "CaptionHeight ButtonSize"},
    {"ListBox", "Color Light Dark OuterDark Text SelectedTop SelectedBottom SelectedText Hot DisabledText", ""},
}};

// A function-local static list of live engines in construction order. The constructor appends to
// it, the destructor removes from it, and Default() reads its first entry.
QList<TSeSkinEngine*>& Engines()
{
    static QList<TSeSkinEngine*> engines;
    return engines;
}

} // namespace

// Looks only in the colour table, so a key that the description gave as a metric still throws
// here.
QColor TSeSkinObject::Color(const QString& key) const
{
    const auto it = m_colors.constFind(key);
    if (it == m_colors.constEnd()) {
        throw ESkinError(QStringLiteral("Skin object %1 has no colour %2").arg(m_name, key).toStdString());
    }
    return *it;
}

int TSeSkinObject::Metric(const QString& key) const
{
    const auto it = m_metrics.constFind(key);
    if (it == m_metrics.constEnd()) {
        throw ESkinError(QStringLiteral("Skin object %1 has no metric %2").arg(m_name, key).toStdString());
    }
    return *it;
}

// Inflates the whole input into 16 KiB chunks. The guard calls inflateEnd on every exit, including
// the exceptions thrown by Damaged.
QByteArray InflateSkinData(const QByteArray& deflated)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        Damaged(QStringLiteral("cannot start zlib"));
    }
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, inflateEnd);
    // zlib's next_in is a non-const pointer, so the const has to be cast away to point it at the
    // input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.constData()));
    stream.avail_in = static_cast<uInt>(deflated.size());

    QByteArray out;
    std::array<char, 16384> chunk{};
    int result = Z_OK;
    // Each pass resets the output window to the whole chunk and stops once zlib reports the end of
    // the stream.
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            // Z_BUF_ERROR here means the input ended before the stream did.
            Damaged(result == Z_BUF_ERROR ? QStringLiteral("the compressed stream is cut short")
                                          : QStringLiteral("bad compressed stream (%1)")
                                                .arg(QString::fromLatin1(stream.msg ? stream.msg : "zlib error")));
        }
        // Bytes produced in this pass are the chunk size minus the space left, e.g. 16384 - 1000 =
        // 15384.
        out.append(chunk.data(), static_cast<qsizetype>(chunk.size() - stream.avail_out));
        if (out.size() > kMaxSkinText) {
            Damaged(QStringLiteral("the description is larger than 1 MiB"));
        }
    }
    // The deflated stream ended but input remains, so trailing bytes are rejected rather than
    // ignored.
    if (stream.avail_in != 0) {
        Damaged(QStringLiteral("bytes follow the compressed stream"));
    }
    return out;
}

TSeSkinEngine::TSeSkinEngine(QObject* parent)
    : QObject(parent)
{
    // The stored skin loads before the engine registers, so if it throws, no half-built engine is
    // left in the list.
    LoadStoredSkin();
    Engines().append(this);
}

TSeSkinEngine::~TSeSkinEngine()
{
    Engines().removeAll(this);
}

void TSeSkinEngine::LoadStoredSkin()
{
    LoadFromData(QByteArray::fromRawData(reinterpret_cast<const char*>(skindata::kSteelSkin),
                                         static_cast<qsizetype>(skindata::kSteelSkinSize)));
}

void TSeSkinEngine::LoadFromData(const QByteArray& deflated)
{
    LoadFromText(InflateSkinData(deflated));
}

void TSeSkinEngine::LoadFromText(const QByteArray& text)
{
    // Parse throws before the emit, so SkinChanged fires only after a successful replacement.
    Parse(text);
    emit SkinChanged();
}

const TSeSkinObject& TSeSkinEngine::GetObjectByName(const QString& name) const
{
    const auto it = m_objects.constFind(name);
    if (it == m_objects.constEnd()) {
        throw ESkinError(QStringLiteral("Skin object %1 not found").arg(name).toStdString());
    }
    return *it;
}

const TSeSkinObject& TSeSkinEngine::ObjectOr(const QString& name, const QString& kind) const
{
    const auto it = m_objects.constFind(name);
    // E.g. ObjectOr("BigButton", "Button") returns "Button" when the skin has no "BigButton"; if
    // the kind itself is missing, GetObjectByName throws.
    return it != m_objects.constEnd() ? *it : GetObjectByName(kind);
}

TSeSkinEngine* TSeSkinEngine::Default()
{
    if (!Engines().isEmpty()) {
        return Engines().first();
    }
    // Made once and kept: controls may paint until the application ends.
    static QPointer<TSeSkinEngine> fallback;
    // The fallback registers itself in the list, so later calls return it from the first branch.
    // Once it is destroyed the QPointer reads null and a new one can be made.
    if (!fallback) {
        fallback = new TSeSkinEngine(QCoreApplication::instance());
    }
    return fallback;
}

void TSeSkinEngine::Parse(const QByteArray& text)
{
    QString description;
    {
        // Only UTF-8 text is a description; a stray binary file must not load as an empty skin.
        QStringDecoder decoder(QStringDecoder::Utf8);
        description = decoder.decode(text);
        // The UTF-8 decoder accepts NUL bytes, so they are rejected separately.
        if (decoder.hasError() || text.contains('\0')) {
            Damaged(QStringLiteral("the description is not UTF-8 text"));
        }
    }

    QString name;
    QHash<QString, TSeSkinObject> objects;
    QString section;
    const QStringList lines = description.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // trimmed() also removes the '\r' of CRLF line ends.
        const QString line = lines[i].trimmed();
        const int number = static_cast<int>(i + 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            // A header needs at least one character between its brackets; "[]" is rejected.
            if (!line.endsWith(QLatin1Char(']')) || line.size() < 3) {
                Damaged(QStringLiteral("line %1: bad section header").arg(number));
            }
            section = line.mid(1, line.size() - 2).trimmed();
            // "[Skin]" holds only skin-wide keys. Any other header starts a new object, and a
            // header already seen is an error.
            if (section != QLatin1String("Skin")) {
                if (objects.contains(section)) {
                    Damaged(QStringLiteral("line %1: object %2 given twice").arg(number).arg(section));
                }
                objects.insert(section, TSeSkinObject(section));
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // -1 means there is no '=' and 0 means the key is empty; both are errors.
        if (eq <= 0) {
            Damaged(QStringLiteral("line %1: no key=value").arg(number));
        }
        if (section.isEmpty()) {
            Damaged(QStringLiteral("line %1: value outside any object").arg(number));
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Only the Name key of [Skin] is used; its other keys are skipped.
        if (section == QLatin1String("Skin")) {
            if (key == QLatin1String("Name")) {
                name = value;
            }
            continue;
        }
        // The object already exists because it was inserted at its header. A repeated key replaces
        // the earlier value.
        TSeSkinObject& object = objects[section];
        if (value.startsWith(QLatin1Char('#'))) {
            const QColor color = QColor::fromString(value);
            // The value must be '#' plus six hex digits, e.g. "#1E90FF". The length check turns
            // away the shorter and longer forms that QColor also accepts.
            if (value.size() != 7 || !color.isValid()) {
                Damaged(QStringLiteral("line %1: bad colour %2").arg(number).arg(value));
            }
            object.SetColor(key, color);
        } else {
            bool ok = false;
            const int metric = value.toInt(&ok);
            // Metrics must be integers from 0 to 1000; "12px" fails toInt.
            if (!ok || metric < 0 || metric > 1000) {
                Damaged(QStringLiteral("line %1: bad value %2").arg(number).arg(value));
            }
            object.SetMetric(key, metric);
        }
    }

    if (name.isEmpty()) {
        Damaged(QStringLiteral("the skin has no name"));
    }
    // Missing required items are reported in table order: the object first, then its colours, then
    // its metrics.
    for (const Required& required : kRequired) {
        const QString objectName = QLatin1String(required.object);
        const auto it = objects.constFind(objectName);
        if (it == objects.constEnd()) {
            Damaged(QStringLiteral("object %1 is missing").arg(objectName));
        }
        for (const QString& key : QString::fromLatin1(required.colors).split(u' ', Qt::SkipEmptyParts)) {
            if (!it->HasColor(key)) {
                Damaged(QStringLiteral("object %1 lacks the colour %2").arg(objectName, key));
            }
        }
        for (const QString& key : QString::fromLatin1(required.metrics).split(u' ', Qt::SkipEmptyParts)) {
            if (!it->HasMetric(key)) {
                Damaged(QStringLiteral("object %1 lacks the metric %2").arg(objectName, key));
            }
        }
    }

    // Reached only if every check passed, which is what keeps the old skin intact on error.
    m_name = name;
    m_objects = std::move(objects);
}

} // namespace ui
