#pragma once

// The topic choice: eight topics in a grid of four columns and two rows, each with a picture button
// and a name button beneath it; either one opens the game screen on that topic.

#include "ui/controls/picture.h"
#include "ui/forms/form.h"

#include <QImage>

#include <array>

namespace ui {
class TImage;
class TLabel;
class TSeSkinButton;
} // namespace ui

class TImageBtn;

class TChoiceForm : public TForm
{
    Q_OBJECT

public:
    explicit TChoiceForm(QWidget* parent = nullptr);
    ~TChoiceForm() override;

    ui::TImage* Image;
    ui::TLabel* Label1;
    ui::TLabel* Label2;
    // Index 1..8 is the topic; element 0 is unused.
    std::array<TImageBtn*, 9> PartImage{};
    std::array<ui::TSeSkinButton*, 9> PartB{};

    // Click of every topic control: the topic is the digit after "Part" in the control's name.
    void PartClick(QObject* Sender);
    void Part1BMouseEnter(QObject* Sender);

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // [topic 1..8][state 1..3]: normal, pointer over, pressed; index 0 unused.
    std::array<std::array<ui::TPicture, 4>, 9> PartPictures;
};
