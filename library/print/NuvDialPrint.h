#pragma once

#include "platform/ui/Form.h"

namespace nuv {

class TNuvPrintSet;

class TDialPrint : public TForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDialPrint(TComponentCore* owner = nullptr);
    bool Execute(TNuvPrintSet* Settings);
};

} // namespace nuv
