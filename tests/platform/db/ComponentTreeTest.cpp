/*
 * Tests writing a tree of components to bytes and reading it back. The trees used are a data
 * module owning a data source, two tables and their fields, and a table that is its own root; one
 * test checks the exact byte layout of a small tree, others failed and truncated reads. SetUp
 * registers every class the reader creates by name, including TLevelsField, which streams a custom
 * list property and counts its ReadState and Loaded calls so tests can see the order of reading,
 * reference fixups and loading. A failed read must raise and leave the target module with only
 * what it owned before, none of it still loading.
 */
#include "platform/classes/PlatformClasses.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/db/DataSource.h"
#include "platform/db/DateTimeFields.h"
#include "platform/db/MemTable.h"
#include "platform/db/NumericFields.h"
#include "platform/db/StringField.h"
#include "platform/ui/DataModule.h"
#include "tests/support/ErrorOf.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace nuv;
using namespace nuv::test;

namespace {

// A lookup field with a custom property, as the library's lookup fields
// have: "LookupLevelsData" holds its levels, and ReadState derives their
// count from what was read. It records how it was read and loaded.
class TLevelsField : public TStringField {
    Q_OBJECT
public:
    // Q_INVOKABLE lets QMetaObject construct the field from its registered meta-object, given only
    // an owner.
    Q_INVOKABLE explicit TLevelsField(TComponentCore* owner = nullptr) : TStringField(owner) {}

    QStringList levels;
    // levelCount is derived during ReadState; the remaining members record what happened while the
    // field was read and loaded.
    int levelCount = 0;
    int readStates = 0;
    int loads = 0;
    bool loadingWhileRead = false;
    TDataSet* lookupAtLoad = nullptr;

    void DefineProperties(TFiler* filer) override {
        TStringField::DefineProperties(filer);
        // Registers the custom property with a reader and a writer; the final argument asks for it
        // to be written only when there are levels.
        filer->DefineProperty(
            "LookupLevelsData",
            [this](TReader* reader) {
                levels.clear();
                reader->ReadListBegin();
                while (!reader->EndOfList())
                    levels.append(reader->ReadString());
                reader->ReadListEnd();
            },
            [this](TWriter* writer) {
                writer->WriteListBegin();
                for (const QString& level : levels)
                    writer->WriteString(level);
                writer->WriteListEnd();
            },
            !levels.isEmpty());
    }
    // Runs after the base has read the stored properties, so levels is already filled and its
    // count can be taken.
    void ReadState(TReader* reader) override {
        TStringField::ReadState(reader);
        ++readStates;
        // Records whether the field is still marked as loading during its own read.
        loadingWhileRead = IsLoading();
        levelCount = int(levels.size());
    }
    void Loaded() override {
        TStringField::Loaded();
        ++loads;
        // Captures the lookup dataset in Loaded, by which time references have been resolved.
        lookupAtLoad = LookupDataSet();
    }
};

// The caller creates the field with an owner; this sets its component name, its field name and its
// dataset, and returns it for chained setters.
TField* addField(TDataSet* dataSet, TField* field, const QString& name, const QString& fieldName) {
    field->SetName(name);
    field->SetFieldName(fieldName);
    field->SetDataSet(dataSet);
    return field;
}

// A data module as a form file holds it: a data source named before the
// dataset it shows, a table of people with data, calculated and lookup
// fields, and the table of countries the lookup reads, both open.
class ComponentTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The reader finds classes by name, so the platform classes and the test's field class
        // must be registered before any read.
        RegisterPlatformClasses();
        RegisterClass(&TLevelsField::staticMetaObject);

        source->SetName("PeopleModule");
        // Created before the table it shows, so in the stream its DataSet reference points
        // forward.
        auto* peopleSource = new TDataSource(source.get());
        peopleSource->SetName("PeopleSource");
        peopleSource->SetAutoEdit(false);
        auto* people = new TMemTable(source.get());
        people->SetName("People");
        people->SetIndexFieldNames("Name");
        auto* countries = new TMemTable(source.get());
        countries->SetName("Countries");
        peopleSource->SetDataSet(people);

