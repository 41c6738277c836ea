// Guards the shipped topic files: they load with equal counts, distinct clean texts, Windows-1251 and CR LF.

#include "quizdata/gameclasses.h"

#include "tests/support/files.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <exception>

using testsupport::readFile;

namespace {

// Fewest entries a topic may hold; book() fails any topic that loads fewer.
constexpr int MinimumEntries = 40;

// The Data folder under the program folder named by KVELOR_BIN_DIR; initTestCase fails first when
// that variable is unset.
QString dataFolder()
{
    return qEnvironmentVariable("KVELOR_BIN_DIR") + QStringLiteral("/Data");
}

// What a player would take for the same text: case, ё/е and quotation marks do not count.
QString matchKey(QString text)
{
    // Example: «Ёлка» lowers to «ёлка», becomes «елка», then loses its marks, giving the same key
    // as plain елка.
    text = text.toLower();
    text.replace(QChar(u'ё'), QChar(u'е'));
    text.remove(QChar(u'«'));
    text.remove(QChar(u'»'));
    return text;
}

// Empty when the text is clean, else what is wrong with it.
QString textFault(const std::string& bytes)
{
    if (bytes.empty())
        return QStringLiteral("empty");
    // Only space and tab count as blanks at the ends; the loop below also rejects a tab anywhere
    // else, since it is below 0x20.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(bytes.front()) || blank(bytes.back()))
        return QStringLiteral("leading or trailing blank");
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        // 0x98 is the one byte Windows-1251 leaves unassigned.
        if (code < 0x20 || code == 0x7F || code == 0x98)
            return QStringLiteral("byte 0x%1").arg(code, 2, 16, QChar(u'0'));
    }
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder decoder("windows-1251");
    QStringEncoder encoder("windows-1251");
    // Without a windows-1251 codec in the Qt build, the decoding checks are skipped and the byte
    // checks alone decide.
    if (decoder.isValid() && encoder.isValid()) {
        const QString text = decoder.decode(raw);
        if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
            return QStringLiteral("does not decode as Windows-1251");
        const QByteArray back = encoder.encode(text);
        // Re-encoding must give back exactly the same bytes, so the decoded text used for keys and
        // messages stands for the stored bytes one to one.
        if (encoder.hasError() || back != raw)
            return QStringLiteral("does not round-trip through Windows-1251");
    }
    return {};
}

// With no codec, Latin-1 still maps each byte to one character, so messages stay readable as bytes
// and distinct byte strings keep distinct keys up to case.
QString decoded(const std::string& bytes)
{
    QStringDecoder decoder("windows-1251");
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return decoder.isValid() ? decoder.decode(raw) : QString::fromLatin1(raw);
}

} // namespace

class TopicsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void book_data();
    void book();
    void bytes_data();
    void bytes();
};

void TopicsTest::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("KVELOR_BIN_DIR"), "KVELOR_BIN_DIR is not set");
}

// One row per topic number, 1 to 8; book and bytes share the same rows.
static void addTopicRows()
{
    QTest::addColumn<int>("topic");
    for (int topic = 1; topic <= 8; ++topic)
        QTest::addRow("topic %d", topic) << topic;
}

void TopicsTest::book_data()
{
    addTopicRows();
}

// Loads the topic as the game does and checks what the player sees of each entry.
void TopicsTest::book()
{
    QFETCH(int, topic);
    TBook book(QFile::encodeName(dataFolder() + u'/').toStdString());
    // A load error fails only this row, with its message, instead of escaping the test function.
    try {
        book.LoadPart(topic);
    } catch (const std::exception& error) {
        QFAIL(qPrintable(QStringLiteral("loading fails: %1").arg(QString::fromLocal8Bit(error.what()))));
    }
    QCOMPARE(book.LoadedPart(), topic);
    QVERIFY2(book.Count() >= MinimumEntries, qPrintable(QStringLiteral("only %1 entries").arg(book.Count())));

    QSet<QString> answers;
    QSet<QString> questions;
    for (int i = 0; i < book.Count(); ++i) {
        TEntry answer;
        TEntry question;
        book.GetEntry(i, answer, question);
        QCOMPARE(answer.Number, i);
        QCOMPARE(question.Number, i);
        for (const TEntry* entry : {&answer, &question}) {
            const QString fault = textFault(entry->Text);
            QVERIFY2(fault.isEmpty(),
                     qPrintable(QStringLiteral("entry %1 \"%2\": %3").arg(i).arg(decoded(entry->Text), fault)));
        }
        const QString answerKey = matchKey(decoded(answer.Text));
        const QString questionKey = matchKey(decoded(question.Text));
        // Answers and questions are kept in separate sets, so only a repeat within one side fails.
        QVERIFY2(!answers.contains(answerKey),
                 qPrintable(QStringLiteral("answer %1 repeats: %2").arg(i).arg(decoded(answer.Text))));
        QVERIFY2(!questions.contains(questionKey),
                 qPrintable(QStringLiteral("question %1 repeats: %2").arg(i).arg(decoded(question.Text))));
        answers.insert(answerKey);
        questions.insert(questionKey);
    }
}

void TopicsTest::bytes_data()
{
    addTopicRows();
}

// The files themselves: no byte-order mark, a bare count line, CR LF everywhere and exactly the counted lines.
void TopicsTest::bytes()
{
    QFETCH(int, topic);
    int counts[2] = {-1, -1};
    // Files are named by topic and kind: topic 3 reads "3q.dat", then "3a.dat".
    const char* kinds[2] = {"q", "a"};
    for (int k = 0; k < 2; ++k) {
        const QString name = QStringLiteral("%1%2.dat").arg(topic).arg(QLatin1String(kinds[k]));
        const QByteArray data = readFile(dataFolder() + u'/' + name);
        QVERIFY2(!data.isEmpty(), qPrintable(name + QStringLiteral(" is missing or empty")));
        QVERIFY2(!data.startsWith("\xEF\xBB\xBF"), qPrintable(name + QStringLiteral(" starts with a byte-order mark")));
        QVERIFY2(data.endsWith("\r\n"), qPrintable(name + QStringLiteral(" does not end with CR LF")));

        // "2\r\nA\r\nB\r\n" splits into "2\r", "A\r", "B\r" and an empty tail, which the CR LF end
        // check above guarantees is there.
        QList<QByteArray> lines = data.split('\n');
        lines.removeLast(); // after the final line end
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(lines[i].endsWith('\r'), qPrintable(name + QStringLiteral(": line %1 ends without CR").arg(i)));
            lines[i].chop(1);
            QVERIFY2(!lines[i].contains('\r'), qPrintable(name + QStringLiteral(": stray CR in line %1").arg(i)));
        }
        bool isNumber = false;
        counts[k] = lines.first().toInt(&isNumber);
        // Writing the number back and comparing rejects a form like "02" that toInt would still
        // read as 2.
        QVERIFY2(isNumber && lines.first() == QByteArray::number(counts[k]),
                 qPrintable(name + QStringLiteral(": first line is not a bare count")));
        // In the example three lines remain: the count line and two entries, matching the count 2.
        QCOMPARE(lines.size() - 1, qsizetype(counts[k]));
    }
    // A topic's question and answer files must count the same number of entries.
    QCOMPARE(counts[1], counts[0]);
}

QTEST_GUILESS_MAIN(TopicsTest)
#include "topics_test.moc"
