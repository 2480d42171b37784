#pragma once

#include "LookupFixture.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvPopupDataList.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QTest>

namespace nuv::test {

// Types text into widget one character at a time as real key presses,
// letters beyond Latin-1 included.
inline void TypeText(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// LookupFixture's people (open, on Carl, whose language is German) on a
// shown, active form: a TNuvDBLookupCombo on the lookup field LangName
// (columns Id and Name, searching by Name) that has the focus, and an edit
// after it in the Tab order.
class LookupComboForm : public LookupFixture {
protected:
    void SetUp() override {
        LookupFixture::SetUp();
        if (HasFatalFailure()) return;
        langName->SetListFieldIndex(1);
        people->Open();
        GoTo(1);
        source.SetDataSet(people.get());
        combo = new TNuvDBLookupCombo(nullptr, &form);
        combo->SetName("Combo");
        combo->SetBounds(10, 10, 200, combo->Height());
        combo->SetDataSource(&source);
        combo->SetDataField("LangName");
        next = new TEdit(nullptr, &form);
        next->SetBounds(10, 60, 140, 24);
        form.resize(320, 240);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
        combo->SetFocus();
    }
    void TearDown() override {
        if (combo) combo->CloseUp(false);
        delete combo;
        combo = nullptr;
        people->Close();
        LookupFixture::TearDown();
    }

    TNuvPopupDataList* List() const { return combo->NuvDataList(); }
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(combo, key, modifiers);
    }
    void Type(const QString& text) { TypeText(combo, text); }
    // The names the list dataset holds under its filter, in order.
    QStringList ListedNames() {
        QStringList names;
        TDataSet* list = combo->ListDataSet();
        for (list->First(); !list->Eof(); list->Next())
            names << list->FieldByName("Name")->AsString();
        return names;
    }
    // What control draws when it paints now.
    static TCanvasRecorder PaintOf(TControl* control) {
        TCanvasRecorder recorder;
        control->Canvas()->SetRecorder(&recorder);
        control->grab();
        control->Canvas()->SetRecorder(nullptr);
        return recorder;
    }
    static QStringList TextsOf(const TCanvasRecorder& recorder) {
        QStringList texts;
        for (const TCanvasRecord& r : recorder.Texts())
            if (!r.text.isEmpty()) texts << r.text;
        return texts;
    }

    TDataSource source;
    TForm form;
    TNuvDBLookupCombo* combo = nullptr;
    TEdit* next = nullptr;
};

} // namespace nuv::test
