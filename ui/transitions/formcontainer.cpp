/*
 * Hosts one embedded form at a time inside a widget that paints itself black. CreateEmbeddedForm
 * builds each form as a child, and Adopt rejects any form that is not borderless, normal and
 * hidden, then moves it to the top-left corner. ShowEmbeddedForm swaps the shown form. When given
 * a transition, it captures the container's look first, swaps the forms beneath that cover, and
 * then animates. m_shown is a guarded pointer, so it reads null once the shown form has been
 * deleted.
 */
#include "ui/transitions/formcontainer.h"

#include "ui/transitions/transition.h"

#include <QPaintEvent>
#include <QPainter>

TFormContainer::TFormContainer(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFormContainer::Adopt(TForm* form)
{
    const bool embeddable = form->BorderStyle() == bsNone && form->FormStyle() == fsNormal &&
                            form->WindowState() == wsNormal && form->isHidden();
    if (!embeddable) {
        const QString name = QString::fromLatin1(form->metaObject()->className());
        delete form;
        throw EFormContainerError("Form " + name.toStdString() +
                                  " cannot be embedded: it must be borderless, of normal style and state, and hidden");
    }
    form->move(0, 0);
}

void TFormContainer::ShowEmbeddedForm(TForm* form, bool freePrevious, TTransitionEffect* transition, int, bool)
{
    if (form && form->parentWidget() != this) {
        throw EFormContainerError("Form " + std::string(form->metaObject()->className()) +
                                  " is not embedded in this container");
    }
    if (transition) {
        // The snapshot is taken before the old form is hidden, so the swap below happens out of
        // sight under a picture of the old look.
        transition->CaptureArea(this, rect());
    }
    TForm* previous = m_shown;
    m_shown = form;
    if (previous && previous != form) {
        previous->hide();
        if (freePrevious) {
            previous->deleteLater();
        }
    }
    if (form) {
        form->raise();
        form->show();
    }
    if (transition) {
        // The cover must go even if the effect fails half-way.
        struct Drop
        {
            TTransitionEffect* effect;
            ~Drop() { effect->DropCapture(); }
        } drop{transition};
        transition->Animate();
    }
}

void TFormContainer::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), Qt::black);
}
