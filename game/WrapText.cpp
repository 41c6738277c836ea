#include "game/WrapText.h"

#include "ui/text/canvas.h"
#include "ui/text/text.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace game {

namespace {

constexpr int Spare = 6;

// DT_CALCRECT into r, whose left and top stay 0; an empty text leaves r as it was.
void Measure(TWrapMetrics& metrics, const QString& text, QRect& r)
{
    if (!text.isEmpty()) {
        r.setSize(metrics.Measure(text));
    }
}

// The wrapping step by step: each line is found by shortening the whole rest one character at a
// time, which measures the rest over and over. Kept for texts with line breaks of their own, whose
// measured width is that of their widest line.
int WrapByShortening(TWrapMetrics& metrics, int width, QString& text)
{
    QRect r(0, 0, 0, 0);
    QString lines;
    QString rest = text;
    Measure(metrics, rest, r);
    // An empty rest leaves the measurement as it was, so the loop also ends on the rest itself.
    while (r.width() + Spare >= width && !rest.isEmpty()) {
        QString line = rest;
        Measure(metrics, line, r);
        // One character always goes, so a width too narrow for any character cannot stall the loop.
        while (r.width() + Spare > width && line.size() > 1) {
            line.chop(1);
            Measure(metrics, line, r);
        }
        const qsizetype blank = line.lastIndexOf(u' ');
        if (blank >= 0) {
            line.truncate(blank + 1);
        }
        rest.remove(0, line.size());
        lines += line;
        lines += QStringLiteral("\r\n");
        Measure(metrics, rest, r);
    }
    text = lines + rest;
    Measure(metrics, text, r);
    return r.height();
}

// Each character's advance, asked of the metrics once.
class Advances
{
public:
    explicit Advances(TWrapMetrics& metrics)
        : m_metrics(metrics)
    {
        m_common.fill(-1);
    }

    qreal Of(QChar c)
    {
        const char16_t code = c.unicode();
        if (code < m_common.size()) {
            qreal& advance = m_common[code];
            if (advance < 0) {
                advance = std::max<qreal>(0, m_metrics.Advance(c));
            }
            return advance;
        }
        const auto found = m_other.constFind(code);
        if (found != m_other.cend()) {
            return *found;
        }
        return *m_other.insert(code, std::max<qreal>(0, m_metrics.Advance(c)));
    }

private:
    TWrapMetrics& m_metrics;
    std::array<qreal, 0x480> m_common; // Latin and Cyrillic; -1 until asked
    QHash<char16_t, qreal> m_other;
};

// Guessed widths of the leading pieces of a rest: the sums of the advances of the characters that
// DrawText shows ("&" hides itself and shows the next character, a lone "&" at the end shows
// nothing). Summed as far as asked, so each character is taken once.
class Guesses
{
public:
    explicit Guesses(Advances& advances)
        : m_advances(advances)
    {}

    void Start(QStringView rest)
    {
        m_rest = rest;
        m_sums.assign(1, 0);
        m_prefix = false;
    }

    qreal Of(qsizetype count)
    {
        while (Summed() < count) {
            Add();
        }
        return m_sums[std::size_t(count)];
    }

    // The longest piece from `from` to `to` characters whose guess is at most limit; from − 1 if none.
    qsizetype Longest(qreal limit, qsizetype from, qsizetype to)
    {
        if (from > to) {
            return from - 1;
        }
        while (Summed() < to && m_sums.back() <= limit) {
            Add();
        }
        // The sums never fall, so the pieces within the limit come first.
        const auto begin = m_sums.begin() + from;
        const auto end = m_sums.begin() + std::min(to, Summed()) + 1;
        return qsizetype(std::upper_bound(begin, end, limit) - m_sums.begin()) - 1;
    }

private:
    qsizetype Summed() const { return qsizetype(m_sums.size()) - 1; }

    void Add()
    {
        const QChar c = m_rest[Summed()];
        qreal advance = 0;
        if (m_prefix) {
            m_prefix = false;
            advance = m_advances.Of(c);
        } else if (c == u'&') {
            m_prefix = true;
        } else {
            advance = m_advances.Of(c);
        }
        m_sums.push_back(m_sums.back() + advance);
    }

    Advances& m_advances;
    QStringView m_rest;
    std::vector<qreal> m_sums; // m_sums[n]: the guess for the first n characters
    bool m_prefix = false;
};

} // namespace

QSize TFontWrapMetrics::Measure(const QString& text)
{
    QRect r(0, 0, 0, 0);
    ui::DrawText(nullptr, m_font, text, r, ui::DT_CALCRECT);
    return r.size();
}