        // The fields are owned by the module, not by their tables, so they count among the
        // module's components.
        TComponentCore* m = source.get();
        addField(people, new TIntegerField(m), "PeopleId", "Id")->SetRequired(true);
        TField* name = addField(people, new TStringField(m), "PeopleName", "Name");
        name->SetSize(30);
        name->SetDisplayLabel("Full name");
        addField(people, new TDateField(m), "PeopleBorn", "Born")->SetVisible(false);
        auto* height = static_cast<TFloatField*>(
            addField(people, new TFloatField(m), "PeopleHeight", "Height"));
        height->SetDisplayFormat("0.00");
        addField(people, new TStringField(m), "PeopleCountry", "Country")->SetSize(2);
        auto* lookup = new TLevelsField(m);
        lookup->SetFieldKind(fkLookup);
        lookup->SetLookupDataSet(countries);
        lookup->SetLookupKeyFields("Code");
        lookup->SetLookupResultField("Name");
        lookup->SetKeyFields("Country");
        // Two levels, so the custom property is written, and reading it back gives a levelCount of
        // 2.
        lookup->levels = {"Code;Name", "Region"};
        addField(people, lookup, "PeopleCountryName", "CountryName")->SetSize(40);
        auto* upper = addField(people, new TStringField(m), "PeopleUpper", "Upper");
        upper->SetFieldKind(fkCalculated);

        addField(countries, new TStringField(m), "CountriesCode", "Code")->SetSize(2);
        addField(countries, new TStringField(m), "CountriesName", "Name")->SetSize(40);
        people->Open();
    }

    template <typename T> T* In(TComponentCore* root, const char* name) {
        TComponentCore* c = root->FindComponent(name);
        // Null when no component has that name or when it is of another class.
        return c ? dynamic_cast<T*>(c) : nullptr;
    }

    // source holds the tree that is written; copy is an empty module to read into.
    std::unique_ptr<TDataModule> source = std::make_unique<TDataModule>();
    std::unique_ptr<TDataModule> copy = std::make_unique<TDataModule>();
};

QStringList classesAndNames(TComponentCore* root) {
    QStringList result;
    for (int i = 0; i < root->ComponentCount(); ++i)
        result << root->Components(i)->ClassName() + " " + root->Components(i)->Name();
    return result;
}

QStringList fieldNames(TDataSet* dataSet) {
    QStringList result;
    for (TField* f : dataSet->Fields()->List())
        result << f->Name() + "=" + f->FieldName();
    return result;
}

} // namespace

