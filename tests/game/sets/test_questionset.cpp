// Guards a set of 20 apart from any window: the shuffle (S + 1 transpositions, S = count × factor,
// halves to even, each drawn as two random positions, always a permutation, the same one for the same
// seed), the draw of a set from a topic in that seeded order, the counts a set cannot be drawn from,
// and the play of a set: the chosen question, right answers, used pairs and the 20th right answer.

#include "game/sets/QuestionSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

// Topic part of entries entries in folder, its stated count count (entries when 0); entry i's
// question reads "q<i>" and its answer "a<i>".
void WriteTopic(const QString& folder, int part, int entries, qint64 count = 0)
{
    for (const char kind : {'q', 'a'}) {
        QFile file(folder + QStringLiteral("%1%2.dat").arg(part).arg(QLatin1Char(kind)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(count != 0 ? count : entries) + "\r\n");
        for (int i = 0; i < entries; ++i) {
            file.write(QByteArray(1, kind) + QByteArray::number(i) + "\r\n");
        }
    }
}

std::string Text(char kind, std::int32_t number)
{
    return kind + std::to_string(number);
}

} // namespace

class TestQuestionSet : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_folder;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.path() + QLatin1Char('/');
        WriteTopic(m_folder, 1, 20);
        WriteTopic(m_folder, 2, 25);
        WriteTopic(m_folder, 3, 19);
        WriteTopic(m_folder, 4, 20, MaxPartEntries + 1);
    }

    void swapCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("swaps");
        QTest::newRow("one entry") << 1 << 3.0 << 4;
        QTest::newRow("answer list") << 20 << 3.0 << 61;
        QTest::newRow("topic of 25") << 25 << 3.0 << 76;
        QTest::newRow("half to even, down") << 1 << 2.5 << 3;
        QTest::newRow("half to even, up") << 3 << 0.5 << 3;
        QTest::newRow("factor 0") << 5 << 0.0 << 1;
        QTest::newRow("negative") << 5 << -1.0 << 0;
    }

    void swapCount()
    {
        QFETCH(int, count);
        QFETCH(double, factor);
        QFETCH(int, swaps);
        std::srand(7);
        int draws = 0;
        std::vector<std::int32_t> values(static_cast<std::size_t>(count), -5);
        ShuffleIndices(values.data(), count, factor, [&draws](std::int32_t range) {
            ++draws;
            const std::int32_t value = Random(range);
            if (value < 0 || value >= range) {
                qFatal("random value outside the range");
            }
            return value;
        });
        QCOMPARE(draws, 2 * swaps);
        std::vector<std::int32_t> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::int32_t> identity(static_cast<std::size_t>(count));
        std::iota(identity.begin(), identity.end(), 0);
        QCOMPARE(sorted, identity);
        if (swaps == 0) {
            QCOMPARE(values, identity);
        }
    }

    // The first draw of a transposition is the position whose value moves to the second's.
    void transpositionOrder()
    {
        const std::vector<std::int32_t> draws = {0, 2, 1, 1, 3, 0};
        std::size_t next = 0;
        std::int32_t values[4];
        // 4 × 0.5 = 2 gives three transpositions: (0 2), (1 1), (3 0).
        ShuffleIndices(values, 4, 0.5, [&](std::int32_t) { return draws[next++]; });
        QCOMPARE(next, draws.size());
        QCOMPARE(std::vector<std::int32_t>(values, values + 4), (std::vector<std::int32_t>{3, 1, 0, 2}));
    }

    void manyShufflesArePermutations()
    {
        std::srand(2024);
        std::vector<int> seenAtZero(20, 0);
        for (int round = 0; round < 500; ++round) {
            std::int32_t values[20];
            ShuffleIndices(values, 20, 3.0);
            std::vector<std::int32_t> sorted(values, values + 20);
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < 20; ++i) {
                QCOMPARE(sorted[static_cast<std::size_t>(i)], i);
            }
            ++seenAtZero[static_cast<std::size_t>(values[0])];
        }
        // Every value turns up in front now and then.
        QVERIFY(std::all_of(seenAtZero.begin(), seenAtZero.end(), [](int n) { return n > 0; }));
    }

    void sameSeedSameOrder()
    {
        std::int32_t first[20];
        std::int32_t second[20];
        std::srand(99);
        ShuffleIndices(first, 20, 3.0);
        std::srand(99);
        ShuffleIndices(second, 20, 3.0);
        QVERIFY(std::equal(first, first + 20, second));
    }

    void randomStaysInRange()
    {
        std::srand(1);
        for (std::int32_t range : {1, 2, 3, 20, 1000000}) {
            for (int i = 0; i < 2000; ++i) {
                const std::int32_t value = Random(range);
                QVERIFY(value >= 0 && value < range);
            }
        }
    }

    // A set is the first 20 of the topic's shuffle, its answers in a second shuffle drawn after it:
    // the same seed gives the same set, which the game screen's tests rely on.
    void drawFollowsSeededShuffles_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("entries");
        QTest::newRow("exactly 20: every entry") << 1 << 20;
        QTest::newRow("25") << 2 << 25;
    }

    void drawFollowsSeededShuffles()
    {
        QFETCH(int, part);
        QFETCH(int, entries);
        TBook book(m_folder.toStdString());
        book.LoadPart(part);

        std::srand(4711);
        TQuestionSet set;
        set.Draw(book, part);

        std::srand(4711);
        std::vector<std::int32_t> shuffled(static_cast<std::size_t>(entries));
        ShuffleIndices(shuffled.data(), entries, 3.0);
        std::int32_t order[SetSize];
        ShuffleIndices(order, SetSize, 3.0);

        QCOMPARE(set.Count(), SetSize);
        for (int i = 0; i < SetSize; ++i) {
            const std::int32_t number = shuffled[static_cast<std::size_t>(i)];
            QCOMPARE(set.Questions()[i].Number, number);
            QCOMPARE(set.Questions()[i].Text, Text('q', number));
            QCOMPARE(set.Answers()[i].Number, number);
            QCOMPARE(set.Answers()[i].Text, Text('a', number));
            QCOMPARE(set.AnswerAt(i).Number, shuffled[static_cast<std::size_t>(order[i])]);
            QVERIFY(!set.QuestionUsed(i));
            QVERIFY(!set.AnswerUsed(i));
        }
        QVERIFY(!set.AllAnswered());
    }

    // A count a set cannot be drawn from is refused before anything changes.
    void refusedCounts_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("message");
        QTest::newRow("19 entries") << 3 << "Part 3 has 19 entries, but a game needs at least 20!";
        QTest::newRow("1000001 entries") << 4 << "Part 4 has 1000001 entries, more than the 1000000 a game can take!";
    }

    void refusedCounts()
    {
        QFETCH(int, part);
        QFETCH(QString, message);
        TBook book(m_folder.toStdString());
        book.LoadPart(2);
        TQuestionSet set;
        set.Draw(book, 2);
        set.ChooseQuestion(0);
        set.MarkChosenUsed();
        const std::array<TEntry, SetSize> before = set.Questions();

        book.LoadPart(part);
        QString raised;
        try {
            set.Draw(book, part);
        } catch (const EBookException& e) {
            raised = QString::fromUtf8(e.what());
        }
        QCOMPARE(raised, message);
        for (int i = 0; i < SetSize; ++i) {
            QCOMPARE(set.Questions()[i].Number, before[i].Number);
        }
        QVERIFY(set.QuestionUsed(0));
    }

    void rightAnswerUsesThePair()
    {
        TBook book(m_folder.toStdString());
        book.LoadPart(2);
        std::srand(99);
        TQuestionSet set;
        QCOMPARE(set.FindAnswerIndex(0), -1);
        set.Draw(book, 2);

        set.ChooseQuestion(3);
        const std::int32_t number = set.Questions()[3].Number;
        QCOMPARE(set.CurrentQuestion(), number);
        const int right = set.FindAnswerIndex(number);
        QVERIFY(right >= 0);
        QCOMPARE(set.AnswerAt(right).Number, number);
        for (int i = 0; i < SetSize; ++i) {
            QCOMPARE(set.IsRightAnswer(i), i == right);
        }

        set.MarkChosenUsed();
        for (int i = 0; i < SetSize; ++i) {
            QCOMPARE(set.QuestionUsed(i), i == 3);
            QCOMPARE(set.AnswerUsed(i), i == right);
        }
        // Judged by the entry number alone: a used answer is still right for its question.
        QVERIFY(set.IsRightAnswer(right));

        set.ClearChoice();
        QCOMPARE(set.CurrentQuestion(), -1);
        QCOMPARE(set.FindAnswerIndex(-1), -1);
        QVERIFY(!set.IsRightAnswer(right));
        // With no question chosen, nothing more becomes used.
        set.MarkChosenUsed();
        for (int i = 0; i < SetSize; ++i) {
            QCOMPARE(set.QuestionUsed(i), i == 3);
        }

        set.Draw(book, 2);
        for (int i = 0; i < SetSize; ++i) {
            QVERIFY(!set.QuestionUsed(i));
            QVERIFY(!set.AnswerUsed(i));
        }
    }

    void twentiethRightAnswerEndsTheSet()
    {
        TBook book(m_folder.toStdString());
        book.LoadPart(1);
        TQuestionSet set;
        set.Draw(book, 1);
        set.CountRightAnswers(19);
        QVERIFY(!set.AllAnswered());
        set.CountRightAnswers(SetSize);
        QVERIFY(set.AllAnswered());
        set.Draw(book, 1);
        QVERIFY(!set.AllAnswered());
    }
};

QTEST_GUILESS_MAIN(TestQuestionSet)
#include "test_questionset.moc"
