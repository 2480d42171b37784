/*
 * Reads a component tree as TWriter::WriteRootComponent wrote it: the signature, the root's class
 * and name, the root's properties, then each nested component in turn, recursively.
 * ReadRootComponent drives readTree and readComponent, and readComponent appends every component
 * it creates to created_. After the read, endLoading ends loading on each created component and
 * then on the root. On failure, freeCreated frees the created components in reverse order.
 * created_ holds QPointers, so a component that is already gone is skipped rather than touched.
 */
#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/ReaderDepthGuard.h"
#include "platform/core/Stream.h"

#include <cstring>
#include <exception>

namespace nuv {

void TReader::ReadSignature() {
    char signature[4];
    readBytes(signature, sizeof signature);
    if (std::memcmp(signature, kTreeSignature, sizeof signature) != 0)
        throw EReadError(SInvalidImage);
}

QString TReader::readHeaderName() {
    return QString::fromLatin1(readShortString());
}

TComponentCore* TReader::ReadRootComponent(TComponentCore* root, bool toEnd) {
    ReadSignature();
    const QString className = readHeaderName();
    const QString name = readHeaderName();
    // made records whether this read created the root. On failure a created root is freed with
    // everything it owns, while a caller's root survives and only what the read created inside it
    // is freed.
    const bool made = !root;
    if (made)
        root = CreateComponent(className, nullptr);
    else
        checkRootClass(root, className);
    SetRoot(root);
    // Drops anything an earlier tree read on this reader may have left behind.
    created_.clear();
    // Components the root owned before the read are not part of it.
    if (made)
        root->BeginLoading();
    else
        root->BeginLoadingSelf();
    try {
        readTree(root, name, toEnd);
    } catch (...) {
        // Pending references are dropped without being resolved, since they may point at
        // components about to be freed.
        fixups_.clear();
        if (made) {
            // Each created component has Root() as its owner, so freeing a created root frees them
            // too.
            created_.clear();
            root->Free();
            throw;
        }
        freeCreated();
        // The root must not stay loading; the read error is what the caller
        // needs to see.
        try {
            root->EndLoading();
        } catch (...) {
        }
        throw;
    }
    try {
        endLoading(root);
    } catch (...) {
        if (made) {
            created_.clear();
            root->Free();
        } else {
            freeCreated();
        }
        throw;
    }
    created_.clear();
    return root;
}

void TReader::checkRootClass(TComponentCore* root, const QString& className) const {
    // A root may read the tree of a class it derives from.
    for (const QMetaObject* m = root->AsObject()->metaObject(); m; m = m->superClass()) {
        const QString name = QString::fromLatin1(m->className());
        // Drops any namespace qualifier before comparing, so a metaobject named "nuv::TForm"
        // matches a stream class "tform".
        if (name.mid(name.lastIndexOf(u':') + 1).compare(className, Qt::CaseInsensitive) == 0)
            return;
    }
    throw EReadError(SWrongRootClass, className, root->ClassName());
}

void TReader::readTree(TComponentCore* root, const QString& name, bool toEnd) {
    root->SetName(name);
    root->ReadState(this);
    // The first marker closes the root's property list; the loop reads the components inside; the
    // second closes that component list.
    ReadListEnd();
    while (!EndOfList())
        readComponent(root);
    ReadListEnd();
    // Trailing bytes are only an error when the caller asked to read to the end.
    if (toEnd && Stream()->Position() != Stream()->Size()) throw EReadError(SInvalidImage);
    // References are resolved after the whole tree is read, so a name may refer to a component
    // that comes later in the stream.
    FixupReferences();
}

TComponentCore* TReader::readComponent(TComponentCore* parent) {
    // Each nested component counts one level against the reader's nesting depth while it is read.
    DepthGuard depth(this);
    const QString className = readHeaderName();
    const QString name = readHeaderName();
    // The root owns every component in the tree; the stream's nesting sets only the parent
    // component, through SetParentComponent below.
    TComponentCore* component = CreateComponent(className, Root());
    // Recorded before naming and reading, so a failure in SetName, SetParentComponent or ReadState
    // still frees this component.
    created_.append(component->AsObject());
    component->BeginLoading();
    component->SetName(name);
    component->SetParentComponent(parent);
    component->ReadState(this);
    ReadListEnd();
    while (!EndOfList())
        readComponent(component);
    ReadListEnd();
    return component;
}

void TReader::endLoading(TComponentCore* root) {
    // Every component ends loading even when one's Loaded raises; the first
    // error passes on.
    std::exception_ptr first;
    auto end = [&first](TComponentCore* component) {
        try {
            component->EndLoading();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    // Iterates a copy; if a Loaded frees a component, its QPointer becomes null and it is skipped.
    const QList<QPointer<QObject>> created = created_;
    for (const QPointer<QObject>& object : created)
        if (object) end(ComponentOf(object));
    end(root);
    if (first) std::rethrow_exception(first);
}

void TReader::freeCreated() {
    // created_ is emptied before any Free runs, and freeing goes last created first.
    const QList<QPointer<QObject>> created = std::move(created_);
    created_.clear();
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        if (*it) ComponentOf(*it)->Free();
}

TComponentCore* ReadComponentFromBytes(const QByteArray& bytes, TComponentCore* root) {
    TMemoryStream stream(bytes);
    TReader reader(&stream);
    // toEnd is true, so bytes left after the tree raise EReadError.
    return reader.ReadRootComponent(root, true);
}

} // namespace nuv
