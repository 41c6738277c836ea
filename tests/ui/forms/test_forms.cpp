// Guards the form base: its defaults, sizes, window flags, and the creation handler run after the layout.

#include "ui/forms/form.h"

#include <QLabel>
#include <QTest>

#include <stdexcept>

namespace {

// A form whose layout makes one label and whose creation handler may fail after making another.
class StepForm : public TForm
{
public:
    // The constructor makes the label named FromLayout, so it exists before CreateForm runs
    // FormCreate; m_fail decides whether FormCreate throws.
    StepForm(QWidget* parent, bool fail)
        : TForm(parent)
        , m_fail(fail)
    {
        auto* label = new QLabel(this);
        label->setObjectName("FromLayout");
    }

    // FormCreate sets this to true when it finds the constructor's label; it stays false if
    // FormCreate never ran.
    bool SawLayout = false;
    // Shared by all StepForm objects and bumped by each destructor run, so a test that counts
    // deletions resets it to 0 first.
    static inline int Destroyed = 0;
    ~StepForm() override { ++Destroyed; }

protected:
    // Checks for the constructor's label, then makes BeforeFailure and, unless m_fail, a third
    // unnamed label. A successful run leaves 3 labels and a failing one leaves 2.
    void FormCreate() override
    {
        SawLayout = findChild<QLabel*>("FromLayout") != nullptr;
        auto* label = new QLabel(this);
        label->setObjectName("BeforeFailure");
        if (m_fail) {
            throw std::runtime_error("step failed");
        }
        new QLabel(this); // never reached on failure
    }

private:
    bool m_fail;
};

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function; passing an empty function clears the runner installed by the
    // failing-handler test, so later tests see exceptions leave CreateForm.
    void cleanup() { SetCreateHandlerRunner({}); }

    // The parent is shown after the form is made, and the form must still report itself hidden
    // through both Visible and isHidden.
    void defaultsAndStaysHiddenWithParent()
    {
        QWidget parent;
        TForm form(&parent);
        QCOMPARE(form.BorderStyle(), bsSizeable);
        QCOMPARE(form.FormStyle(), fsNormal);
        QCOMPARE(form.WindowState(), wsNormal);
        parent.show();
        QVERIFY(!form.Visible());
        QVERIFY(form.isHidden());
    }

    // Width is expected to equal the client width of 800, so a default form adds nothing to
    // ClientWidth when reporting Width.
    void sizesAndPlace()
    {
        TForm form;
        form.SetClientWidth(800);
        form.SetClientHeight(600);
        form.SetLeft(10);
        form.SetTop(20);
        QCOMPARE(form.ClientWidth(), 800);
        QCOMPARE(form.ClientHeight(), 600);
        QCOMPARE(form.Width(), 800);
        QCOMPARE(QPoint(form.Left(), form.Top()), QPoint(10, 20));
    }

    // Enum values travel through int columns and are cast back in windowFlags. bsNone alone gives
    // a frameless window, and fsStayOnTop gives the on-top flag.
    void windowFlags_data()
    {
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("frameless");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("sizeable") << int(bsSizeable) << int(fsNormal) << false << false;
        QTest::newRow("none") << int(bsNone) << int(fsNormal) << true << false;
        QTest::newRow("dialog on top") << int(bsDialog) << int(fsStayOnTop) << false << true;
    }

    void windowFlags()
    {
        QFETCH(int, border);
        QFETCH(int, style);
        QFETCH(bool, frameless);
        QFETCH(bool, onTop);
        TForm window;
        window.SetBorderStyle(TFormBorderStyle(border));
        window.SetFormStyle(TFormStyle(style));
        // A parentless TForm must be a top-level window, or the two flag checks below would test
        // nothing.
        QVERIFY(window.isWindow());
        QCOMPARE(window.windowFlags().testFlag(Qt::FramelessWindowHint), frameless);
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);

        // An embedded form keeps the values but must not turn into a window of its own.
        QWidget parent;
        TForm embedded(&parent);
        embedded.SetBorderStyle(TFormBorderStyle(border));
        embedded.SetFormStyle(TFormStyle(style));
        embedded.SetWindowState(wsMaximized);
        QVERIFY(!embedded.isWindow());
        QCOMPARE(embedded.BorderStyle(), TFormBorderStyle(border));
        QCOMPARE(embedded.WindowState(), wsMaximized);
    }

    // The trailing false goes to StepForm's constructor. SawLayout proves the constructor ran
    // before FormCreate, and the 3 labels are FromLayout, BeforeFailure and the unnamed one.
    void createHandlerRunsAfterLayout()
    {
        QWidget parent;
        StepForm* form = CreateForm<StepForm>(&parent, false);
        QVERIFY(form->SawLayout);
        QCOMPARE(form->parentWidget(), &parent);
        QCOMPARE(form->findChildren<QLabel*>().size(), 3);
    }

    void failingHandlerThroughRunnerKeepsWhatWasMade()
    {
        QString reported;
        // This runner receives the creation handler, calls it and records the exception's message
        // instead of letting it leave CreateForm, so CreateForm still returns the form.
        SetCreateHandlerRunner([&](const std::function<void()>& handler) {
            try {
                handler();
            } catch (const std::exception& e) {
                reported = QString::fromUtf8(e.what());
            }
        });
        QWidget parent;
        StepForm* form = CreateForm<StepForm>(&parent, true);
        QCOMPARE(reported, QString("step failed"));
        QVERIFY(form->findChild<QLabel*>("FromLayout"));
        QVERIFY(form->findChild<QLabel*>("BeforeFailure"));
        QCOMPARE(form->findChildren<QLabel*>().size(), 2);
    }

    void failingHandlerWithoutRunnerDeletesTheForm()
    {
        // Other tests also create StepForm objects, so the shared count starts from 0 here.
        StepForm::Destroyed = 0;
        QWidget parent;
        // With no runner set, the exception leaves CreateForm. The form must then be deleted
        // exactly once and no longer be a child of the parent.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CreateForm<StepForm>(&parent, true));
        QCOMPARE(StepForm::Destroyed, 1);
        QVERIFY(parent.findChildren<StepForm*>().isEmpty());
    }
};

QTEST_MAIN(TestForms)
#include "test_forms.moc"
