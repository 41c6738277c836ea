#pragma once

#include "ui/forms/form.h"

#include <QPointer>
#include <QWidget>

#include <stdexcept>
#include <utility>

class TTransitionEffect;

// Raised when a form cannot be embedded: it must be borderless, of normal style and state, and hidden.
class EFormContainerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A black area that shows one embedded screen at a time. Screens are its children at 0,0; the container
// owns them, so every screen it made goes with it.
class TFormContainer : public QWidget
{
    Q_OBJECT

public:
    explicit TFormContainer(QWidget* parent = nullptr);

    // Creates a form of class T (constructed with this container as parent, then args) and runs its
    // creation handler; the form stays hidden. A form that cannot be embedded is deleted before its
    // creation handler runs, and EFormContainerError is raised.
    template <class T, class... A>
    T* CreateEmbeddedForm(A&&... args)
    {
        T* form = new T(this, std::forward<A>(args)...);
        Adopt(form);
        RunFormCreate(form);
        return form;
    }

    // The same, then shows the form at once, without a transition.
    template <class T, class... A>
    T* CreateAndShowEmbeddedForm(bool freePrevious, A&&... args)
    {
        T* form = CreateEmbeddedForm<T>(std::forward<A>(args)...);
        ShowEmbeddedForm(form, freePrevious, nullptr, 0, false);
        return form;
    }

    // Shows form (a child of this container), or nothing when it is null, in place of the screen shown
    // so far, running transition (when given) from the container's present look to the new one; returns
    // when it is done. The screen shown before is hidden, and with freePrevious deleted from the event
    // loop afterwards, so the handler that asked for the switch may still be running on it.
    // backgroundOptions and flag select background effects that this container does not have: it is black.
    void ShowEmbeddedForm(TForm* form, bool freePrevious, TTransitionEffect* transition, int backgroundOptions,
                          bool flag);

    // The screen shown now, or null.
    TForm* ActiveForm() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Checks that form can be embedded and places it; deletes it and raises EFormContainerError if not.
    void Adopt(TForm* form);

    QPointer<TForm> m_shown;
};
