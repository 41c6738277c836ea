// Guards the shuffle of a question set: S + 1 transpositions (S = count × factor, halves to even),
// each drawn as two random positions, always a permutation, and the same one for the same seed.

#include "game/GameFormUnit.h"

#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

// Tests the shuffle of an index array. Each case checks that ShuffleIndices leaves a permutation
// of 0..count−1, and that it makes S + 1 transpositions (none when that is negative) of two drawn
// positions each, where S is count × factor rounded half to even. Tests that pass their own draw
// function count the draws or script them; the others draw through Random after std::srand, so a
// fixed seed repeats the order.
class TestShuffle : public QObject
{
    Q_OBJECT

private slots:
    void swapCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("swaps");
        // Worked rows: 20 × 3.0 = 60 gives 61 swaps; 1 × 2.5 = 2.5 rounds down to 2 and 3 × 0.5 =
        // 1.5 rounds up to 2, both giving 3; 5 × −1.0 = −5 gives none.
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
        // Starting at −5 lets the sorted check prove that every slot was written, even when no
        // swap happens.
        std::vector<std::int32_t> values(static_cast<std::size_t>(count), -5);
        ShuffleIndices(values.data(), count, factor, [&draws](std::int32_t range) {
            ++draws;
            const std::int32_t value = Random(range);
            if (value < 0 || value >= range) {
                qFatal("random value outside the range");
            }
            return value;
        });
        // Each transposition draws two positions.
        QCOMPARE(draws, 2 * swaps);
        std::vector<std::int32_t> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::int32_t> identity(static_cast<std::size_t>(count));
        std::iota(identity.begin(), identity.end(), 0);
        QCOMPARE(sorted, identity);
        // With no swaps the array must stay in the identity order it was filled with.
        if (swaps == 0) {
            QCOMPARE(values, identity);
        }
    }

    // The first draw of a transposition is the position whose value moves to the second's.
    void transpositionOrder()
    {
        const std::vector<std::int32_t> draws = {0, 2, 1, 1, 3, 0};
        std::size_t next = 0;
        // Left unset, since the shuffle first writes 0..3 and the expected result depends on that
        // start.
        std::int32_t values[4];
        // 4 × 0.5 = 2 gives three transpositions: (0 2), (1 1), (3 0).
        ShuffleIndices(values, 4, 0.5, [&](std::int32_t) { return draws[next++]; });
        QCOMPARE(next, draws.size());
        // Trace: [0,1,2,3] becomes [2,1,0,3] after (0 2), is unchanged by (1 1) and becomes
        // [3,1,0,2] after (3 0).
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
            // Tallies which value lands at position 0 across rounds.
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
                // With range 1 the only allowed value is 0.
                const std::int32_t value = Random(range);
                QVERIFY(value >= 0 && value < range);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestShuffle)
#include "test_shuffle.moc"