TEST_F(ComponentTree, DataModuleReadsBackIntoAFreshModule) {
    const QByteArray bytes = WriteComponentToBytes(source.get());
    // Made before the read, so not part of it.
    auto* before = new TLevelsField(copy.get());
    before->SetName("Before");
    // Reading into an existing root returns that same root.
    EXPECT_EQ(ReadComponentFromBytes(bytes, copy.get()), copy.get());
    // A component created before the read is not loaded by it.
    EXPECT_EQ(before->loads, 0);
    // Freed so it does not appear in the component list checked below.
    before->Free();

    EXPECT_EQ(copy->Name(), "PeopleModule");
    // In the file's order: each dataset followed by its fields.
    EXPECT_EQ(
        classesAndNames(copy.get()),
        QStringList({"TDataSource PeopleSource", "TMemTable People", "TIntegerField PeopleId",
                     "TStringField PeopleName", "TDateField PeopleBorn", "TFloatField PeopleHeight",
                     "TStringField PeopleCountry", "TLevelsField PeopleCountryName",
                     "TStringField PeopleUpper", "TMemTable Countries",
                     "TStringField CountriesCode", "TStringField CountriesName"}));
    auto* people = In<TMemTable>(copy.get(), "People");
    auto* countries = In<TMemTable>(copy.get(), "Countries");
    ASSERT_TRUE(people && countries);
    EXPECT_EQ(fieldNames(people), fieldNames(In<TMemTable>(source.get(), "People")));
    EXPECT_EQ(fieldNames(countries), QStringList({"CountriesCode=Code", "CountriesName=Name"}));
    // Writing the copy gives the same bytes: every streamed property came back.
    EXPECT_EQ(WriteComponentToBytes(copy.get()), bytes);

    // References resolved, whether they point forward or back.
    EXPECT_EQ(In<TDataSource>(copy.get(), "PeopleSource")->DataSet(), people);
    auto* lookup = In<TLevelsField>(copy.get(), "PeopleCountryName");
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->LookupDataSet(), countries);
    EXPECT_EQ(lookup->DataSet(), people);
    EXPECT_EQ(lookup->levels, QStringList({"Code;Name", "Region"}));
    EXPECT_EQ(lookup->FieldKind(), fkLookup);
    EXPECT_EQ(In<TField>(copy.get(), "PeopleUpper")->FieldKind(), fkCalculated);
    EXPECT_EQ(In<TFloatField>(copy.get(), "PeopleHeight")->DisplayFormat(), "0.00");

    // Read while loading, derived state made once; Loaded after the fixups.
    EXPECT_EQ(lookup->readStates, 1);
    EXPECT_TRUE(lookup->loadingWhileRead);
    EXPECT_EQ(lookup->levelCount, 2);
    EXPECT_EQ(lookup->loads, 1);
    EXPECT_EQ(lookup->lookupAtLoad, countries);
    // The tables opened in Loaded, with their persistent fields.
    EXPECT_TRUE(people->Active());
    // The fields came from the stream, so the table does not make default fields.
    EXPECT_FALSE(people->DefaultFields());
    for (int i = 0; i < copy->ComponentCount(); ++i)
        EXPECT_FALSE(copy->Components(i)->IsLoading()) << copy->Components(i)->Name().toStdString();
    EXPECT_FALSE(copy->IsLoading());
}

TEST_F(ComponentTree, RootIsCreatedFromItsClassName) {
    // A table as the root: its fields are its own and written inside it.
    TMemTable table;
    table.SetName("Countries");
    table.SetIndexFieldNames("Code");
    addField(&table, new TStringField(&table), "CountriesCode", "Code")->SetSize(2);
    auto* lookup = new TLevelsField(&table);
    lookup->levels = {"Region"};
    addField(&table, lookup, "CountriesRegion", "Region");

    const QByteArray bytes = WriteComponentToBytes(&table);
    // With no root given, the read creates the root from the class name in the stream, and the
    // caller takes ownership of it.
    std::unique_ptr<TComponentCore> root(ReadComponentFromBytes(bytes));
    auto* read = dynamic_cast<TMemTable*>(root.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name(), "Countries");
    EXPECT_EQ(read->IndexFieldNames(), "Code");
    EXPECT_EQ(fieldNames(read), fieldNames(&table));
    // Both fields were owned by the table, so they are its only two components.
    EXPECT_EQ(read->ComponentCount(), 2);
    auto* readLookup = In<TLevelsField>(read, "CountriesRegion");
    ASSERT_TRUE(readLookup);
    EXPECT_EQ(readLookup->levels, QStringList({"Region"}));
    EXPECT_EQ(readLookup->loads, 1);
    EXPECT_FALSE(read->IsLoading());

    // A failed read frees the root it made (the leak check sees it).
    EXPECT_THROW(ReadComponentFromBytes(bytes.left(bytes.size() - 1)), EReadError);
}

