#pragma once

// The skin engine: holds one skin, a set of named skin objects ("Form", "Button", "ListBox",
// "Panel"), each a table of colours and metrics that the skinned controls paint with.
// The program's skin "Steel" is stored deflated inside the program and inflated on load.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

#include <stdexcept>

namespace ui {

// A skin that cannot be used: a damaged zlib stream, a bad description, a missing object or value.
class ESkinError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One skin object: its named colours and whole-number metrics.
class TSeSkinObject
{
public:
    TSeSkinObject() = default;
    explicit TSeSkinObject(const QString& name)
        : m_name(name)
    {}

    const QString& Name() const { return m_name; }
    // A value's colour or metric; a value the object lacks, or of the other kind, is an ESkinError.
    QColor Color(const QString& key) const;
    int Metric(const QString& key) const;

    bool HasColor(const QString& key) const { return m_colors.contains(key); }
    bool HasMetric(const QString& key) const { return m_metrics.contains(key); }
    void SetColor(const QString& key, const QColor& color) { m_colors.insert(key, color); }
    void SetMetric(const QString& key, int value) { m_metrics.insert(key, value); }

private:
    QString m_name;
    QHash<QString, QColor> m_colors;
    QHash<QString, int> m_metrics;
};

class TSeSkinEngine : public QObject
{
    Q_OBJECT
public:
    // Loads the stored skin "Steel".
    explicit TSeSkinEngine(QObject* parent = nullptr);
    ~TSeSkinEngine() override;

    // Replaces the skin with the stored skin "Steel".
    void LoadStoredSkin();
    // Replaces the skin with one from deflated (zlib) bytes. On any error the skin held so far stays
    // and an ESkinError starting "Skin data is damaged" is raised.
    void LoadFromData(const QByteArray& deflated);
    // The same from an already inflated description (UTF-8 text).
    void LoadFromText(const QByteArray& text);

    // The name the skin gives itself ("Steel").
    const QString& SkinName() const { return m_name; }
    // The skin object of that name; a missing object is an ESkinError.
    const TSeSkinObject& GetObjectByName(const QString& name) const;
    // The object of that name, or else the object kind every skin has (a control painting with an
    // object name the skin lacks still paints).
    const TSeSkinObject& ObjectOr(const QString& name, const QString& kind) const;

    // The engine that controls without an engine of their own paint with: the first engine alive,
    // or else one made on first use with the stored skin.
    static TSeSkinEngine* Default();

signals:
    // The skin was replaced; linked controls repaint.
    void SkinChanged();

private:
    void Parse(const QByteArray& text);

    QString m_name;
    QHash<QString, TSeSkinObject> m_objects;
};

// Inflates a zlib stream (at most 1 MiB out); a damaged stream is an ESkinError.
QByteArray InflateSkinData(const QByteArray& deflated);

} // namespace ui
