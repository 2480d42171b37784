#pragma once

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QRect>
#include <QStringList>

namespace nuv::test {

// Bytes of a w x h picture of one colour in a file format.
inline QByteArray PictureBytes(int w, int h, QColor color, const char* format = "PNG") {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A shown, active form over a table of people (Id, Name (20), Lang, Info
// memo, Image graphic) with records "P1".."P3" and a data source on it.
// Record 1 has an Info text and a 4 x 4 red picture; the others have
// neither.
struct DBForm {
    TMemTable table;
    TDataSource source;
    TForm form;

    DBForm() {
        table.FieldDefs()->Add("Id", ftInteger, 0, true);
        table.FieldDefs()->Add("Name", ftString, 20);
        table.FieldDefs()->Add("Lang", ftInteger);
        table.FieldDefs()->Add("Info", ftMemo);
        table.FieldDefs()->Add("Image", ftGraphic);
        table.Open();
        table.AppendRecord({1, "P1", 1, "first line", PictureBytes(4, 4, Qt::red)});
        table.AppendRecord({2, "P2", 2});
        table.AppendRecord({3, "P3", 3});
        table.First();
        source.SetDataSet(&table);
        form.resize(400, 300);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }

    TField* Field(const QString& name) { return table.FieldByName(name); }

    // A control on the form, bound to the source and a field.
    template <typename T> T* Bound(const QString& field, QRect bounds = {10, 10, 120, 24}) {
        auto* control = Place<T>(bounds);
        control->SetDataSource(&source);
        if constexpr (requires { control->SetDataField(field); }) control->SetDataField(field);
        return control;
    }
    template <typename T> T* Place(QRect bounds) {
        auto* control = new T(nullptr, &form);
        control->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        return control;
    }

    QStringList Names() {
        QStringList names;
        table.First();
        while (!table.Eof()) {
            names << table.FieldByName("Name")->AsString();
            table.Next();
        }
        table.First();
        return names;
    }
};

} // namespace nuv::test
