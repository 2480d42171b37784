#pragma once

#include "library/core/NuvOther.h"
#include "library/data/NuvTable.h"
#include "library/list/NuvListField.h"
#include "library/record/NuvContr.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldFactory.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "tests/library/support/Fields.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/support/ModalAnswerer.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace nuv::test {

// A table of every editor kind on each driver, its form shown and active:
//   Rec (Id integer, Name string 20, Born date, Notes memo, Photo graphic,
//        Sex small integer as a list field, Lang integer)
//     1 Carl 2001-02-03 "calm" M 1, 2 Anna 1999-12-31 F 2
// with a calculated field Initial (Name's first letter) and a lookup field
// LangName (Lang in the library's Lang table), open on Carl; the record
// box on the form (400 x 300) has no data source yet. Dialogs are
// answered by an answerer that fails on any it does not expect.
class RecordFixture : public LibraryEngineFixture {
protected:
    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        auto owned = std::make_unique<ModalAnswerer>();
        dialogs = owned.get();
        previousModal = SetModalService(std::move(owned));
        CreateRec();
        langs = std::make_unique<TNuvTable>();
        langs->SetDatabaseName(AliasName);
        langs->SetTableName("Lang");
        rec = std::make_unique<TNuvTable>();
        rec->SetDatabaseName(AliasName);
        rec->SetTableName("Rec");
        AddFields();
        rec->SetOnCalcFields([](TDataSet* d) {
            d->FieldByName("Initial")->SetAsString(d->FieldByName("Name")->AsString().left(1));
        });
        rec->Open();
        source.SetDataSet(rec.get());
        box = new TNuvRecordScrollBox(&form, &form);
        box->SetBounds(0, 0, 400, 300);
        form.resize(420, 320);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (box) box->Free();
        box = nullptr;
        if (rec) rec->Close();
        rec.reset();
        langs.reset();
        if (dialogs) {
            EXPECT_TRUE(dialogs->AllAnswered());
            SetModalService(std::move(previousModal));
        }
        LibraryEngineFixture::TearDown();
    }

    void CreateRec() {
        TTable table;
        table.SetDatabaseName(AliasName);
        table.SetTableName("Rec");
        table.FieldDefs()->Add("Id", ftInteger, 0, true);
        table.FieldDefs()->Add("Name", ftString, 20);
        table.FieldDefs()->Add("Born", ftDate);
        table.FieldDefs()->Add("Notes", ftMemo);
        table.FieldDefs()->Add("Photo", ftGraphic);
        table.FieldDefs()->Add("Sex", ftSmallint);
        table.FieldDefs()->Add("Lang", ftInteger);
        table.IndexDefs()->Add("", "Id", ixPrimary);
        table.CreateTable();
        Exec("INSERT INTO Rec (Id, Name, Born, Notes, Sex, Lang) VALUES "
             "(1, 'Carl', '2001-02-03', 'calm', 1, 1), (2, 'Anna', '1999-12-31', NULL, 2, 2)");
    }

    void AddFields() {
        rec->UpdateFieldDefs();
        for (int i = 0; i < rec->FieldDefs()->Count(); ++i) {
            const TFieldDef& d = rec->FieldDefs()->Items(i);
            TField* f = nullptr;
            if (d.Name.compare("Sex", Qt::CaseInsensitive) == 0) {
                auto* sex = new TNuvListField(rec.get());
                TStringList lines;
                lines.Add("");
                lines.Add("M");
                lines.Add("F");
                sex->SetValues(&lines);
                f = sex;
            } else {
                f = CreateFieldForType(d.DataType, rec.get());
                f->SetSize(d.Size);
            }
            // PostgreSQL reads names lower-case; the labels are the same on both.
            f->SetFieldName(d.Name);
            f->SetDisplayLabel(d.Name.left(1).toUpper() + d.Name.mid(1));
            f->SetDataSet(rec.get());
        }
        TField* initial = CreateFieldForType(ftString, rec.get());
        initial->SetFieldName("Initial");
        initial->SetFieldKind(fkCalculated);
        initial->SetSize(1);
        initial->SetDataSet(rec.get());
        AddLookupField(*rec, "LangName", "Lang", langs.get(), "Id", "Name");
    }

    TField* F(const QString& name) { return rec->FieldByName(name); }
    void GoToRecord(int id) { ASSERT_TRUE(rec->Locate("Id", id)) << id; }
    // The generated editor of a field.
    TControl* EditorOf(const QString& name) { return box->EditorOf(F(name)); }
    TLabel* LabelOf(const QString& name) {
        const int i = EntryIndex(name);
        return i >= 0 ? box->EntryLabel(i) : nullptr;
    }
    int EntryIndex(const QString& name) {
        for (int i = 0; i < box->EntryCount(); ++i)
            if (box->EntryField(i) == F(name)) return i;
        return -1;
    }
    QStringList EntryNames() {
        QStringList names;
        for (int i = 0; i < box->EntryCount(); ++i)
            names << box->EntryField(i)->DisplayName();
        return names;
    }
    // Binds the box (laying it out) and lets Qt settle.
    void Bind() {
        box->SetDataSource(&source);
        QCoreApplication::processEvents();
    }

    TForm form;
    std::unique_ptr<TNuvTable> langs;
    std::unique_ptr<TNuvTable> rec;
    TDataSource source;
    TNuvRecordScrollBox* box = nullptr;
    ModalAnswerer* dialogs = nullptr;
    std::unique_ptr<TModalService> previousModal;
};

} // namespace nuv::test