TEST_F(ComponentTree, TinyTreeLayout) {
    TDataModule module;
    module.SetName("M");
    auto* table = new TMemTable(&module);
    table->SetName("T");
    addField(table, new TStringField(&module), "TName", "Name")->SetDisplayLabel("Full name");

    // A short string is one length byte followed by its characters, so "M" becomes the byte 1 then
    // 'M'.
    auto ss = [](const QByteArray& text) { return char(text.size()) + text; };
    // Each component is written as class name and name, then its properties as name, value type
    // marker and value, a zero ending the properties, then its children and a zero ending them.
    // The field is owned by the module but appears among the table's children.
    const QByteArray expected = "TPF0" + ss("TDataModule") + ss("M") + '\0' +   //
                                ss("TMemTable") + ss("T") + '\0' +              //
                                ss("TStringField") + ss("TName") +              //
                                ss("FieldName") + char(vaString) + ss("Name") + //
                                ss("DisplayLabel") + char(vaString) + ss("Full name") + '\0' +
                                '\0' + // the field's children
                                '\0' + // the table's children
                                '\0';  // the module's children
    // Compared as spaced hex, so a mismatch shows exactly which byte differs.
    EXPECT_EQ(WriteComponentToBytes(&module).toHex(' ').toStdString(),
              expected.toHex(' ').toStdString());
}

TEST_F(ComponentTree, FailedReadsLeaveNothingBehind) {
    const QByteArray bytes = WriteComponentToBytes(source.get());
    // The replaced text must occur exactly once, so each case alters only the part it is meant to.
    auto replaced = [&bytes](const QByteArray& from, const QByteArray& to) {
        EXPECT_EQ(bytes.count(from), 1) << from.toStdString();
        return QByteArray(bytes).replace(from, to);
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        QString spareName; // a component the module owns before the read
        QString error;
    };
    // The bytes differ from the written tree only where each case says: a class name, the
    // signature, a trailing byte, a referenced name or a key field name. The duplicate-name case
    // keeps the bytes unchanged and instead names the spare component after a table in the stream.
    const Case cases[] = {
        {"unknown class", replaced("TFloatField", "TFloatFielx"), "Spare",
         "Class TFloatFielx not found"},
        {"duplicate name", bytes, "Countries", "A component named Countries already exists"},
        {"other signature", replaced("TPF0", "TPF1"), "Spare", "Invalid stream format"},
        {"bytes after the tree", bytes + '\0', "Spare", "Invalid stream format"},
        {"unresolved reference",
         replaced("LookupDataSet\x07\x09"
                  "Countries",
                  "LookupDataSet\x07\x09"
                  "Countriez"),
         "Spare", "Unresolved reference to 'Countriez'"},
        {"a Loaded that raises",
         replaced("KeyFields\x06\x07"
                  "Country",
                  "KeyFields\x06\x07"
                  "Countrx"),
         "Spare", "People: Field 'Countrx' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDataModule module;
        // The spare is owned before the read, so the cleanup after a failure must remove only what
        // the read added.
        auto* spare = new TComponent(&module);
        spare->SetName(c.spareName);
        EXPECT_EQ(ErrorOf([&] { ReadComponentFromBytes(c.bytes, &module); }), c.error);
        ASSERT_EQ(module.ComponentCount(), 1);
        EXPECT_EQ(module.Components(0), spare);
        EXPECT_FALSE(module.IsLoading());
        EXPECT_FALSE(spare->IsLoading());
    }
}

TEST_F(ComponentTree, TruncatedStreamRaisesAndFreesWhatItMade) {
    const QByteArray bytes = WriteComponentToBytes(source.get());
    // Every prefix of the stream, from empty up to one byte short, must raise EReadError and leave
    // the module with no components.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        TDataModule module;
        EXPECT_THROW(ReadComponentFromBytes(bytes.left(cut), &module), EReadError) << cut;
        EXPECT_EQ(module.ComponentCount(), 0) << cut;
        EXPECT_FALSE(module.IsLoading()) << cut;
    }
}

#include "ComponentTreeTest.moc"
