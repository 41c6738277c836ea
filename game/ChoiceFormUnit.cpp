/*
 * Builds the topic choice screen as a borderless form: a full-size background image, two heading
 * lines and, for each topic 1 to 8, a picture button and a skinned name button placed from the
 * Grid table. The constructor only places controls. FormCreate loads the background from MainForm
 * and the three state pictures of each topic, and FormDestroy, run from the destructor, releases
 * them. Both buttons of a topic share PartClick, which reads the topic number back out of the
 * sender's object name and posts a navigation message to MainForm.
 */
#include "game/ChoiceFormUnit.h"

#include "game/MainFormUnit.h"
#include "game/controls/ImageBtn.h"
#include "game/shared/globals.h"
#include "platform/codepage/codepage.h"
#include "platform/images/images.h"
#include "quizdata/partnames.h"
#include "ui/application/application.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/skin/skinbutton.h"
#include "ui/text/text.h"

namespace {

// One topic cell: the column's left edge and the tops of its picture button and of its name
// button.
struct TGridCell
{
    int Left;
    int ImageTop;
    int ButtonTop;
};

// Row 0 is a placeholder so the topic number indexes directly. Columns step by 200 from x 32, and
// each name button sits 176 px below its picture (88 to 264, 344 to 520).
constexpr std::array<TGridCell, 9> Grid = {{
    {0, 0, 0},
    {32, 88, 264},
    {232, 88, 264},
    {432, 88, 264},
    {632, 88, 264},
    {32, 344, 520},
    {232, 344, 520},
    {432, 344, 520},
    {632, 344, 520},
}};

// Heading label: font, colour and bounds are all set before the caption, so the caption is laid
// out in the heading font.
ui::TLabel* MakeHeading(QWidget* parent, const char* name, const QRect& bounds, const QString& caption)
{
    auto* label = new ui::TLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(ui::MakeFont(QStringLiteral("Comic Sans MS"), -27));
    label->SetFontColor(Qt::black);
    label->SetCursorNumber(ui::crArrow20);
    label->setGeometry(bounds);
    label->SetCaption(caption);
    return label;
}

} // namespace

TChoiceForm::TChoiceForm(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("ChoiceForm"));
    SetBorderStyle(bsNone);
    resize(790, 536);

    Image = new ui::TImage(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->SetCursorNumber(ui::crArrow20);
    Image->setGeometry(rect());

    // The caption is measured before the size is fixed, so the first line stays whole in a face wider
    // than Comic Sans MS, which these sizes were made for.
    Label1 = MakeHeading(this, "Label1", QRect(232, 10, 361, 38), QStringLiteral("Выберите тему, в которой"));
    Label1->SetAutoSize(false);
    // The second line is centred, and AdjustBounds re-fits it to its caption after that alignment.
    Label2 = MakeHeading(this, "Label2", QRect(183, 42, 448, 38), QStringLiteral("Вы хотите проверить свои знания."));
    Label2->SetAlignment(ui::TAlignment::taCenter);
    Label2->AdjustBounds();

    // Without MainForm, the name buttons get a null skin engine.
    ui::TSeSkinEngine* engine = MainForm ? MainForm->SeSkinEngine : nullptr;
    for (int n = 1; n <= 8; ++n) {
        auto* picture = new TImageBtn(this);
        // The names Part1Image to Part8Image and Part1B to Part8B carry the topic digit at index
        // 4, which PartClick reads back.
        picture->setObjectName(QStringLiteral("Part%1Image").arg(n));
        picture->setGeometry(Grid[n].Left, Grid[n].ImageTop, 137, 161);
        picture->SetCursorNumber(ui::crHand21);
        picture->OnClick = [this](QObject* sender) { PartClick(sender); };
        PartImage[n] = picture;
    }
    for (int n = 1; n <= 8; ++n) {
        auto* button = new ui::TSeSkinButton(this);
        button->setObjectName(QStringLiteral("Part%1B").arg(n));
        button->setGeometry(Grid[n].Left, Grid[n].ButtonTop, 137, 49);
        button->SetSkinEngine(engine);
        button->SetCaption(platform::FromCp1251(PartNames[n]));
        ui::ApplyCursor(button, ui::crHand21);
        button->OnClick = [this](QObject* sender) { PartClick(sender); };
        // Every name button plays the hover sound through this one handler.
        button->OnMouseEnter = [this](QObject* sender) { Part1BMouseEnter(sender); };
        PartB[n] = button;
    }
}

TChoiceForm::~TChoiceForm()
{
    // Releases the loaded pictures while the child widgets still exist; Qt deletes the children
    // only after this body has run.
    FormDestroy();
}

void TChoiceForm::FormCreate()
{
    // Qt paints every widget double-buffered already.
    if (MainForm) {
        // The background image comes from MainForm; without MainForm, Image stays empty.
        Image->Picture().SetGraphic(MainForm->Background, ui::TGraphicKind::Jpeg);
    }
    for (int n = 1; n <= 8; ++n) {
        for (int k = 1; k <= 3; ++k) {
            // Resource names join the topic digit and the state digit; for example, topic 3
            // pressed loads "IMAGE33".
            PartPictures[n][k].SetGraphic(
                platform::LoadJpegResource(MediaLib, "IMAGE" + std::to_string(n) + std::to_string(k)),
                ui::TGraphicKind::Jpeg);
        }
        // Found by object name rather than through PartImage, so the names set in the constructor
        // must keep this pattern.
        auto* button = findChild<TImageBtn*>(QStringLiteral("Part%1Image").arg(n));
        button->SetPicUp(PartPictures[n][1]);
        button->SetPicFocused(PartPictures[n][2]);
        button->SetPicDown(PartPictures[n][3]);
    }
    // The form is enlarged only after loading; resizeEvent keeps Image covering it at the new
    // size.
    SetClientWidth(800);
    SetClientHeight(600);
}

void TChoiceForm::FormDestroy()
{
    Image->Picture().Clear();
    for (auto& topic : PartPictures) {
        for (ui::TPicture& picture : topic) {
            picture.Clear();
        }
    }
}

void TChoiceForm::PartClick(QObject* Sender)
{
    // The click sound plays before the topic is sent on.
    PlayWaveResource(ClickSound);
    const QString name = Sender->objectName();
    // For example, "Part7B" and "Part7Image" both give mid(4, 1) = "7"; only one digit is read,
    // which covers topics 1 to 8.
    const int part = name.mid(4, 1).toInt();
    // The topic goes to MainForm as the argument of a navGame navigation message.
    ui::PostMessage(MainForm, ui::WM_NAVIGATE, ui::navGame, part);
}

void TChoiceForm::Part1BMouseEnter(QObject*)
{
    PlayWaveResource(OverSound);
}

void TChoiceForm::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    // Keeps the background covering the whole form after any size change, including the one made
    // in FormCreate.
    Image->setGeometry(rect());
}
