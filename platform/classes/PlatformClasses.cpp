/*
 * Makes the platform's fields, datasets, data source, and standard and data-aware controls
 * creatable by class name, by passing their meta-objects to the class registry in four groups.
 * Each group goes through RegisterClasses, which registers its classes one at a time in list
 * order. A class already registered by the same meta-object is passed over, so running the
 * function twice changes nothing. A name clash with another class, or a class without an
 * owner-first invokable constructor, raises EFilerError at that class: the classes before it stay
 * registered and those after it, in any group, are not.
 */
#include "platform/classes/PlatformClasses.h"

#include "platform/core/ClassRegistry.h"
#include "platform/db/BlobField.h"
#include "platform/db/BooleanField.h"
#include "platform/db/DataSource.h"
#include "platform/db/DateTimeFields.h"
#include "platform/db/MemTable.h"
#include "platform/db/NumericFields.h"
#include "platform/db/StringField.h"
#include "platform/dbui/DBComboBox.h"
#include "platform/dbui/DBEdit.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBImage.h"
#include "platform/dbui/DBLookupComboBox.h"
#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/dbui/DBText.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panels.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Spin.h"

namespace nuv {

// Registry keys are the class names without namespace, compared without regard to case, so every
// class in these four lists needs a distinct short name.
void RegisterPlatformClasses() {
    // Every field class the field factory makes.
    RegisterClasses({&TStringField::staticMetaObject, &TSmallintField::staticMetaObject,
                     &TIntegerField::staticMetaObject, &TWordField::staticMetaObject,
                     &TAutoIncField::staticMetaObject, &TLargeintField::staticMetaObject,
                     &TBooleanField::staticMetaObject, &TFloatField::staticMetaObject,
                     &TCurrencyField::staticMetaObject, &TDateField::staticMetaObject,
                     &TTimeField::staticMetaObject, &TDateTimeField::staticMetaObject,
                     &TBlobField::staticMetaObject, &TMemoField::staticMetaObject,
                     &TGraphicField::staticMetaObject});
    // The order of the groups only matters when a registration raises: everything listed after the
    // failing class is then left unregistered.
    RegisterClasses({&TTable::staticMetaObject, &TQuery::staticMetaObject,
                     &TMemTable::staticMetaObject, &TDataSource::staticMetaObject});
    RegisterClasses({&TDBEdit::staticMetaObject, &TDBText::staticMetaObject,
                     &TDBMemo::staticMetaObject, &TDBImage::staticMetaObject,
                     &TDBComboBox::staticMetaObject, &TDBNavigator::staticMetaObject,
                     &TDBLookupComboBox::staticMetaObject, &TDBGrid::staticMetaObject});
    // Each control listed here must still have a Q_INVOKABLE constructor whose first parameter is
    // the owner and whose other parameters are all pointers.
    RegisterClasses({&TLabel::staticMetaObject,       &TEdit::staticMetaObject,
                     &TMaskEdit::staticMetaObject,    &TMemo::staticMetaObject,
                     &TButton::staticMetaObject,      &TBitBtn::staticMetaObject,
                     &TSpeedButton::staticMetaObject, &TCheckBox::staticMetaObject,
                     &TRadioButton::staticMetaObject, &TRadioGroup::staticMetaObject,
                     &TComboBox::staticMetaObject,    &TListBox::staticMetaObject,
                     &TPanel::staticMetaObject,       &TGroupBox::staticMetaObject,
                     &TBevel::staticMetaObject,       &TImage::staticMetaObject,
                     &TScrollBox::staticMetaObject,   &TPageControl::staticMetaObject,
                     &TTabSheet::staticMetaObject,    &TSpinEdit::staticMetaObject,
                     &TSpinButton::staticMetaObject,  &TPopupMenu::staticMetaObject});
}

} // namespace nuv
