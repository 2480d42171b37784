#pragma once

#include <QObject>

namespace nuv {

class TFiler;

// What every object that can be assigned and streamed shares, whether it is
// a plain QObject or a widget. Kept free of QObject so that a widget class
// can carry it beside QWidget.
class TPersistentCore {
public:
    virtual ~TPersistentCore() = default;

    // The QObject this object is; its meta-object publishes the properties.
    virtual QObject* AsObject() = 0;
    const QObject* AsObject() const { return const_cast<TPersistentCore*>(this)->AsObject(); }

    // Copies the state of source into this object. The default asks source to
    // do it (AssignTo) and raises EConvertError when neither side knows how;
    // this object is then unchanged.
    virtual void Assign(TPersistentCore* source);

    // Declares properties that are streamed through custom read and write
    // procedures rather than as published properties. None by default.
    virtual void DefineProperties(TFiler* filer);

    // Class name as the meta-object gives it, without namespace.
    QString ClassName() const;

protected:
    virtual void AssignTo(TPersistentCore* dest);
};

// A plain (non-visual, unowned) persistent object.
class TPersistent : public QObject, public TPersistentCore {
    Q_OBJECT
public:
    explicit TPersistent(QObject* parent = nullptr) : QObject(parent) {}
    QObject* AsObject() override { return this; }
};

// The persistent side of any QObject, or nullptr when it has none.
inline TPersistentCore* PersistentOf(QObject* object) {
    return dynamic_cast<TPersistentCore*>(object);
}

} // namespace nuv
