#pragma once

// One set of 20 question–answer pairs drawn from a topic's book, and the rules of playing it: which
// question is chosen, whether an answer is right, which pairs are used, when the set is all answered.
// It knows no widget; the game screen shows it in its two lists.

#include "quizdata/gameclasses.h"

#include <array>
#include <cstdint>
#include <functional>

// A random integer in 0..range-1 from the program's one generator (std::rand, seeded at start-up).
std::int32_t Random(std::int32_t range);

using TRandomFunction = std::function<std::int32_t(std::int32_t range)>;

// Fills values[0..count-1] with 0..count-1 and shuffles them by S + 1 random transpositions, S being
// count * factor rounded half to even (none when S is negative). Each transposition draws a, then b,
// from random(count); a and b may be equal.
void ShuffleIndices(std::int32_t* values, std::int32_t count, double factor, const TRandomFunction& random = Random);

// The fewest entries a topic needs (a set takes 20 distinct ones), and the most a set is drawn from:
// a shuffle of the whole topic takes memory and time in proportion to its entries.
inline constexpr std::int32_t SetSize = 20;
inline constexpr std::int32_t MaxPartEntries = 1000000;

class TQuestionSet
{
public:
    // Raises EBookException when topic part's count entries cannot give a set: fewer than SetSize,
    // or more than MaxPartEntries.
    static void CheckEntryCount(std::int32_t part, std::int32_t count);

    // Draws a new set from book, the loaded topic part: the first SetSize entries of a shuffle of the
    // whole topic, their answers in a shuffle of their own; nothing used, not all answered. The
    // chosen question stays as it was. A count CheckEntryCount refuses raises before anything changes.
    void Draw(const TBook& book, std::int32_t part);

    // SetSize once a set is drawn, 0 before.
    int Count() const { return FDrawn ? SetSize : 0; }
    // The set's entries: Answers()[i] is the answer of Questions()[i], with the same entry number.
    const std::array<TEntry, SetSize>& Questions() const { return FQuestions; }
    const std::array<TEntry, SetSize>& Answers() const { return FAnswers; }
    // The answer at index of the answer list, which shows the answers in their own order.
    const TEntry& AnswerAt(int index) const;
    // Index in the answer list of the answer with entry number n; -1 when none.
    int FindAnswerIndex(std::int32_t n) const;

    // A question (index in question order) and an answer (index in the answer list) are used once
    // they were matched rightly.
    bool QuestionUsed(int index) const;
    bool AnswerUsed(int index) const;

    // Entry number of the chosen question; -1 when none is chosen.
    std::int32_t CurrentQuestion() const { return FCurrentQuestion; }
    // Chooses the question at index of question order.
    void ChooseQuestion(int index);
    void ClearChoice() { FCurrentQuestion = -1; }

    // True when the answer at index of the answer list belongs to the chosen question.
    bool IsRightAnswer(int index) const;
    // The chosen question and its answer become used.
    void MarkChosenUsed();

    // Takes the set's right answers so far; the set is all answered once they reach SetSize.
    void CountRightAnswers(std::int32_t rightAnswers);
    bool AllAnswered() const { return FAllAnswered; }

private:
    // The question order index of the entry with number n; -1 when none.
    int QuestionIndexOf(std::int32_t n) const;

    std::array<TEntry, SetSize> FQuestions;
    std::array<TEntry, SetSize> FAnswers;
    // FAnswerOrder[i]: the index into FAnswers of the answer list's item i.
    std::array<std::int32_t, SetSize> FAnswerOrder{};
    // By question order: a question and its answer are used together.
    std::array<bool, SetSize> FUsed{};
    std::int32_t FCurrentQuestion = 0;
    bool FAllAnswered = false;
    bool FDrawn = false;
};
