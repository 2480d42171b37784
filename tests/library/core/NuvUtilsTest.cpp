/*
 * Tests NuvUtils helpers: AlignText fitting text to a width, property access by name through Qt's
 * meta-object system, text measurement in a TFont, and EnterToTab, which turns Enter in a key
 * handler into a move to the next control. AnyObjectHolder publishes a property of plain QObject*
 * type so a copy can be tried between object properties of different types.
 */
#include "library/core/NuvUtils.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// Publishes an object property "DataSet" that takes any object.
class AnyObjectHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* DataSet READ DataSet WRITE SetDataSet)
public:
    QObject* DataSet() const { return dataSet_; }
    void SetDataSet(QObject* o) { dataSet_ = o; }

private:
    QObject* dataSet_ = nullptr;
};

} // namespace

TEST(NuvUtils, AlignTextCutsOrPadsToTheWidth) {
    struct Case {
        QString text;
        int width;
        TAlignment alignment;
        QString expected;
    };
    // Centring "ab" in 5 puts the odd space on the right, one before and two after; longer text
    // keeps its first characters whatever the alignment, and a width of zero or less gives an
    // empty string.
    const Case cases[] = {
        {"ab", 5, taCenter, " ab  "},         {"ab", 5, taLeftJustify, "ab   "},
        {"ab", 5, taRightJustify, "   ab"},   {"abcdef", 3, taLeftJustify, "abc"},
        {"abcdef", 3, taRightJustify, "abc"}, {"abcdef", 3, taCenter, "abc"},
        {"abc", 3, taRightJustify, "abc"},    {"", 4, taCenter, "    "},
        {"abc", 0, taLeftJustify, ""},        {"abc", -2, taCenter, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.width));
        EXPECT_EQ(AlignText(c.text, c.width, c.alignment), c.expected);
    }
}

TEST(NuvUtils, PropertiesByNameIgnoreAbsentAndWronglyTypedOnes) {
    TTable table;
    EXPECT_TRUE(SetStrPropByName(&table, "TableName", "People.db"));
    EXPECT_EQ(GetStrPropByName(&table, "TableName"), "People.db");
    EXPECT_FALSE(SetStrPropByName(&table, "Nothing", "x"));
    // A property that exists but is not a string is neither written nor read: the tag stays 0 and
    // reads as empty.
    EXPECT_FALSE(SetStrPropByName(&table, "Tag", "7")); // an integer property
    EXPECT_EQ(table.Tag(), 0);
    EXPECT_EQ(GetStrPropByName(&table, "Tag"), "");
    EXPECT_EQ(GetStrPropByName(nullptr, "TableName"), "");

    TTable master;
    TDataSource from, to;
    from.SetDataSet(&master);
    EXPECT_TRUE(CopyObjectPropByName(&from, &to, "DataSet"));
    EXPECT_EQ(to.DataSet(), &master);
    EXPECT_FALSE(CopyObjectPropByName(&from, &to, "Name")); // not an object
    EXPECT_FALSE(CopyObjectPropByName(&from, &table, "DataSet"));

    // A value the destination's property cannot hold changes nothing.
    AnyObjectHolder holder;
    QObject plain;
    holder.SetDataSet(&plain);
    // A plain QObject cannot go into TDataSource's DataSet, so the copy returns false and the
    // earlier master stays; the reverse works because a data set is a QObject.
    EXPECT_FALSE(CopyObjectPropByName(&holder, &to, "DataSet"));
    EXPECT_EQ(to.DataSet(), &master);
    EXPECT_TRUE(CopyObjectPropByName(&to, &holder, "DataSet"));
    EXPECT_EQ(holder.DataSet(), &master);
}

TEST(NuvUtils, TextExtentMeasuresInTheFont) {
    TFont font;
    font.SetHeight(-20);
    // Expected sizes come from QFontMetrics on the same font converted through ToQFont.
    const QFontMetrics metrics(font.ToQFont());
    int width = 0, height = 0;
    GetTextExtent(&font, "Wide text", width, height);
    EXPECT_EQ(width, metrics.horizontalAdvance("Wide text"));
    EXPECT_EQ(height, metrics.height());
    // Empty text is measured as a single "0", so it still gets the width of one character.
    GetTextExtent(&font, "", width, height);
    EXPECT_EQ(width, metrics.horizontalAdvance("0"));
    EXPECT_EQ(height, metrics.height());
}

TEST(NuvUtils, EnterMovesTheFocusToTheNextControlAfterTheKey) {
    QWidget window;
    auto* first = new TControl;
    auto* second = new TControl;
    auto* firstEdit = new QLineEdit;
    auto* secondEdit = new QLineEdit;
    first->SetInnerWidget(firstEdit);
    second->SetInnerWidget(secondEdit);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QApplication::setActiveWindow(&window);
    firstEdit->setFocus();
    ASSERT_TRUE(firstEdit->hasFocus());

    QList<quint16> keys;
    // The key is logged after EnterToTab, so the log shows EnterToTab leaves it unchanged.
    first->SetOnKeyDown([&](QObject* sender, quint16& key, TShiftState) {
        EnterToTab(sender, key);
        keys << key;
    });
    // A key other than Enter passes through without moving the focus.
    QTest::keyClick(firstEdit, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_TRUE(firstEdit->hasFocus());

    QTest::keyClick(firstEdit, Qt::Key_Return);
    EXPECT_TRUE(firstEdit->hasFocus()); // nothing moves inside the handler
    QCoreApplication::processEvents();
    // Only once the event loop runs does the queued Tab move the focus.
    EXPECT_TRUE(secondEdit->hasFocus());
    // The Tab arrives as a real key, after the Enter, and the Enter was left alone.
    EXPECT_EQ(keys, (QList<quint16>{quint16('A'), quint16(VK_RETURN), quint16(VK_TAB)}));
}

#include "NuvUtilsTest.moc"
