/*
 * Draws a set of SetSize question–answer pairs from a book and keeps the state of playing it. Draw
 * shuffles the topic's entry indices and takes the first SetSize of them, then shuffles a separate
 * answer order. Answer-list indices go through FAnswerOrder, while question indices are used
 * directly. One FUsed flag per pair serves both the question and its answer, and IsRightAnswer
 * compares entry numbers with the stored choice.
 */
#include "game/sets/QuestionSet.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

std::int32_t Random(std::int32_t range)
{
    // Range 0 or below returns 0 without calling rand, so the generator does not advance.
    if (range <= 0) {
        return 0;
    }
    // Scaled rather than taken modulo, so every value of the range is equally likely.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(std::rand()) * range /
                                     (static_cast<std::int64_t>(RAND_MAX) + 1));
}

void ShuffleIndices(std::int32_t* values, std::int32_t count, double factor, const TRandomFunction& random)
{
    for (std::int32_t i = 0; i < count; ++i) {
        values[i] = i;
    }
    // A count below 1 returns before any draw; for 0 or less no value is written.
    if (count < 1) {
        return;
    }
    // nearbyint rounds half to even in the default rounding mode.
    const double swaps = std::nearbyint(count * factor);
    if (swaps < 0) {
        return;
    }
    const auto last = static_cast<std::int64_t>(swaps);
    // The loop runs last + 1 times: count 20 with factor 3 gives 60, so 61 transpositions and 122
    // calls to random.
    for (std::int64_t k = 0; k <= last; ++k) {
        // a is drawn before b; the same seed gives the same shuffle only while this order holds.
        const std::int32_t a = random(count);
        const std::int32_t kept = values[a];
        const std::int32_t b = random(count);
        values[a] = values[b];
        values[b] = kept;
    }
}

void TQuestionSet::CheckEntryCount(std::int32_t part, std::int32_t count)
{
    // Example: a part with 12 entries is refused, because 12 is below 20.
    if (count < SetSize) {
        throw EBookException("Part " + std::to_string(part) + " has " + std::to_string(count) +
                             " entries, but a game needs at least " + std::to_string(SetSize) + "!");
    }
    if (count > MaxPartEntries) {
        throw EBookException("Part " + std::to_string(part) + " has " + std::to_string(count) +
                             " entries, more than the " + std::to_string(MaxPartEntries) + " a game can take!");
    }
}

void TQuestionSet::Draw(const TBook& book, std::int32_t part)
{
    const std::int32_t count = book.Count();
    CheckEntryCount(part, count);
    // The whole topic is shuffled first and the answer order after it: the program's one generator
    // gives the same sets for the same seed.
    std::vector<std::int32_t> entries(static_cast<std::size_t>(count));
    ShuffleIndices(entries.data(), count, 3.0);
    // The shuffle is a permutation, so the SetSize entries taken are distinct.
    for (std::size_t i = 0; i < SetSize; ++i) {
        // Question and answer share slot i, which is how a right match is found.
        book.GetEntry(entries[i], FAnswers[i], FQuestions[i]);
    }
    ShuffleIndices(FAnswerOrder.data(), SetSize, 3.0);
    FUsed.fill(false);
    FAllAnswered = false;
    FDrawn = true;
}

const TEntry& TQuestionSet::AnswerAt(int index) const
{
    // at() throws std::out_of_range for an index outside the set.
    return FAnswers.at(static_cast<std::size_t>(FAnswerOrder.at(static_cast<std::size_t>(index))));
}

int TQuestionSet::FindAnswerIndex(std::int32_t n) const
{
    // Before Draw, Count is 0, so the result is -1.
    for (int i = 0; i < Count(); ++i) {
        if (AnswerAt(i).Number == n) {
            return i;
        }
    }
    return -1;
}

int TQuestionSet::QuestionIndexOf(std::int32_t n) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FQuestions[static_cast<std::size_t>(i)].Number == n) {
            return i;
        }
    }
    return -1;
}

bool TQuestionSet::QuestionUsed(int index) const
{
    return FUsed.at(static_cast<std::size_t>(index));
}

bool TQuestionSet::AnswerUsed(int index) const
{
    return FUsed.at(static_cast<std::size_t>(FAnswerOrder.at(static_cast<std::size_t>(index))));
}

void TQuestionSet::ChooseQuestion(int index)
{
    FCurrentQuestion = FQuestions.at(static_cast<std::size_t>(index)).Number;
}

bool TQuestionSet::IsRightAnswer(int index) const
{
    // Judged by the entry number alone, used or not.
    return AnswerAt(index).Number == FCurrentQuestion;
}

void TQuestionSet::MarkChosenUsed()
{
    const int index = QuestionIndexOf(FCurrentQuestion);
    // With no choice (-1) or a number outside the set, nothing is marked.
    if (index != -1) {
        FUsed[static_cast<std::size_t>(index)] = true;
    }
}

void TQuestionSet::CountRightAnswers(std::int32_t rightAnswers)
{
    // Only exactly SetSize sets the flag; only Draw clears it.
    if (rightAnswers == SetSize) {
        FAllAnswered = true;
    }
}