qreal TFontWrapMetrics::Advance(QChar c)
{
    return QFontMetricsF(m_font).horizontalAdvance(c);
}

int WrapText(ui::TCanvas& canvas, const QRect& rect, QString& text)
{
    TFontWrapMetrics metrics(canvas.Font);
    return WrapText(metrics, rect.width(), text);
}

// Each line is the longest leading piece of the rest that fits (at least one character), cut back
// to its last blank. A piece grows no narrower by a further character, so the longest that fits is
// the one whose next character makes it too wide. The advances summed guess where that is, and
// measuring the piece and the piece one longer settles it; a guess that is off is shifted by how
// far it was off, and after a few misses the pieces are halved. So each character is measured about
// twice, and the rest is never measured whole while it is longer than a line.
int WrapText(TWrapMetrics& metrics, int width, QString& text)
{
    if (text.contains(u'\r') || text.contains(u'\n')) {
        return WrapByShortening(metrics, width, text);
    }
    const qint64 fit = qint64(width) - Spare; // widest piece that fits
    Advances advances(metrics);
    Guesses guesses(advances);
    const qsizetype size = text.size();
    QString lines;
    qsizetype lineCount = 0;
    int lineHeight = 0;
    qsizetype pos = 0;
    // Measured against guessed width of the last piece measured: the sums run a little wide or
    // narrow in a font, by kerning and rounding, alike from line to line.
    qreal scale = 1;
    while (pos < size) {
        const qsizetype left = size - pos;
        guesses.Start(QStringView(text).mid(pos));
        // The longest piece that fits is at least lo characters (0: none known) and below hi.
        qsizetype lo = 0;
        qsizetype hi = left + 1;
        int loWidth = 0;
        qsizetype count = std::clamp<qsizetype>(guesses.Longest(qreal(fit) / scale, 1, left), 1, left);
        for (int probes = 1;; ++probes) {
            const QSize measured = metrics.Measure(text.mid(pos, count));
            lineHeight = measured.height();
            const qreal guessed = guesses.Of(count);
            if (guessed > 0 && measured.width() > 0) {
                scale = measured.width() / guessed;
            }
            if (measured.width() <= fit) {
                lo = count;
                loWidth = measured.width();
            } else {
                hi = count;
            }
            if (hi - lo <= 1) {
                break;
            }
            if (probes >= 3) {
                // Halving, or doubling while no piece is known to be too wide.
                count = hi <= left ? lo + (hi - lo) / 2 : std::min(left, 2 * lo + 1);
            } else {
                const qreal off = measured.width() - guessed;
                count = std::max(guesses.Longest(qreal(fit) - off, lo + 1, hi - 1), lo + 1);
            }
        }
        // The whole rest fits with room: it stays the last line.
        if (lo == left && loWidth < fit) {
            break;
        }
        // Not even one character fits: one goes all the same.
        qsizetype lineSize = std::max<qsizetype>(lo, 1);
        const qsizetype blank = QStringView(text).mid(pos, lineSize).lastIndexOf(u' ');
        if (blank >= 0) {
            lineSize = blank + 1;
        }
        lines += QStringView(text).mid(pos, lineSize);
        lines += QStringLiteral("\r\n");
        ++lineCount;
        pos += lineSize;
    }
    if (pos < size) {
        lines += QStringView(text).mid(pos);
        ++lineCount;
    }
    text = lines;
    // As DrawText counts them: a line at each CR LF, and the rest when there is one.
    return int(lineCount) * lineHeight;
}

TWrapCache::TWrapCache(TMetricsMaker maker)
    : m_maker(std::move(maker))
{}

const TWrappedText& TWrapCache::Wrap(const QString& text, const QFont& font, int width)
{
    // A text held nowhere else cannot be asked for again by its buffer.
    m_forms.remove_if([](const TWrappedText& form) { return form.Source.isDetached(); });
    for (auto it = m_forms.begin(); it != m_forms.end(); ++it) {
        if (it->Width == width && it->Font == font && ui::SameText(it->Source, text)) {
            it->Source = text; // an equal text in another buffer: follow the one in use
            m_forms.splice(m_forms.begin(), m_forms, it);
            return m_forms.front();
        }
    }
    const std::unique_ptr<TWrapMetrics> metrics = m_maker ? m_maker(font) : std::make_unique<TFontWrapMetrics>(font);
    QString wrapped = text;
    const int height = WrapText(*metrics, width, wrapped);
    m_forms.push_front(TWrappedText{text, font, width, ui::TTextLines(wrapped), height});
    if (m_forms.size() > std::size_t(Capacity)) {
        m_forms.pop_back();
    }
    return m_forms.front();
}

} // namespace game
