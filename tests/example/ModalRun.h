#pragma once

#include "platform/ui/Form.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace nuv::test {

// Runs open, which should show a form of class F through the real modal
// service; once that form is active, drive acts on it as a user would and
// must end the modal run. The form as it was seen (null when it never
// showed or is gone again).
template <typename F>
QPointer<F> RunModalForm(const std::function<void()>& open, const std::function<void(F*)>& drive) {
    QPointer<F> form;
    bool done = false;
    QTimer::singleShot(0, [&] {
        const bool shown = WaitFor([&] {
            form = qobject_cast<F*>(QApplication::activeWindow());
            return !form.isNull();
        });
        if (!shown) {
            ADD_FAILURE() << "no " << F::staticMetaObject.className() << " became active";
        } else {
            QCoreApplication::processEvents();
            drive(form);
            QCoreApplication::processEvents();
            if (form && form->IsModal() && form->ModalResult() == mrNone) {
                ADD_FAILURE() << "the form is still open";
                form->SetModalResult(mrAbort);
            }
        }
        done = true;
    });
    open();
    if (!done) WaitFor([&] { return done; }, 4000);
    QCoreApplication::processEvents();
    return form;
}

} // namespace nuv::test
