#pragma once

#include "platform/core/Component.h"

namespace nuv {

// Describes the data module it is placed on; nothing more.
class TNuvDMInfo : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    Q_INVOKABLE explicit TNuvDMInfo(TComponentCore* owner = nullptr) : TComponent(owner) {}
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }

private:
    QString caption_;
};

} // namespace nuv
